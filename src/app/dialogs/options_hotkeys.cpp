// The hotkey page of the options dialog: one row per tool, a letter chosen from a drop-down; a
// letter another row already has is refused.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/options_dialog.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Looks up the text for `id` in `language` through Tr and turns it into a QString for the widgets.
QString Text(const std::string& id, int language) { return QString::fromStdString(Tr(id, language)); }

}  // namespace

// The table has one row more than kHotkeyCount. Row 0 is the edit tool, which keeps Escape. Rows 1
// to kHotkeyCount are the tools and start with an empty key cell. Keys change only through the A
// to Z menu on the tool button. Moving the current cell reloads the label and button through
// HotkeyRowChanged.
QWidget* TOptionsDlg::BuildHotkeyPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  hotkeys_ = new QTableWidget(kHotkeyCount + 1, 2, page);
  hotkeys_->setObjectName("LB_Hotkeys");
  hotkeys_->setHorizontalHeaderLabels({Text("OptDlg.Mode", language_), Text("OptDlg.Key", language_)});
  hotkeys_->verticalHeader()->hide();
  hotkeys_->setSelectionBehavior(QAbstractItemView::SelectRows);
  hotkeys_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells can't be typed into, so every key goes through HotkeyChosen and its duplicate check.
  hotkeys_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  hotkeys_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  hotkeys_->verticalHeader()->setDefaultSectionSize(hotkeys_->fontMetrics().height() + 4);
  for (int row = 0; row <= kHotkeyCount; ++row) {
    // Captions come from the ids "OptDlg.Tool0" to "OptDlg.Tool" + kHotkeyCount, one for each row.
    hotkeys_->setItem(row, 0, new QTableWidgetItem(Text("OptDlg.Tool" + std::to_string(row), language_)));
    hotkeys_->setItem(row, 1, new QTableWidgetItem(row == 0 ? QString("ESC") : QString()));
  }
  layout->addWidget(hotkeys_, 1);
  auto* group = new QGroupBox(Text("OptDlg.ChangeHotkey", language_), page);
  auto* row = new QHBoxLayout(group);
  hotkeyTool_ = new QLabel(group);
  hotkeyTool_->setObjectName("L_Hotkey");
  hotkeyButton_ = new QToolButton(group);
  hotkeyButton_->setObjectName("SB_Hotkey");
  hotkeyButton_->setPopupMode(QToolButton::InstantPopup);
  hotkeyButton_->setMinimumWidth(60);
  auto* letters = new QMenu(hotkeyButton_);
  for (char c = 'A'; c <= 'Z'; ++c) {
    QAction* a = letters->addAction(QString(QChar(c)));
    a->setObjectName(QString("Key_%1").arg(c));
    // `c` is captured by value, so each action passes its own letter.
    connect(a, &QAction::triggered, this, [this, c] { HotkeyChosen(QChar(c)); });
  }
  hotkeyButton_->setMenu(letters);
  row->addWidget(hotkeyTool_, 1);
  row->addWidget(hotkeyButton_);
  layout->addWidget(group);
  connect(hotkeys_, &QTableWidget::currentCellChanged, this, [this] { HotkeyRowChanged(); });
  return page;
}

// Copies the current row's tool name and key into the label and button. currentRow() is -1 when no
// row is current, and then nothing changes.
void TOptionsDlg::HotkeyRowChanged() {
  const int row = hotkeys_->currentRow();
  if (row < 0) return;
  hotkeyTool_->setText(hotkeys_->item(row, 0)->text());
  hotkeyButton_->setText(hotkeys_->item(row, 1)->text());
  hotkeyButton_->setEnabled(row >= 1);  // the edit tool keeps Escape
}

// Refuses row 0 and no current row. Every other tool row is checked for the letter. Example: if
// row 3 holds "D" and D is chosen for row 5, a message names D and row 5 stays as it was. Choosing
// a row's own letter again passes, because its own row is skipped.
void TOptionsDlg::HotkeyChosen(QChar letter) {
  const int row = hotkeys_->currentRow();
  if (row < 1) return;
  // Escape is no letter, so the edit tool's row never blocks E.
  for (int other = 1; other <= kHotkeyCount; ++other) {
    // startsWith compares the first character, so an empty key cell never blocks a letter.
    if (other == row || !hotkeys_->item(other, 1)->text().startsWith(letter)) continue;
    ShowMessage(this, QMessageBox::Information, "Traceforge",
                QString::fromStdString(Tr("OptDlg.HotkeyInUse", language_, {std::string(1, char(letter.unicode()))})));
    return;
  }
  // The table cell and the button are updated together, so they show the same key.
  hotkeys_->item(row, 1)->setText(letter);
  hotkeyButton_->setText(letter);
}

}  // namespace tf::app
