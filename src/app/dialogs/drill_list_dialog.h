#pragma once
// The drill list: every drill diameter of the board with its count, for simple drillings and
// through-hole pads, and a button that copies the list to the clipboard.
#include <QDialog>

#include "model/objekt.h"

class QCheckBox;
class QPlainTextEdit;

namespace tf::app {

class TBohrInfoDlg : public QDialog {
  Q_OBJECT
 public:
  TBohrInfoDlg(const ObjectList& objects, bool mil, int language, QWidget* parent = nullptr);
  QString ListText() const;

 private:
  void UpdateDrillList();
  void CopyToClipboard();

  const ObjectList& objects_;
  bool mil_;
  int language_;
  QCheckBox *simple_, *vias_;
  QPlainTextEdit* memo_;
};

}  // namespace tf::app
