#pragma once
// The print dialog: layers and colours, solder masks, drill plan, options, scale and copies, with a
// preview of the sheet. It fills PrintOptions; "&Print" closes it accepted and the caller prints.
#include <array>
#include <optional>

#include <QDialog>

#include "model/projekt.h"
#include "output/print_options.h"
#include "view/print_render.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tf::app {

class TKorrekturDlg;
class TPrintPreview;

class TPrint_Dlg : public QDialog {
  Q_OBJECT
 public:
  // `coloursFile`: where the colour dialog keeps its custom colours.
  TPrint_Dlg(int language, QPrinter* printer, const QString& coloursFile, bool mil, QWidget* parent = nullptr);

  // Before each showing: the board to print, its template pictures and the info-line text.
  void SetBoard(const TPlatine* board, std::array<std::optional<PrintTemplate>, 2> templates, const QString& info);
  void SetOptions(const PrintOptions& o);
  const PrintOptions& Options() const { return job_.options; }
  // The board, the options and the templates, ready to print.
  const PrintJob& Job() const { return job_; }
  // After the printer changed: caption and sheet.
  void PrinterChanged();

 signals:
  void HelpRequested(int topic);

 private:
  QWidget* BuildLayers();
  QWidget* BuildSpecial();
  QWidget* BuildOptions();
  QWidget* BuildScaling();
  QWidget* BuildButtons();
  QPushButton* ColourPanel(const char* name, int32_t PrintSettings::*field);
  void ShowOptions();     // controls from job_.options
  void ReadControls();    // job_.options from the controls
  void OptionsChanged();  // read, then rebuild the preview
  void ScaleChanged();
  void Centre();
  void CopyToClipboard();
  void Calibrate();
  void Tile();
  void MoreOptions();
  void Setup();

  int language_;
  bool mil_;
  QPrinter* printer_;
  QString coloursFile_;
  PrintJob job_;
  std::array<std::optional<PrintTemplate>, 2> templates_;
  QString info_;
  bool filling_ = false;
  std::array<QCheckBox*, kLayerCount> layers_{};
  QCheckBox *mask1_, *mask2_, *drillPlan_;
  QCheckBox *mirror_, *targets_, *outline_, *scanned_, *invert_, *grid_, *infoLine_;
  QRadioButton *oneToOne_, *free_;
  QScrollBar* scale_;
  QLabel* scaleLabel_;
  std::vector<std::pair<QPushButton*, int32_t PrintSettings::*>> panels_;
  TPrintPreview* preview_;
  TKorrekturDlg* calibration_;
};

}  // namespace tf::app
