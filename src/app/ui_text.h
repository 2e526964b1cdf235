#pragma once
// Texts of the catalogue as Qt strings in the current UI language, and the program's message
// boxes and file dialogs. Tests answer the modal ones through the hooks.
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "util/messages.h"

namespace tf::app {

// The UI language of this run (0 zh, 1 en, 2 fr), set once at start.
int LanguageIndex();
void SetLanguageIndex(int language);

// The text of `id` in the UI language; carriage returns become line breaks for display.
QString T(const char* id, const std::vector<std::string>& args = {});
QString T(const Message& m);
// Hint "short|long" split.
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);
// "Layout files (*.tfl)|*.TFL|All files (*.*)|*.*" as a Qt filter whose patterns match either case.
QString QtFilter(const QString& filter);

using MessageHook = std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString& caption,
                                                              const QString& text, QMessageBox::StandardButtons)>;
// Shows a modal message box (or asks the hook when one is set) and returns the button chosen.
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);
void SetMessageHook(MessageHook hook);

using FileDialogHook = std::function<QString(bool save, const QString& folder, const QString& filter)>;
QString AskOpenFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
QString AskSaveFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                    const QString& defaultSuffix);
// A folder to write into; the hook is asked as for a save, with an empty filter.
QString AskFolder(QWidget* parent, const QString& caption, const QString& folder);
void SetFileDialogHook(FileDialogHook hook);
// Where file dialogs start when no folder of their own is known: the user's documents.
QString DocumentsFolder();

}  // namespace tf::app
