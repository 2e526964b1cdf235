/*
 * Exports the shown board's full Gerber set into one folder the user picks. ExportGerberSet plans
 * the set, asks once before overwriting files that already exist, writes it under a wait cursor,
 * and then lists the written files and any skipped layers.
 */
#include "app/gerber_set_export.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include "app/ui_text.h"

namespace tf::app {

namespace {

// Joins names one per line for the messages.
QString Lines(const std::vector<std::string>& names) {
  QStringList out;
  for (const std::string& n : names) out << QString::fromStdString(n);
  return out.join('\n');
}

}  // namespace

QString ExportGerberSet(QWidget* parent, const TPlatine& board, const GerberSetOptions& options,
                        const QString& startFolder) {
  const QString caption = T("GerberCaption");
  const QString folder = AskFolder(parent, T("GerberDlg.AllFolder"), startFolder);
  // Empty is returned here and on every other path where nothing is written.
  if (folder.isEmpty()) return {};
  // The path is passed on and shown in the platform's native separator form.
  const std::string path = QDir::toNativeSeparators(folder).toStdString();
  const GerberSetPlan plan = PlanGerberSet(board, options);
  if (const auto existing = ExistingGerberSetFiles(plan, path); !existing.empty()) {
    const QString question = T("GerberSetReplace", {path, Lines(existing).toStdString()});
    if (ShowMessage(parent, QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
      return {};
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const GerberSetResult r = WriteGerberSet(board, options, path);
  // The cursor is restored before any message box appears.
  QApplication::restoreOverrideCursor();
  if (!r.result.ok) {
    ShowMessage(parent, QMessageBox::Critical, caption, T(r.result.message));
    return {};
  }
  QString summary = T(r.result.message) + "\n" + Lines(r.written);
  if (!r.skipped.empty()) {
    QStringList skipped;
    // Skipped layers are named by the file name they would have had, in the options' language.
    for (GerberLayer l : r.skipped) skipped << QString::fromStdString(GerberFileName(l, options.language));
    summary += "\n\n" + T("GerberSetSkipped", {skipped.join(", ").toStdString()});
  }
  ShowMessage(parent, QMessageBox::Information, caption, summary);
  return folder;
}

}  // namespace tf::app
