#pragma once
// `TRealAnsichtDlg`: the photo view's small tool window (side 1 or 2, X-ray, silkscreen). Showing
// it turns the photo view on, hiding it turns it off; the main window follows its signals.
#include <QDialog>

#include "view/photo_view.h"

class QCheckBox;
class QRadioButton;

namespace tf::app {

class TRealAnsichtDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TRealAnsichtDlg(int language, QWidget* parent = nullptr);
  PhotoViewOptions Options() const;

 signals:
  void shownChanged(bool shown);
  void optionsChanged();
  void closedByUser();  // close box or Escape: the edit tool takes over
  void helpRequested(int context);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

 private:
  QRadioButton *side1_, *side2_;
  QCheckBox *xray_, *silkscreen_;
};

}  // namespace tf::app
