/*
 * Builds a modal progress window with five step rows, a bar and an Abort button, which a long
 * computation then drives. The computation calls Progress repeatedly with the current stage and
 * fraction. A change of stage goes through ShowStage, which marks earlier steps done, bolds the
 * current one and empties the bar. Progress also blinks the running bullet and pumps the event
 * loop, which is the only way an Abort click reaches aborted_, so the computation must keep
 * calling Progress and checking Aborted.
 */
#include "app/dialogs/milling_progress.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "util/messages.h"

namespace tf::app {

namespace {

// The bar counts in thousandths, so a fraction of 0.5 becomes 500.
constexpr int kBarRange = 1000;
constexpr int kBlinkMs = 500;
const QString kActive = QString(QChar(0x25B6));  // the running step
const QString kDone = QString(QChar(0x2714));
const QString kWaiting = QString(QChar(0x25CB));

}  // namespace

TF_VAnzeige::TF_VAnzeige(int language, QWidget* parent) : QDialog(parent) {
  setObjectName("TF_VAnzeige");
  setWindowTitle(QString::fromStdString(Tr("VAnzeige.Caption", language)));
  setWindowModality(Qt::ApplicationModal);  // only Abort takes input while it runs
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 5; ++i) {
    bullets_[size_t(i)] = new QLabel(kWaiting, this);
    bullets_[size_t(i)]->setFixedWidth(20);
    captions_[size_t(i)] = new QLabel(QString::fromStdString(Tr("Milling.Step" + std::to_string(i + 1), language)), this);
    captions_[size_t(i)]->setObjectName(QString("L_Schritt%1").arg(i + 1));
    grid->addWidget(bullets_[size_t(i)], i, 0);
    grid->addWidget(captions_[size_t(i)], i, 1);
  }
  bar_ = new QProgressBar(this);
  bar_->setObjectName("ProgressBar1");
  bar_->setRange(0, kBarRange);
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(260);
  grid->addWidget(bar_, 5, 0, 1, 2);
  auto* abort = new QPushButton(QString::fromStdString(Tr("VAnzeige.Abort", language)), this);
  abort->setObjectName("B_Abbrechen");
  grid->addWidget(abort, 6, 1, Qt::AlignRight);
  // Abort only sets the flag; the work stops only when the computation reads Aborted().
  connect(abort, &QPushButton::clicked, this, [this] { aborted_ = true; });
  sinceBlink_.start();
}

void TF_VAnzeige::ShowStage(int stage) {
  for (int i = 0; i < 5; ++i) {
    QFont f = captions_[size_t(i)]->font();
    f.setBold(i == stage);
    captions_[size_t(i)]->setFont(f);
    // Example: stage 2 gives done marks on rows 0 and 1, the active mark on row 2 and waiting
    // marks on rows 3 and 4.
    bullets_[size_t(i)]->setText(i < stage ? kDone : i == stage ? kActive : kWaiting);
  }
  stage_ = stage;
  bar_->setValue(0);
}

void TF_VAnzeige::Progress(int stage, double fraction) {
  if (stage != stage_) ShowStage(stage);
  // Repaint only for a visible step forward, and blink the running bullet at most twice a second.
  const int value = int(fraction * kBarRange);
  // The bar moves only when the new value exceeds the shown one by more than 10 of 1000. From 0, a
  // value of 10 is not drawn but 11 is. A lower value never moves the bar back, except through
  // ShowStage's reset to 0.
  if (value > bar_->value() + kBarRange / 100) bar_->setValue(value);
  if (sinceBlink_.elapsed() >= kBlinkMs) {
    blink_ = !blink_;
    // Indexes bullets_ with stage, so stage must be 0..4. The bullet alternates between empty and
    // the active mark, and the next ShowStage overwrites it.
    bullets_[size_t(stage)]->setText(blink_ ? QString() : kActive);
    sinceBlink_.restart();
  }
  QApplication::processEvents();  // repaints, and lets the Abort button be pressed
}

}  // namespace tf::app
