/*
 * Shows the drill list for an object list in a read-only, fixed-width text box. The list is
 * rebuilt from DrillListLines whenever one of the two filter boxes is clicked. The dialog keeps a
 * reference to the objects, not a copy, so they must outlive it. Copy puts the text on the
 * clipboard and confirms with a message, and Close accepts.
 */
#include "app/dialogs/drill_list_dialog.h"
#include "app/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui_text.h"
#include "output/excellon.h"

namespace tf::app {

TBohrInfoDlg::TBohrInfoDlg(const ObjectList& objects, bool mil, int language, QWidget* parent)
    : QDialog(parent), objects_(objects), mil_(mil), language_(language) {
  setObjectName("TBohrInfoDlg");
  setWindowTitle(Text("BohrInfoDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  simple_ = new QCheckBox(Text("LochDlg.Simple", language), this);
  simple_->setObjectName("CB_Bohrungen");
  vias_ = new QCheckBox(Text("BohrInfoDlg.Vias", language), this);
  vias_->setObjectName("CB_Vias");
  for (QCheckBox* c : {simple_, vias_}) {
    c->setChecked(true);
    layout->addWidget(c);
    // clicked fires only on user action, not on setChecked, so the checks above trigger nothing.
    // The constructor builds the list once at its end.
    connect(c, &QCheckBox::clicked, this, [this] { UpdateDrillList(); });
  }
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // the counts line up
  memo_->setMinimumSize(240, 220);
  layout->addWidget(memo_);
  auto* buttons = new QHBoxLayout();
  auto* copy = new QPushButton(Text("BohrInfoDlg.Clipboard", language), this);
  copy->setObjectName("Button1");
  auto* close = new QPushButton(Text("BohrInfoDlg.Close", language), this);
  close->setObjectName("B_Schliessen");
  close->setDefault(true);
  buttons->addWidget(copy);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  UpdateDrillList();
}

QString TBohrInfoDlg::ListText() const { return memo_->toPlainText(); }

void TBohrInfoDlg::UpdateDrillList() {
  QStringList lines;
  for (const std::string& l : DrillListLines(objects_, simple_->isChecked(), vias_->isChecked(), mil_, language_))
    lines << QString::fromStdString(l);
  // Lines are joined with line feeds and replace whatever the memo held.
  memo_->setPlainText(lines.join('\n'));
}

void TBohrInfoDlg::CopyToClipboard() {
  QGuiApplication::clipboard()->setText(memo_->toPlainText());
  ShowMessage(this, QMessageBox::Information, "Traceforge", T("DrillListCopied"));
}

}  // namespace tf::app
