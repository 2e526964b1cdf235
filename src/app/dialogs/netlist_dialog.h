#pragma once
// "Import netlist...": the netlist file, the footprint library folders (one per line, kept in
// the settings), an optional mapping file and whether parts gone from the netlist are removed.
// Fills the same job the command line fills.
#include <QDialog>

#include "design/netlist_job.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace tf::app {

class TNetlistDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TNetlistDlg(QWidget* parent = nullptr);
  void SetJob(const NetlistJob& job);
  NetlistJob Job() const;

 private:
  QLineEdit* netlist_;
  QPlainTextEdit* libraries_;
  QLineEdit* map_;
  QCheckBox* removeMissing_;
};

// The report of an import: every change, then the notes, in a read-only text.
void ShowNetlistReport(QWidget* parent, const QString& text, bool failed);

}  // namespace tf::app
