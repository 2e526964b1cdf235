#pragma once
// `TVorlageDlg`: the two template bitmaps (one page per board side): load, delete, show, place
// and colour. It works on the main window's template state, which lives for the whole run, and
// reports every change at once so the drawing area can follow while the dialog is open.
#include <QDialog>
#include <array>

#include "view/template_paint.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tf::app {

class TVorlageDlg : public QDialog {
  Q_OBJECT
 public:
  TVorlageDlg(TemplateState& state, int language, QWidget* parent = nullptr);

  // Before showing: the page of the active side, the template folder, the controls from the state.
  void Prepare(int activeLayer, const QString& folder);
  QString Folder() const { return folder_; }
  int CurrentPage() const;  // 1 or 2

  // The page's buttons, for the window and for tests.
  void LoadClicked(int number);
  void DeleteClicked(int number);
  void ColourClicked(int number);

 signals:
  void changed();
  void helpRequested(int context);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct Page {
    QPushButton *load, *remove, *colour;
    QLabel* name;
    QCheckBox* shown;
    QSpinBox *dpi, *x, *y;
  };
  QWidget* BuildPage(int number);
  void ShowSlot(int number);    // controls from the state, without notifications
  void EnableShowBoxes();
  void ShowColour(int number);

  TemplateState& state_;
  int language_;
  QString folder_;
  QTabWidget* pages_;
  std::array<Page, 2> page_{};
  int quiet_ = 0;  // controls being filled: no notification
};

}  // namespace tf::app
