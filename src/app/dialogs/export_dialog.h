#pragma once
// The picture export dialog: resolution on a slider with the size, pixel and memory figures it
// leads to, and black-and-white or colour. On OK a picture estimated above 25000 kB is confirmed
// first; Cancel there keeps the dialog open.
#include <QDialog>

#include "view/image_export.h"

class QLabel;
class QRadioButton;
class QSlider;

namespace tf::app {

class TExportDlg : public QDialog {
  Q_OBJECT
 public:
  TExportDlg(ImageFormat format, int32_t boardWidth, int32_t boardHeight, int language, QWidget* parent = nullptr);

  void SetDpi(int dpi);  // clamped to the slider's range
  ImageExportOptions Options() const;
  int HelpTopic() const;

 signals:
  void helpRequested(int topic);

 public slots:
  void accept() override;

 protected:
  bool event(QEvent* e) override;

 private:
  void Refresh();

  ImageFormat format_;
  int32_t boardWidth_, boardHeight_;
  int language_;
  QSlider* trackBar_;
  QLabel *size_, *dpi_, *pixels_, *memory_;
  QRadioButton *blackWhite_, *colour_;
};

}  // namespace tf::app
