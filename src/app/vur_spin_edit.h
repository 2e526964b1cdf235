#pragma once
// The length field used for every length of the program: a right-aligned text field, a wheel to
// click or drag, and an optional unit label. Values are millimetres; in mil mode the field shows
// value x 39.37.
#include <QColor>
#include <QFrame>
#include <QPoint>

class QLabel;
class QLineEdit;

namespace tf::app {

class TVurSpinEdit : public QFrame {
  Q_OBJECT
  Q_PROPERTY(double Min READ Min WRITE SetMin)
  Q_PROPERTY(double Max READ Max WRITE SetMax)
  Q_PROPERTY(double Step READ Step WRITE SetStep)
  Q_PROPERTY(double Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int NachkommaStellen READ NachkommaStellen WRITE SetNachkommaStellen)
  Q_PROPERTY(bool MIL READ Mil WRITE SetMil)
  Q_PROPERTY(bool MitEinheit READ MitEinheit WRITE SetMitEinheit)

 public:
  explicit TVurSpinEdit(QWidget* parent = nullptr);

  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  int NachkommaStellen() const { return decimals_; }
  bool Mil() const { return mil_; }
  bool MitEinheit() const { return withUnit_; }
  void SetMin(double v) { min_ = v; }
  void SetMax(double v) { max_ = v; }
  void SetStep(double v) { step_ = v; }
  void SetNachkommaStellen(int d);
  void SetMitEinheit(bool on);
  void SetMil(bool on);
  void SetEditTextColor(QColor c);
  void SetEditBKColor(QColor c);
  void SetWheelHint(const QString& hint);

  // Reading replaces a comma by a point in the field (the caret stays) and limits the number.
  double Value();
  // Shows x (mm); the text is replaced only when it differs, so no change fires otherwise.
  void SetValue(double mm);
  QString Text() const;
  void SetText(const QString& text);
  QLineEdit* Edit() const { return edit_; }

  // Mouse on the wheel, for the owner and for tests: button press, move and release at a
  // position in the wheel's own pixels.
  void WheelPress(Qt::MouseButton button, QPoint pos, bool ctrl);
  void WheelMove(QPoint pos, bool ctrl);
  void WheelRelease(Qt::MouseButton button, bool ctrl);

 signals:
  void OnEditChange();
  void OnEditEnter();
  void OnEditExit();
  void OnBackup();  // once before the first change of an editing action
  void OnRadMouseDown();
  void OnRadMouseUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  double Shown() const;  // the number in the field, limited, in the shown unit
  void ShowNumber(double shown);
  void StepBy(double steps, double snapStep);
  void UpdateColours();

  QLineEdit* edit_ = nullptr;
  QLabel* wheel_ = nullptr;
  QLabel* unit_ = nullptr;
  double min_ = 0, max_ = 99.9, step_ = 0.1;
  int decimals_ = 1;
  bool mil_ = false, withUnit_ = false;
  struct MmLimits {
    double min, max, step;
    int decimals;
  } saved_{0, 99.9, 0.1, 1};
  QColor textColour_{Qt::yellow}, backColour_{Qt::black};
  bool backupPending_ = false;  // the field has the focus and no change fired the backup yet
  bool dragging_ = false, dragChanged_ = false;
  QPoint dragRef_;
};

}  // namespace tf::app
