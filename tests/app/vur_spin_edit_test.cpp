/*
 * Exercises the spin edit through its text field, its setters and its wheel handlers, counting the
 * signals it sends with QSignalSpy. Every test starts from the fixture's limits of 0.05 to 99.99,
 * with step 0.01 and two decimals, so each expected text and clamp follows from those numbers. The
 * wheel tests call WheelPress, then WheelMove, then WheelRelease, in the order a real press, drag
 * and release would come.
 */
#include <QLineEdit>
#include <QSignalSpy>

#include "app/app_fixture.h"
#include "app/vur_spin_edit.h"

namespace tf::app::test {
namespace {

class SpinEdit : public ::testing::Test {
 protected:
  // The widget is a member, so the application must exist before the fixture is constructed.
  SpinEdit() : app_(EnsureApp()) {}
  void SetUp() override {
    e.SetMin(0.05);
    e.SetMax(99.99);
    e.SetStep(0.01);
    e.SetNachkommaStellen(2);
  }
  // Members are built in declaration order, so app_ must stay above e for the application to exist
  // when the widget is constructed.
  QApplication* app_;
  TVurSpinEdit e;
};

// Value() reads the field: "1,5" gives 1.5, and the test expects the text to become "1.5" with the
// cursor still at 2. Entering 250 clamps to the maximum 99.99, and unreadable text gives the
// minimum 0.05.
TEST_F(SpinEdit, ReadingTakesACommaAndLimitsTheValue) {
  e.Edit()->setText("1,5");
  e.Edit()->setCursorPosition(2);
  EXPECT_DOUBLE_EQ(e.Value(), 1.5);
  EXPECT_EQ(e.Text(), "1.5");
  EXPECT_EQ(e.Edit()->cursorPosition(), 2);
  e.Edit()->setText("250");
  EXPECT_DOUBLE_EQ(e.Value(), 99.99);
  e.Edit()->setText("junk");
  EXPECT_DOUBLE_EQ(e.Value(), 0.05);
}

// 0.80001 shows as "0.80" at two decimals, and the test expects it, like 0.8 itself, to fire no
// OnEditChange; 0.81 fires exactly one.
TEST_F(SpinEdit, SettingAnEqualValueFiresNoChange) {
  e.SetValue(0.8);
  EXPECT_EQ(e.Text(), "0.80");
  QSignalSpy changes(&e, &TVurSpinEdit::OnEditChange);
  e.SetValue(0.8);
  e.SetValue(0.80001);
  EXPECT_EQ(changes.count(), 0);
  e.SetValue(0.81);
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(SpinEdit, MilModeShowsMilsWithWholeMilLimitsAndKeepsTheLength) {
  e.SetValue(1.0);
  e.SetMil(true);
  EXPECT_EQ(e.Text(), "39.4");  // one decimal in mil
  EXPECT_NEAR(e.Value(), 39.4 / 39.37, 1e-9);
  EXPECT_DOUBLE_EQ(e.Min(), 2.0);     // round(0.05 x 39.37 x 10) div 10
  EXPECT_DOUBLE_EQ(e.Max(), 3936.0);  // round(99.99 x 39.37 x 10) div 10
  EXPECT_DOUBLE_EQ(e.Step(), 0.1);
  e.SetMil(false);
  EXPECT_DOUBLE_EQ(e.Min(), 0.05);
  EXPECT_DOUBLE_EQ(e.Step(), 0.01);
  EXPECT_EQ(e.NachkommaStellen(), 2);
  EXPECT_EQ(e.Text(), "1.00");
}

TEST_F(SpinEdit, WheelClickStepsAndCtrlSnapsToFiveSteps) {
  e.SetValue(1.0);
  QSignalSpy backups(&e, &TVurSpinEdit::OnBackup);
  QSignalSpy downs(&e, &TVurSpinEdit::OnRadMouseDown);
  QSignalSpy ups(&e, &TVurSpinEdit::OnRadMouseUp);
  e.WheelPress(Qt::LeftButton, {5, 10}, false);
  e.WheelRelease(Qt::LeftButton, false);
  EXPECT_EQ(e.Text(), "1.01");
  EXPECT_EQ(backups.count(), 1);
  EXPECT_EQ(downs.count(), 1);
  EXPECT_EQ(ups.count(), 1);
  e.WheelPress(Qt::RightButton, {5, 10}, false);
  e.WheelRelease(Qt::RightButton, false);
  EXPECT_EQ(e.Text(), "1.00");
  EXPECT_EQ(downs.count(), 1) << "a right press only focuses the field";
  e.SetValue(1.02);
  e.WheelPress(Qt::LeftButton, {5, 10}, true);
  e.WheelRelease(Qt::LeftButton, true);
  EXPECT_EQ(e.Text(), "1.05");  // 1.07 snapped to a multiple of 0.05
}

TEST_F(SpinEdit, WheelDragAcceleratesAndBacksUpOnce) {
  e.SetValue(1.0);
  QSignalSpy backups(&e, &TVurSpinEdit::OnBackup);
  e.WheelPress(Qt::LeftButton, {5, 100}, false);
  e.WheelMove({5, 95}, false);  // less than 8 pixels: nothing
  EXPECT_EQ(e.Text(), "1.00");
  e.WheelMove({5, 92}, false);  // 8 up: one step
  EXPECT_EQ(e.Text(), "1.01");
  e.WheelMove({5, 68}, false);  // 24 up: e = 3, accelerated to 9 steps
  EXPECT_EQ(e.Text(), "1.10");
  e.WheelMove({5, 84}, false);  // 16 down: e = -2 -> -4 steps
  EXPECT_EQ(e.Text(), "1.06");
  e.WheelRelease(Qt::LeftButton, false);
  EXPECT_EQ(e.Text(), "1.06") << "a drag is not also a click";
  EXPECT_EQ(backups.count(), 1);
  e.SetValue(99.95);
  e.WheelPress(Qt::LeftButton, {5, 100}, false);
  e.WheelMove({5, 76}, false);  // 9 steps would pass the maximum
  e.WheelRelease(Qt::LeftButton, false);
  // 99.95 plus nine steps of 0.01 is 100.04, which is clamped to the maximum 99.99.
  EXPECT_EQ(e.Text(), "99.99");
}

}  // namespace
}  // namespace tf::app::test
