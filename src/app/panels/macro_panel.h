#pragma once
// The macro library panel: the folder tree of macro files, the preview of the chosen macro with
// its two description lines, and the buttons to save, delete, mirror, change side and
// through-plate. A macro is placed by dragging the preview or a tree entry onto the drawing area.
#include <QString>
#include <QWidget>
#include <functional>

#include "files/macro_file.h"
#include "files/macro_library.h"
#include "view/color_scheme.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QMimeData;

namespace tf::app {

// The type of a macro dragged from the panel; the data is the macro file's path.
inline constexpr const char* kMacroMime = "application/x-traceforge-macro";

class MacroPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MacroPanel(QWidget* parent = nullptr);

  // What loading a macro needs from the editor (automatic mirroring, active layer, grid).
  std::function<MacroPreviewSettings()> previewSettings;
  void SetScheme(const ColorScheme& scheme);

  // Fills the tree from `root` (the status text shows what is read meanwhile).
  void Scan(const QString& root);
  QString Root() const { return root_; }
  // Path of the selected entry; the folder a save dialog starts in (the entry's, or its parent's).
  QString SelectedPath() const;
  QString SelectedFolder() const;
  // Selects the first file entry whose name equals `fileName` (compared in lower case).
  bool SelectFile(const QString& fileName);
  // Selects the folder entry at the relative path "a/b" below the root.
  void SelectFolder(const QString& relative);

  MacroPreview& Preview() { return preview_; }
  // Whether a drag carrying `mime` may drop a macro: the preview is not empty and, for a tree
  // entry, its file exists.
  bool AcceptsDrag(const QMimeData* mime) const;
  void RepaintPreview();

  // The delete button's work, with its question.
  void DeleteSelected();

 signals:
  void statusText(const QString& text);
  void saveRequested();

 private:
  void Build();
  void SelectionChanged();
  void AddEntries(QTreeWidgetItem* parent, const std::vector<MacroTreeNode>& nodes);

  QString root_;
  MacroPreview preview_;
  ColorScheme scheme_ = DefaultColorScheme();
  QTreeWidget* tree_ = nullptr;
  QWidget* paintBox_ = nullptr;
  QLineEdit* line1_ = nullptr;
  QLineEdit* line2_ = nullptr;
  QToolButton* mirror_ = nullptr;
  QToolButton* changeSide_ = nullptr;
  QToolButton* throughPlate_ = nullptr;
};

}  // namespace tf::app
