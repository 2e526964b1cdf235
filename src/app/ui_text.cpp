/*
 * Keeps the UI language and two optional test hooks in file-local globals. The two T overloads
 * read the language on every call, fetch the catalogue text through Tr and turn every line ending
 * into LF. ShowMessage and the Ask* functions return the hook's answer whenever a hook is set,
 * with no dialog shown. Without a hook they open Qt dialogs, giving the message box button texts
 * in the program's language and converting the program's "desc|patterns" filters with QtFilter.
 */
#include "app/ui_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QPushButton>

namespace tf::app {

namespace {
// Stays English until SetLanguageIndex is called.
int gLanguage = kLangEn;
// An empty std::function until a hook is set; the callers test it before calling.
MessageHook gMessageHook;
FileDialogHook gFileHook;
}  // namespace

int LanguageIndex() { return gLanguage; }
void SetLanguageIndex(int language) { gLanguage = language; }

QString T(const char* id, const std::vector<std::string>& args) {
  QString s = QString::fromStdString(Tr(id, gLanguage, args));
  // CRLF is replaced before lone CR, so "a\r\nb" becomes one line break, not two.
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

QString T(const Message& m) {
  QString s = QString::fromStdString(Tr(m, gLanguage));
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

QString ShortHint(const QString& hint) { return hint.section('|', 0, 0); }
// section(1) keeps everything after the first '|', later bars included; a hint without '|' is both
// its own short and long form.
QString LongHint(const QString& hint) { return hint.contains('|') ? hint.section('|', 1) : hint; }

// Reads description/pattern pairs, so a trailing unpaired part is dropped. Example: "Layout files
// (*.tfl)|*.TFL|All files (*.*)|*.*" becomes "Layout files (*.tfl *.TFL);;All files (*)".
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString desc = parts[i];
    const int paren = desc.lastIndexOf('(');
    // The parenthesised pattern list already in the description is cut, because the patterns are
    // rebuilt below; a '(' at position 0 is kept.
    if (paren > 0) desc = desc.left(paren).trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';')) {
      if (p == "*.*") {
        patterns << "*";
        continue;
      }
      patterns << p.toLower();
      // Patterns without letters, such as "*", are added only once.
      if (p.toUpper() != p.toLower()) patterns << p.toUpper();
    }
    out << desc + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) {
  if (gMessageHook) return gMessageHook(icon, caption, text, buttons);
  QMessageBox box(icon, caption, text, buttons, parent);
  // Button texts follow the program's language, not the system's.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(T("App.Yes"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(T("App.No"));
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(T("App.OkButton"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(T("App.CancelButton"));
  // exec returns the standard button that was clicked, so the cast keeps it.
  return QMessageBox::StandardButton(box.exec());
}

void SetMessageHook(MessageHook hook) { gMessageHook = std::move(hook); }

QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  // The hook gets save = false for an open; caption and parent are not passed to it.
  if (gFileHook) return gFileHook(false, folder, filter);
  return QFileDialog::getOpenFileName(parent, caption, folder, QtFilter(filter));
}

QString AskSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                    const QString& defaultSuffix) {
  // Neither the caption nor the default suffix reaches the hook.
  if (gFileHook) return gFileHook(true, folder, filter);
  QFileDialog dlg(parent, caption, folder, QtFilter(filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setDefaultSuffix(defaultSuffix);
  // Cancelling, or accepting with nothing chosen, gives an empty string.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first();
}

QString AskFolder(QWidget* parent, const QString& caption, const QString& folder) {
  if (gFileHook) return gFileHook(true, folder, QString());
  return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void SetFileDialogHook(FileDialogHook hook) { gFileHook = std::move(hook); }

QString DocumentsFolder() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when the documents location is not an existing directory.
  return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

}  // namespace tf::app
