/*
 * Builds a length field from a line edit, a label that acts as a drag wheel and a unit label. The
 * field's text is the only stored value: Value parses it, limits it and converts mil back to
 * millimetres, while SetValue converts and formats. An event filter on both children sends focus
 * changes to the backup and normalizing logic and sends mouse events on the wheel to WheelPress,
 * WheelMove and WheelRelease. OnBackup fires once before the first change of each typing or wheel
 * action. SetMil swaps the limits, step and decimals for mil ones and keeps the millimetre set in
 * saved_ to restore later.
 */
#include "app/vur_spin_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

#include "app/icons.h"

namespace tf::app {

namespace {

// Mils per millimetre.
constexpr double kMil = 39.37;
// Rounds to four decimals, e.g. 0.123456 becomes 0.1235, so tiny conversion errors do not show up
// in the text.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

}  // namespace

TVurSpinEdit::TVurSpinEdit(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Edit");
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit_->setFrame(false);
  QFont f("Tahoma");
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(12);
  edit_->setFont(f);
  edit_->setMinimumWidth(30);
  wheel_ = new QLabel(this);
  wheel_->setObjectName("Rad");
  wheel_->setPixmap(MakeIcon("wheel").pixmap(12, 20));
  wheel_->setFixedSize(12, 20);
  // Lets move events arrive without a button held; WheelMove ignores them unless a drag is on.
  wheel_->setMouseTracking(true);
  unit_ = new QLabel("mm", this);
  unit_->setObjectName("Einheit");
  unit_->setVisible(false);
  layout->addWidget(edit_, 1);
  layout->addWidget(wheel_);
  layout->addWidget(unit_);
  edit_->installEventFilter(this);
  wheel_->installEventFilter(this);
  // textEdited fires only for typing, not for setText, so setting the value in code never uses up
  // the pending backup.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    if (backupPending_) {
      backupPending_ = false;
      emit OnBackup();
    }
  });
  connect(edit_, &QLineEdit::textChanged, this, [this] { emit OnEditChange(); });
  UpdateColours();
  // With the default one decimal the field starts as "0.0".
  SetValue(0);
}

void TVurSpinEdit::SetNachkommaStellen(int d) {
  decimals_ = std::max(0, d);
  // In mil mode saved_ keeps its earlier count, so the new one lasts only until mil is turned off.
  if (!mil_) saved_.decimals = decimals_;
}

void TVurSpinEdit::SetMitEinheit(bool on) {
  withUnit_ = on;
  unit_->setVisible(on);
}

void TVurSpinEdit::SetEditTextColor(QColor c) {
  textColour_ = c;
  UpdateColours();
}

void TVurSpinEdit::SetEditBKColor(QColor c) {
  backColour_ = c;
  UpdateColours();
}

void TVurSpinEdit::SetWheelHint(const QString& hint) { wheel_->setToolTip(hint); }

void TVurSpinEdit::UpdateColours() {
  QPalette pal = edit_->palette();
  // Disabled, the field turns gray with silver text.
  pal.setColor(QPalette::Active, QPalette::Base, backColour_);
  pal.setColor(QPalette::Inactive, QPalette::Base, backColour_);
  pal.setColor(QPalette::Active, QPalette::Text, textColour_);
  pal.setColor(QPalette::Inactive, QPalette::Text, textColour_);
  pal.setColor(QPalette::Disabled, QPalette::Base, QColor(128, 128, 128));
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(192, 192, 192));
  edit_->setPalette(pal);
  // Without automatic fill the Base colour would not be painted.
  edit_->setAutoFillBackground(true);
}

void TVurSpinEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) UpdateColours();
  QFrame::changeEvent(event);
}

// A comma counts as the decimal point, text that does not parse reads as min_, and the result is
// clamped. Example: "1,5" gives 1.5, and "abc" with min 0 gives 0.
double TVurSpinEdit::Shown() const {
  QString t = edit_->text();
  t.replace(',', '.');
  bool ok = false;
  double v = t.trimmed().toDouble(&ok);
  if (!ok) v = min_;
  return std::clamp(v, min_, max_);
}

double TVurSpinEdit::Value() {
  // setText would move the caret to the end, so its position is restored; this rewrite also fires
  // textChanged and OnEditChange.
  if (edit_->text().contains(',')) {
    int caret = edit_->cursorPosition();
    QString t = edit_->text();
    t.replace(',', '.');
    edit_->setText(t);
    edit_->setCursorPosition(caret);
  }
  double v = Shown();
  // Example: the field shows 39.4 in mil mode, which returns about 1.0008 mm.
  return mil_ ? v / kMil : v;
}

void TVurSpinEdit::ShowNumber(double shown) {
  // Rounded, clamped, then formatted to decimals_. Example: 12.3456 with one decimal shows "12.3".
  // Unchanged text is not set again, so no change signal fires.
  shown = std::clamp(Round4(shown), min_, max_);
  const QString text = QString::number(shown, 'f', decimals_);
  if (text != edit_->text()) edit_->setText(text);
}

// Example: 1 mm in mil mode becomes 39.37, shown as "39.4".
void TVurSpinEdit::SetValue(double mm) { ShowNumber(mil_ ? Round4(mm * kMil) : mm); }

QString TVurSpinEdit::Text() const { return edit_->text(); }
void TVurSpinEdit::SetText(const QString& text) {
  if (text != edit_->text()) edit_->setText(text);
}

void TVurSpinEdit::SetMil(bool on) {
  if (on == mil_) return;
  // Read before the limits and mil_ change, because Value converts according to the current mode.
  const double mm = Value();
  if (on) {
    saved_ = {min_, max_, step_, decimals_};
    decimals_ = 1;
    step_ = 0.1;
    // Millimetre limits are converted, rounded to 0.1 mil, then truncated to whole mils. Example:
    // max 99.9 gives 3933.063, then 3933.1, then 3933.
    min_ = std::trunc(std::round(saved_.min * kMil * 10.0) / 10.0);
    max_ = std::trunc(std::round(saved_.max * kMil * 10.0) / 10.0);
  } else {
    min_ = saved_.min;
    max_ = saved_.max;
    step_ = saved_.step;
    decimals_ = saved_.decimals;
  }
  mil_ = on;
  unit_->setText(on ? "mil" : "mm");
  // Shows the same length in the new unit, clamped to the new limits.
  SetValue(mm);
}

void TVurSpinEdit::StepBy(double steps, double snapStep) {
  // A positive snapStep replaces step_, and the result is rounded to a multiple of it. Example:
  // shown 1.23, one step, snap 0.5 gives 1.73, then round(3.46) = 3, so 1.5.
  double v = Shown() + steps * (snapStep > 0 ? snapStep : step_);
  if (snapStep > 0) v = std::round(v / snapStep) * snapStep;
  ShowNumber(v);
}

void TVurSpinEdit::WheelPress(Qt::MouseButton button, QPoint pos, bool) {
  // Focus comes first, so any button on the wheel focuses the field and arms the typing backup.
  edit_->setFocus();
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  dragging_ = true;
  dragChanged_ = false;
  dragRef_ = pos;
  if (button == Qt::LeftButton) emit OnRadMouseDown();
}

void TVurSpinEdit::WheelMove(QPoint pos, bool ctrl) {
  if (!dragging_) return;
  const int dy = dragRef_.y() - pos.y();  // upward is positive
  if (std::abs(dy) < 8) return;
  // Integer division makes each 8 pixels one step, and the reference moves only after a step, so
  // slow drags add up. Example: dy 20 gives 2, which the next line turns into 4; dy -20 gives -4.
  double e = double(dy / 8);
  if (std::abs(e) > 1) e *= std::abs(e);  // fast moves accelerate
  dragRef_ = pos;
  // One backup for each drag, before its first change.
  if (!dragChanged_) {
    dragChanged_ = true;
    emit OnBackup();
  }
  // With Ctrl and at least one decimal the value snaps to ten steps, e.g. 1.0 for step 0.1.
  if (ctrl && decimals_ >= 1)
    StepBy(e, 10 * step_);
  else
    StepBy(e, 0);
}

void TVurSpinEdit::WheelRelease(Qt::MouseButton button, bool ctrl) {
  if (!dragging_) return;
  dragging_ = false;
  // A release with no step taken during the drag counts as a click.
  if (!dragChanged_) {
    // A click: one step up with the left button, down with the right one.
    emit OnBackup();
    // Any button other than the left one steps down.
    const double dir = button == Qt::LeftButton ? 1.0 : -1.0;
    // With Ctrl a click snaps to five steps, e.g. 0.5 for step 0.1.
    if (ctrl && decimals_ >= 1)
      StepBy(dir, 5 * step_);
    else
      StepBy(dir, 0);
  }
  // Pairs with the left-button-only OnRadMouseDown in WheelPress.
  if (button == Qt::LeftButton) emit OnRadMouseUp();
}

bool TVurSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    switch (event->type()) {
      case QEvent::FocusIn:
        backupPending_ = true;
        emit OnEditEnter();
        // Deferred to the event loop so the selection is made after the line edit has finished
        // handling the event that gave it focus.
        QTimer::singleShot(0, edit_, &QLineEdit::selectAll);
        break;
      case QEvent::FocusOut:
        backupPending_ = false;
        // Rewrites the typed text in normal form: the comma is replaced, the value clamped and the
        // decimals fixed. Example: "1,23456" with one decimal becomes "1.2".
        SetValue(Value());
        emit OnEditExit();
        break;
      case QEvent::MouseButtonRelease:
        edit_->selectAll();
        break;
      default:
        break;
    }
  } else if (watched == wheel_ && isEnabled()) {
    auto* me = dynamic_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Press, move and release are consumed here so the label does not handle them itself.
        WheelPress(me->button(), me->position().toPoint(), me->modifiers() & Qt::ControlModifier);
        return true;
      case QEvent::MouseMove:
        WheelMove(me->position().toPoint(), me->modifiers() & Qt::ControlModifier);
        return true;
      case QEvent::MouseButtonRelease:
        WheelRelease(me->button(), me->modifiers() & Qt::ControlModifier);
        return true;
      case QEvent::Enter:
        // Hover swaps in the highlighted wheel image, and Leave restores the plain one.
        wheel_->setPixmap(MakeIcon("wheel_hot").pixmap(12, 20));
        break;
      case QEvent::Leave:
        wheel_->setPixmap(MakeIcon("wheel").pixmap(12, 20));
        break;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tf::app
