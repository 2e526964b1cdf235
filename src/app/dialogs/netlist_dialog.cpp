/*
 * Lets the user edit a NetlistJob. SetJob copies a job into the fields, the dialog runs with OK
 * and Cancel, and Job reads the fields back into a fresh job. The netlist and mapping fields each
 * get a browse button through WithBrowse. ShowNetlistReport shows an import's text in its own
 * modal read-only window.
 */
#include "app/dialogs/netlist_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_helpers.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Puts the line edit and a "..." button in one row without margins. The edit's current text seeds
// the file dialog's start location. A chosen path replaces the text, while cancelling returns an
// empty string and keeps the old text.
QWidget* WithBrowse(QWidget* parent, QLineEdit* edit, const char* name, const QString& filter) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(edit, 1);
  auto* browse = new QPushButton("...", row);
  browse->setObjectName(name);
  h->addWidget(browse);
  // parent is the context object, so the connection ends when the dialog is destroyed.
  QObject::connect(browse, &QPushButton::clicked, parent, [parent, edit, filter] {
    QString f = QFileDialog::getOpenFileName(parent, QString(), edit->text(), filter);
    if (!f.isEmpty()) edit->setText(f);
  });
  return row;
}

}  // namespace

TNetlistDlg::TNetlistDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TNetlistDlg");
  setWindowTitle(T("Netlist.Caption"));
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  netlist_ = new QLineEdit(this);
  netlist_->setObjectName("E_Netzliste");
  form->addRow(T("Netlist.File"), WithBrowse(this, netlist_, "B_Netzliste", T("Netlist.Filter")));
  libraries_ = new QPlainTextEdit(this);
  libraries_->setObjectName("M_Bibliotheken");
  libraries_->setMinimumWidth(420);
  libraries_->setFixedHeight(90);
  form->addRow(T("Netlist.Libraries"), libraries_);
  map_ = new QLineEdit(this);
  map_->setObjectName("E_Zuordnung");
  form->addRow(T("Netlist.Map"), WithBrowse(this, map_, "B_Zuordnung", QString()));
  v->addLayout(form);
  removeMissing_ = new QCheckBox(T("Netlist.RemoveMissing"), this);
  removeMissing_->setObjectName("CB_Entfernen");
  v->addWidget(removeMissing_);
  AddOkCancel(this, v);
}

void TNetlistDlg::SetJob(const NetlistJob& job) {
  netlist_->setText(QString::fromStdString(job.netlist));
  QStringList lines;
  for (const std::string& l : job.libraries) lines << QString::fromStdString(l);
  // One library folder per line, matching the newline split in Job.
  libraries_->setPlainText(lines.join('\n'));
  map_->setText(QString::fromStdString(job.mapFile));
  removeMissing_->setChecked(job.removeMissing);
}

NetlistJob TNetlistDlg::Job() const {
  NetlistJob job;
  // Only the netlist, map and library entries are trimmed; an empty result stays an empty string.
  job.netlist = netlist_->text().trimmed().toStdString();
  // The split drops empty lines and the check drops lines of only whitespace, so "a\n  \nb" gives
  // two folders, each stored trimmed.
  for (const QString& l : libraries_->toPlainText().split('\n', Qt::SkipEmptyParts))
    if (!l.trimmed().isEmpty()) job.libraries.push_back(l.trimmed().toStdString());
  job.mapFile = map_->text().trimmed().toStdString();
  job.removeMissing = removeMissing_->isChecked();
  return job;
}

// Blocks in exec until OK or close; the failed flag only chooses between the two window captions.
void ShowNetlistReport(QWidget* parent, const QString& text, bool failed) {
  QDialog d(parent);
  d.setObjectName("TNetlistReport");
  d.setWindowTitle(T(failed ? "Netlist.Failed" : "Netlist.Report"));
  auto* v = new QVBoxLayout(&d);
  auto* report = new QPlainTextEdit(&d);
  report->setObjectName("M_Bericht");
  report->setReadOnly(true);
  report->setPlainText(text);
  report->setMinimumSize(560, 260);
  v->addWidget(report);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  v->addWidget(buttons);
  d.exec();
}

}  // namespace tf::app
