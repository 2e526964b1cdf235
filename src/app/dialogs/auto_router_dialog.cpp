/*
 * A tool window that stays on top and holds the router's track width, clearance and a status line.
 * Both lengths come from one builder of one-decimal fields, and the getters scale the shown value
 * by 100 and round it. F1 and closing are passed on as signals rather than handled here.
 */
#include "app/dialogs/auto_router_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "util/rounding.h"

namespace tf::app {

namespace {

// Range 0.1 to 9.9 in steps of 0.1, one decimal, shown with its unit.
TVurSpinEdit* LengthEdit(QWidget* parent, const char* name, double mm) {
  auto* e = new TVurSpinEdit(parent);
  e->setObjectName(name);
  e->SetMin(0.1);
  e->SetMax(9.9);
  e->SetStep(0.1);
  e->SetNachkommaStellen(1);
  e->SetMitEinheit(true);
  e->SetValue(mm);
  return e;
}

}  // namespace

TAutoRouter::TAutoRouter(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TAutoRouter");
  setWindowTitle(T("Cap.TAutoRouter"));
  auto* grid = new QGridLayout(this);
  auto* widthLabel = new QLabel(T("Cap.L_AutoWidth"), this);
  auto* distLabel = new QLabel(T("Cap.L_AutoAbstand"), this);
  width_ = LengthEdit(this, "SE_AutoWidth", 0.4);
  clearance_ = LengthEdit(this, "SE_AutoAbstand", 0.2);
  info_ = new QLabel(this);
  info_->setObjectName("P_AutoInfo");
  info_->setFrameShape(QFrame::Panel);
  info_->setFrameShadow(QFrame::Sunken);
  info_->setMinimumWidth(160);
  grid->addWidget(widthLabel, 0, 0);
  grid->addWidget(width_, 0, 1);
  grid->addWidget(distLabel, 1, 0);
  grid->addWidget(clearance_, 1, 1);
  grid->addWidget(info_, 2, 0, 1, 2);
  SetStatus(T("Route.Ready"));
}

// The default width 0.4 gives 40, and the clearance 0.2 gives 20.
int32_t TAutoRouter::WidthUnits() { return RoundI(width_->Value() * 100); }
int32_t TAutoRouter::ClearanceUnits() { return RoundI(clearance_->Value() * 100); }

void TAutoRouter::SetMil(bool mil) {
  width_->SetMil(mil);
  clearance_->SetMil(mil);
}

void TAutoRouter::SetStatus(const QString& text) { info_->setText(" " + text); }
QString TAutoRouter::Status() const { return info_->text(); }

void TAutoRouter::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    // Consumed here, so the base class never sees F1.
    emit helpRequested(19100);
    return;
  }
  QDialog::keyPressEvent(e);  // Escape rejects, which closes
}

void TAutoRouter::reject() {
  QDialog::reject();
  // Emitted after the base reject has hidden the window.
  emit closedByUser();
}

}  // namespace tf::app
