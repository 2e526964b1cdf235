/*
 * Edits the two template slots of a TemplateState that the dialog holds by reference, one tab page
 * per slot. Every control writes straight into its slot and emits changed, so whoever listens can
 * redraw while the dialog is still open. There is only an OK button, so there is nothing to roll
 * back. Prepare must run before showing, to pick the page and load the controls through ShowSlot.
 * ShowSlot raises `quiet_` while it sets controls, so those writes back into the state stay
 * silent. The load, delete and colour buttons each change the slot, refresh its controls and emit
 * changed.
 */
#include "app/dialogs/template_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/dialog_parts.h"
#include "app/ui_text.h"
#include "view/color_scheme.h"

namespace tf::app {

namespace {

// Creates a named integer spin box with the given range and an 80-pixel minimum width.
QSpinBox* Spin(const QString& name, int min, int max, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(min, max);
  s->setMinimumWidth(80);
  return s;
}

QLabel* Caption(const char* id, int language, QWidget* parent) { return new QLabel(Text(id, language), parent); }

}  // namespace

TVorlageDlg::TVorlageDlg(TemplateState& state, int language, QWidget* parent)
    : QDialog(parent), state_(state), language_(language) {
  setObjectName("TVorlageDlg");
  setWindowTitle(Text("TemplateDlg.Caption", language));
  auto* layout = new QVBoxLayout(this);
  pages_ = Named(new QTabWidget(this), "PageControl1");
  // Pages are built in order 1 then 2, so tab index 0 is slot 1 and index 1 is slot 2; CurrentPage
  // relies on this.
  pages_->addTab(BuildPage(1), Text("TemplateDlg.Page1", language));
  pages_->addTab(BuildPage(2), Text("TemplateDlg.Page2", language));
  layout->addWidget(pages_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = Named(buttons->addButton(Text("App.Ok", language), QDialogButtonBox::AcceptRole), "B_OK");
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

QWidget* TVorlageDlg::BuildPage(int number) {
  auto* w = new QWidget(pages_);
  w->setObjectName(QString("TabSheet%1").arg(number));
  const QString n = QString::number(number);
  // `number` is 1 or 2; it indexes `page_` from zero and is also passed to TemplateState::Slot as
  // is.
  Page& pg = page_[size_t(number - 1)];
  pg.load = Named(new QPushButton(Text("TemplateDlg.Load", language_), w), number == 1 ? "B_Suchen1" : "B_Suchen");
  // The button's "tag" property carries its page number, as the colour button's does.
  pg.load->setProperty("tag", number);
  pg.load->setAutoDefault(false);
  pg.remove = new QPushButton(Text("TemplateDlg.Delete", language_), w);
  pg.remove->setObjectName("B_Entfernen" + n);
  pg.remove->setAutoDefault(false);
  pg.name = new QLabel(w);
  pg.name->setObjectName("L_Dateiname" + n);
  pg.shown = new QCheckBox(Text("TemplateDlg.Show", language_), w);
  pg.shown->setObjectName("CB_Vorlage" + n);
  pg.dpi = Spin("SE_DPI" + n, kTemplateMinDpi, kTemplateMaxDpi, w);
  pg.x = Spin("SE_XOffset" + n, -kTemplateOffsetLimit, kTemplateOffsetLimit, w);
  pg.y = Spin("SE_YOffset" + n, -kTemplateOffsetLimit, kTemplateOffsetLimit, w);
  pg.colour = new QPushButton(w);
  pg.colour->setObjectName("P_Farbe" + n);
  pg.colour->setProperty("tag", number);
  pg.colour->setAutoDefault(false);
  pg.colour->setFixedSize(60, 22);
  auto* big = new QLabel(n, w);
  big->setObjectName("L_Seite" + n);
  QFont f = big->font();
  f.setPointSize(36);
  f.setBold(true);
  big->setFont(f);

  auto* g = new QGridLayout(w);
  g->addWidget(pg.load, 0, 0, 1, 2);
  g->addWidget(pg.remove, 0, 2, 1, 2);
  g->addWidget(pg.name, 1, 0, 1, 4);
  g->addWidget(pg.shown, 2, 0, 1, 3);
  g->addWidget(Caption("TemplateDlg.Resolution", language_, w), 3, 0);
  g->addWidget(pg.dpi, 3, 1);
  g->addWidget(Caption("TemplateDlg.Dpi", language_, w), 3, 2);
  g->addWidget(Caption("TemplateDlg.XOffset", language_, w), 4, 0);
  g->addWidget(pg.x, 4, 1);
  g->addWidget(Caption("TemplateDlg.OffsetUnit", language_, w), 4, 2);
  g->addWidget(Caption("TemplateDlg.YOffset", language_, w), 5, 0);
  g->addWidget(pg.y, 5, 1);
  g->addWidget(Caption("TemplateDlg.OffsetUnit", language_, w), 5, 2);
  g->addWidget(Caption("TemplateDlg.Color", language_, w), 6, 0);
  g->addWidget(pg.colour, 6, 1);
  // The large page number spans rows 2 to 6 in column 3, beside the option rows.
  g->addWidget(big, 2, 3, 5, 1, Qt::AlignCenter);

  // Each lambda captures the page number, so one set of handlers serves both pages.
  connect(pg.load, &QPushButton::clicked, this, [this, number] { LoadClicked(number); });
  connect(pg.remove, &QPushButton::clicked, this, [this, number] { DeleteClicked(number); });
  connect(pg.colour, &QPushButton::clicked, this, [this, number] { ColourClicked(number); });
  // Toggling writes `shown` into the slot at once. The write happens even while `quiet_` is
  // raised; only the notification is held back.
  connect(pg.shown, &QCheckBox::toggled, this, [this, number](bool on) {
    state_.Slot(number).shown = on;
    if (!quiet_) emit changed();
  });
  // A pointer to member lets one handler write dpi, offsetX or offsetY. Each spin box change sets
  // that field of the slot and emits changed unless `quiet_` is raised.
  auto spin = [this](QSpinBox* s, int number, int TemplateSlot::*field) {
    connect(s, &QSpinBox::valueChanged, this, [this, number, field](int v) {
      state_.Slot(number).*field = v;
      if (!quiet_) emit changed();
    });
  };
  spin(pg.dpi, number, &TemplateSlot::dpi);
  spin(pg.x, number, &TemplateSlot::offsetX);
  spin(pg.y, number, &TemplateSlot::offsetY);
  return w;
}

void TVorlageDlg::Prepare(int activeLayer, const QString& folder) {
  folder_ = folder;
  // Layers numbered above kS1 open the second page; any other layer opens the first.
  pages_->setCurrentIndex(activeLayer > kS1 ? 1 : 0);
  ShowSlot(1);
  ShowSlot(2);
  EnableShowBoxes();
}

int TVorlageDlg::CurrentPage() const { return pages_->currentIndex() == 1 ? 2 : 1; }

void TVorlageDlg::ShowSlot(int number) {
  // setChecked and setValue below fire the toggled and valueChanged handlers. These write the same
  // values back into the slot, and the raised counter keeps them from emitting changed.
  ++quiet_;
  const TemplateSlot& s = state_.Slot(number);
  Page& pg = page_[size_t(number - 1)];
  // Only the file name is shown, not its folder; an empty path gives an empty label.
  pg.name->setText(QFileInfo(QString::fromStdString(s.file)).fileName());
  pg.shown->setChecked(s.shown);
  pg.dpi->setValue(s.dpi);
  pg.x->setValue(s.offsetX);
  pg.y->setValue(s.offsetY);
  ShowColour(number);
  --quiet_;
}

void TVorlageDlg::ShowColour(int number) {
  // The button shows the slot colour as its background through a style sheet, because the button
  // has no text.
  page_[size_t(number - 1)].colour->setStyleSheet(
      QString("background-color: %1; border: 1px solid gray;").arg(ToQColor(state_.Slot(number).color).name()));
}

void TVorlageDlg::EnableShowBoxes() {
  // A slot's show box can only be used once the slot has a file.
  for (int n : {1, 2}) page_[size_t(n - 1)].shown->setEnabled(!state_.Slot(n).file.empty());
}

void TVorlageDlg::LoadClicked(int number) {
  // The dialog starts in the remembered folder only when that folder still exists; otherwise it
  // passes an empty start folder.
  const QString start = !folder_.isEmpty() && QDir(folder_).exists() ? folder_ : QString();
  const QString path = AskOpenFile(this, Text("TemplateDlg.Caption", language_), start,
                                   Text("TemplateDlg.Filter", language_));
  // Cancelling the file dialog leaves the folder, the slot and the controls untouched.
  if (path.isEmpty()) return;
  // The folder is remembered even when the load below fails.
  folder_ = QFileInfo(path).absolutePath();
  // A picture that cannot be read leaves the template with the last one that could.
  const bool ok = LoadTemplateFile(state_.Slot(number), path.toStdString());
  // The controls are refreshed whatever the result, so they match the slot either way.
  ShowSlot(number);
  // On failure, the user sees a warning; changed is not emitted and the show boxes stay as they
  // were.
  if (!ok) {
    ShowMessage(this, QMessageBox::Warning, "Traceforge",
                QString::fromStdString(Tr("TemplateDlg.LoadError", language_, {QDir::toNativeSeparators(path).toStdString()})));
    return;
  }
  EnableShowBoxes();
  emit changed();
}

void TVorlageDlg::DeleteClicked(int number) {
  Page& pg = page_[size_t(number - 1)];
  // If the box was checked, this fires the toggled handler, which clears `shown` and emits
  // changed. With the emit below, one delete can signal twice.
  pg.shown->setChecked(false);  // notifies
  ClearTemplate(state_.Slot(number));
  ShowSlot(number);
  // ShowSlot does not call EnableShowBoxes, so the box is disabled here to match the now-empty
  // slot.
  pg.shown->setEnabled(false);
  emit changed();
}

void TVorlageDlg::ColourClicked(int number) {
  QColorDialog dialog(ToQColor(state_.Slot(number).color), this);
  // Cancelling the colour chooser keeps the old colour and emits nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  state_.Slot(number).color = FromQColor(dialog.selectedColor());
  ShowColour(number);
  emit changed();
}

void TVorlageDlg::keyPressEvent(QKeyEvent* e) {
  // F1 is consumed and requests help for this dialog's fixed context. All other keys go to
  // QDialog.
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(29000);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace tf::app
