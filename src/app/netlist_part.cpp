/*
 * Runs a netlist import on the shown board behind a dialog, and keeps the last job and the library
 * folders between runs. Run reads the library folders from the ini file once, lets the dialog edit
 * the remembered job, writes the folders back and hands the job to RunJob. RunJob records an undo
 * snapshot and runs the import under a wait cursor. On failure it drops the snapshot again and
 * returns the joined error texts; on success it calls the change callback and returns the report.
 */
#include "app/netlist_part.h"

#include <QApplication>
#include <QWidget>

#include "app/dialogs/netlist_dialog.h"
#include "app/ui_text.h"
#include "files/library_settings.h"
#include "model/undo.h"

namespace tf::app {

NetlistPart::NetlistPart(QWidget* window, TProjekt& project, IniFile& ini, std::function<void()> changed)
    : QObject(window), window_(window), project_(project), ini_(ini), changed_(std::move(changed)) {}

QString NetlistPart::RunJob(const NetlistJob& job, bool* failed) {
  // With no board shown it returns an empty string and leaves `failed` as the caller set it.
  if (project_.shown < 0) return {};
  // The snapshot is taken before anything changes, so a successful import undoes as a single step.
  TakeSnapshot(project_);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  NetlistImportResult r = RunNetlistJob(project_.Objects(), project_.working, job);
  QApplication::restoreOverrideCursor();
  if (failed) *failed = !r.ok;
  if (!r.ok) {
    DiscardLastStep(project_);  // nothing was changed
    QStringList lines;
    for (const Message& m : r.errors) lines << T(m);
    return lines.join('\n');
  }
  if (changed_) changed_();
  return QString::fromStdString(NetlistReportText(r.report, project_.language));
}

void NetlistPart::Run() {
  if (!librariesLoaded_) {
    last_.libraries = LoadLibraryFolders(ini_);
    librariesLoaded_ = true;
  }
  TNetlistDlg dialog(window_);
  dialog.SetJob(last_);
  if (dialog.exec() != QDialog::Accepted) return;
  last_ = dialog.Job();
  SaveLibraryFolders(ini_, last_.libraries);
  bool failed = false;
  QString report = RunJob(last_, &failed);
  ShowNetlistReport(window_, report, failed);
}

}  // namespace tf::app
