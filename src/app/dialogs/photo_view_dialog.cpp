/*
 * A small always-on-top tool window that chooses side 1 or 2 and the X-ray and silkscreen switches
 * for the photo view. Every user click emits optionsChanged, and Options reads the current state.
 * Showing or hiding the window through code emits shownChanged. Escape or the close box goes
 * through reject, which emits closedByUser after the window has hidden. F1 is turned into
 * helpRequested.
 */
#include "app/dialogs/photo_view_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialogs/dialog_parts.h"

namespace tf::app {

TRealAnsichtDlg::TRealAnsichtDlg(int language, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("TRealAnsichtDlg");
  setAttribute(Qt::WA_ShowWithoutActivating);  // the drawing area keeps the keys
  setWindowTitle(Text("PhotoDlg.Caption", language));
  // The font changes only when the primary screen's logical DPI differs from 96 by more than 0.5,
  // for example at 120. The point size is kept.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && std::abs(screen->logicalDotsPerInch() - 96.0) > 0.5)
    setFont(QFont("Arial", font().pointSize()));
  auto* layout = new QVBoxLayout(this);
  side1_ = Named(new QRadioButton(Text("PhotoDlg.Side1", language), this), "RB_K1");
  side2_ = Named(new QRadioButton(Text("PhotoDlg.Side2", language), this), "RB_K2");
  side1_->setProperty("tag", 1);
  side2_->setProperty("tag", 3);
  side1_->setChecked(true);
  silkscreen_ = Named(new QCheckBox(Text("PhotoDlg.Silkscreen", language), this), "CB_Bestueckung");
  silkscreen_->setChecked(true);
  xray_ = Named(new QCheckBox(Text("PhotoDlg.XRay", language), this), "CB_XRay");
  for (QWidget* w : {static_cast<QWidget*>(side1_), static_cast<QWidget*>(side2_), static_cast<QWidget*>(silkscreen_),
                     static_cast<QWidget*>(xray_)})
    layout->addWidget(w);
  // `clicked` fires only for user action, not for setChecked, so filling the controls from code
  // emits nothing.
  for (QRadioButton* r : {side1_, side2_}) connect(r, &QRadioButton::clicked, this, &TRealAnsichtDlg::optionsChanged);
  for (QCheckBox* c : {silkscreen_, xray_}) connect(c, &QCheckBox::clicked, this, &TRealAnsichtDlg::optionsChanged);
}

PhotoViewOptions TRealAnsichtDlg::Options() const {
  // Side is 2 when side 2 is checked, otherwise 1.
  return {side2_->isChecked() ? 2 : 1, xray_->isChecked(), silkscreen_->isChecked()};
}

void TRealAnsichtDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show and hide events come from the window system, for example when the window is
  // minimised or restored. Only those from show() and hide() switch the view.
  if (!e->spontaneous()) emit shownChanged(true);
}

void TRealAnsichtDlg::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (!e->spontaneous()) emit shownChanged(false);
}

void TRealAnsichtDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    // F1 is used up here and never reaches QDialog.
    emit helpRequested(19300);
    return;
  }
  QDialog::keyPressEvent(e);  // Escape rejects, which closes
}

// The base reject hides the window first, so shownChanged(false) arrives before closedByUser.
void TRealAnsichtDlg::reject() {
  QDialog::reject();
  emit closedByUser();
}

}  // namespace tf::app
