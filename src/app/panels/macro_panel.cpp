/*
 * Builds the macro library panel as one column: a drag-only tree of macro files filled from
 * ScanMacroFolder, a painted preview, two description fields and a row of tool buttons. Selecting
 * a tree entry loads it into the shared preview_ through LoadMacroPreview, then copies its lines
 * and its mirror and change-side state back into the widgets. The buttons and line edits change
 * preview_ directly and repaint. Both the tree and the preview start drags carrying kMacroMime,
 * whose data is a file path for the tree or empty for the preview, and AcceptsDrag is what a drop
 * target asks before taking one.
 */
#include "app/panels/macro_panel.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/icons.h"
#include "app/ui_text.h"
#include "files/macro_library.h"
#include "view/renderer.h"

namespace tf::app {

namespace {

// Item-data roles above Qt::UserRole that hold each entry's full path and whether it is a folder;
// AddEntries writes them and every lookup in this file reads them through these roles.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kFolderRole = Qt::UserRole + 2;

// The payload carries only the macro type, its bytes being the UTF-8 path; an empty path marks a
// drag of the preview itself, which AcceptsDrag lets through without a file check. Ownership
// passes to the QDrag the data is set on.
QMimeData* MacroMime(const QString& path) {
  auto* mime = new QMimeData;
  mime->setData(kMacroMime, path.toUtf8());
  return mime;
}

// Tree entries drag their file's path.
class MacroTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  // Offering only kMacroMime means the tree's drags carry nothing else.
  QStringList mimeTypes() const override { return {kMacroMime}; }
  // Only the first selected item is dragged; for a folder this returns null, and the item view
  // then starts no drag.
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    if (items.isEmpty() || items.front()->data(0, kFolderRole).toBool()) return nullptr;
    return MacroMime(items.front()->data(0, kPathRole).toString());
  }
};

// `PB_Makro`: the preview, and the handle to drag the macro shown.
class MacroPaintBox : public QWidget {
 public:
  // The box keeps references to the panel's preview_ and scheme_, so a change SetScheme makes to
  // scheme_ shows on the next paint without being passed in.
  MacroPaintBox(MacroPreview& preview, const ColorScheme& scheme, QWidget* parent)
      : QWidget(parent), preview_(preview), scheme_(scheme) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Paints from the current preview on each paint event, so any change to preview_ needs only
    // update().
    DrawMacroPreview(p, size(), preview_.objects, scheme_, preview_.changeSide);
  }
  // Remembers the press point so mouseMoveEvent can measure the drag distance from it.
  void mousePressEvent(QMouseEvent* e) override { pressAt_ = e->pos(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    // No drag starts unless the left button is held and the preview has objects.
    if (!(e->buttons() & Qt::LeftButton) || preview_.objects.empty()) return;
    // The move must reach the platform's start distance; with a distance of 10, a move of 6 right
    // and 3 down (Manhattan length 9) still starts nothing.
    if ((e->pos() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(MacroMime(QString()));  // the preview itself: no file to check
    // exec runs the drag loop until a drop or cancel; only a copy is offered, so the preview is
    // left as it is.
    drag->exec(Qt::CopyAction);
  }

 private:
  MacroPreview& preview_;
  const ColorScheme& scheme_;
  QPoint pressAt_;
};

}  // namespace

MacroPanel::MacroPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("MacroPanel");
  Build();
}

void MacroPanel::Build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // tree_ is kept as a plain QTreeWidget pointer; the subclass only changes what its drags carry.
  auto* tree = new MacroTree(this);
  tree_ = tree;
  tree_->setObjectName("TV_Makros");
  tree_->setHeaderHidden(true);
  tree_->setDragEnabled(true);
  // Entries can be dragged out, but nothing can be dropped into the tree.
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  // The tree emits customContextMenuRequested instead of showing a default menu.
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(tree_, 1);

  auto* previewPanel = new QFrame(this);
  previewPanel->setObjectName("P_MakroVorschau");
  previewPanel->setFrameShape(QFrame::StyledPanel);
  auto* pv = new QVBoxLayout(previewPanel);
  pv->setContentsMargins(1, 1, 1, 1);
  // The box binds to preview_ and scheme_ by reference; both are members, so they are constructed
  // before the constructor body calls Build.
  paintBox_ = new MacroPaintBox(preview_, scheme_, previewPanel);
  paintBox_->setObjectName("PB_Makro");
  paintBox_->setMinimumHeight(110);
  paintBox_->setCursor(Qt::OpenHandCursor);
  pv->addWidget(paintBox_);
  column->addWidget(previewPanel);

  auto* text = new QFrame(this);
  text->setObjectName("P_MakroText");
  auto* tv = new QVBoxLayout(text);
  tv->setContentsMargins(0, 0, 0, 0);
  tv->setSpacing(1);
  line1_ = new QLineEdit(text);
  line1_->setObjectName("E_Makrotext1");
  line2_ = new QLineEdit(text);
  line2_->setObjectName("E_Makrotext2");
  // Both edits share the kMacroLineCapacity cap and the same handler, which copies both texts into
  // the preview and marks it edited.
  for (QLineEdit* e : {line1_, line2_}) {
    e->setMaxLength(int(kMacroLineCapacity));
    tv->addWidget(e);
    // textEdited fires only when the user types, not for the setText calls in SelectionChanged, so
    // loading a macro does not set edited.
    connect(e, &QLineEdit::textEdited, this, [this] {
      preview_.line1 = line1_->text().toStdString();
      preview_.line2 = line2_->text().toStdString();
      preview_.edited = true;
    });
  }
  column->addWidget(text);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(1);
  // Creates an auto-raised tool button with the given name and icon, appends it to the row and
  // returns it.
  auto button = [&](const char* name, const char* icon, bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    b->setIcon(MakeIcon(icon));
    buttons->addWidget(b);
    return b;
  };
  QToolButton* save = button("SB_MakroSave", "save", false);
  QToolButton* remove = button("SB_MakroDelete", "delete", false);
  mirror_ = button("SB_MakroSpiegeln", "mirror_h", true);
  changeSide_ = button("SB_MakroLayerChange", "transparent", true);
  throughPlate_ = button("SB_MakroDurchkontaktieren", "tool_pad", true);
  buttons->addStretch(1);
  column->addLayout(buttons);

  // Saving is left to whoever listens to saveRequested; the panel only forwards the click.
  connect(save, &QToolButton::clicked, this, &MacroPanel::saveRequested);
  connect(remove, &QToolButton::clicked, this, &MacroPanel::DeleteSelected);
  connect(mirror_, &QToolButton::clicked, this, [this] {
    ToggleMacroMirror(preview_);
    RepaintPreview();
  });
  connect(changeSide_, &QToolButton::clicked, this, [this] {
    ToggleMacroChangeSide(preview_);
    RepaintPreview();
  });
  // clicked passes the button's new checked state, so through-plating is set to match the button
  // rather than toggled like mirror and change side.
  connect(throughPlate_, &QToolButton::clicked, this, [this](bool down) {
    SetMacroThroughPlate(preview_, down);
    RepaintPreview();
  });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, &MacroPanel::SelectionChanged);
}

// scheme_ is copied here; the paint box sees the new value through its reference.
void MacroPanel::SetScheme(const ColorScheme& scheme) {
  scheme_ = scheme;
  paintBox_->update();
}

// Mirrors the node tree recursively and depth first: a null parent makes top-level items, and each
// node's children go under its own item.
void MacroPanel::AddEntries(QTreeWidgetItem* parent, const std::vector<MacroTreeNode>& nodes) {
  for (const MacroTreeNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, QString::fromStdString(n.caption));
    item->setData(0, kPathRole, QString::fromStdString(n.path));
    item->setData(0, kFolderRole, n.folder);
    item->setIcon(0, style()->standardIcon(n.folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    AddEntries(item, n.children);
  }
}

// The status text is shown before the scan and cleared after it. The QSignalBlocker stops clear()
// and the refill from emitting itemSelectionChanged, so no preview load runs while the tree is
// half built.
void MacroPanel::Scan(const QString& root) {
  root_ = root;
  emit statusText(T(MacroScanStatus(root.toStdString())));
  const QSignalBlocker block(tree_);
  tree_->clear();
  AddEntries(nullptr, ScanMacroFolder(root.toStdString()));
  emit statusText(QString());
}

// Returns the stored path of the first selected entry, folders included; empty when nothing is
// selected.
QString MacroPanel::SelectedPath() const {
  const QList<QTreeWidgetItem*> items = tree_->selectedItems();
  return items.isEmpty() ? QString() : items.front()->data(0, kPathRole).toString();
}

// For a file entry its parent folder's path is used. A file at the top level has no parent, so it
// gets root_, as an empty selection does.
QString MacroPanel::SelectedFolder() const {
  const QList<QTreeWidgetItem*> items = tree_->selectedItems();
  if (items.isEmpty()) return root_;
  const QTreeWidgetItem* item = items.front();
  if (!item->data(0, kFolderRole).toBool()) item = item->parent();
  return item ? item->data(0, kPathRole).toString() : root_;
}

// Compares against the entry caption, not the path, with both sides lower-cased, and walks the
// whole tree depth first, so the first match in that order wins. setCurrentItem also selects the
// entry, which runs SelectionChanged and loads its preview; with no match it returns false and the
// selection stays as it was.
bool MacroPanel::SelectFile(const QString& fileName) {
  const QString wanted = fileName.toLower();
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    if ((*it)->data(0, kFolderRole).toBool() || (*it)->text(0).toLower() != wanted) continue;
    tree_->setCurrentItem(*it);
    tree_->scrollToItem(*it);
    return true;
  }
  return false;
}

// Walks the path one segment at a time from the top level, matching folder captions
// case-insensitively; backslashes count as separators and empty segments are skipped. It stops at
// the first segment without a match and selects the deepest folder reached, e.g. "a\x\b" with only
// folder a present selects a. If the first segment fails, nothing is selected.
void MacroPanel::SelectFolder(const QString& relative) {
  if (relative.isEmpty()) return;
  const QStringList parts = QString(relative).replace('\\', '/').split('/', Qt::SkipEmptyParts);
  QTreeWidgetItem* at = nullptr;
  for (const QString& part : parts) {
    QTreeWidgetItem* next = nullptr;
    const int n = at ? at->childCount() : tree_->topLevelItemCount();
    for (int i = 0; i < n && !next; ++i) {
      QTreeWidgetItem* c = at ? at->child(i) : tree_->topLevelItem(i);
      if (c->data(0, kFolderRole).toBool() && c->text(0).compare(part, Qt::CaseInsensitive) == 0) next = c;
    }
    if (!next) break;
    at = next;
  }
  if (at) {
    tree_->setCurrentItem(at);
    at->setExpanded(true);
  }
}

// An empty path (no selection) leaves the preview as it is. Without a previewSettings callback,
// default settings are used. If loading fails, the fields and buttons keep their earlier state.
void MacroPanel::SelectionChanged() {
  const QString path = SelectedPath();
  if (path.isEmpty()) return;
  const MacroPreviewSettings settings = previewSettings ? previewSettings() : MacroPreviewSettings{};
  if (!LoadMacroPreview(preview_, path.toStdString(), settings)) return;
  line1_->setText(QString::fromStdString(preview_.line1));
  line2_->setText(QString::fromStdString(preview_.line2));
  // Automatic mirroring may have toggled the options.
  mirror_->setChecked(preview_.mirror);
  changeSide_->setChecked(preview_.changeSide);
  RepaintPreview();
}

void MacroPanel::RepaintPreview() { paintBox_->update(); }

// Refuses when the type is absent or the preview holds no objects. An empty path is a preview drag
// and passes; any other path passes only while it names an existing file, so a file deleted after
// the scan is refused.
bool MacroPanel::AcceptsDrag(const QMimeData* mime) const {
  if (!mime || !mime->hasFormat(kMacroMime) || preview_.objects.empty()) return false;
  const QString path = QString::fromUtf8(mime->data(kMacroMime));
  return path.isEmpty() || QFileInfo(path).isFile();
}

// Acts on the first selected entry only, and only when its path is an existing file, so folders
// are never removed. The tree item is deleted only after QFile::remove succeeds, which keeps the
// tree in step with the disk; cancelling the question or a failed removal changes neither.
void MacroPanel::DeleteSelected() {
  const QList<QTreeWidgetItem*> items = tree_->selectedItems();
  if (items.isEmpty()) return;
  QTreeWidgetItem* item = items.front();
  const QString path = item->data(0, kPathRole).toString();
  if (!QFileInfo(path).isFile()) return;
  const QString question = T("DeleteMacroQuestion", {QFileInfo(path).fileName().toStdString()});
  if (ShowMessage(this, QMessageBox::Question, "Traceforge", question, QMessageBox::Ok | QMessageBox::Cancel) !=
      QMessageBox::Ok)
    return;
  if (!QFile::remove(path)) return;
  delete item;
}

}  // namespace tf::app
