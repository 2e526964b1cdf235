#pragma once
// The router's tool window: track width and clearance of the next route and the router's status.
#include <QDialog>

class QLabel;

namespace tf::app {

class TVurSpinEdit;

class TAutoRouter : public QDialog {
  Q_OBJECT
 public:
  explicit TAutoRouter(QWidget* parent = nullptr);
  int32_t WidthUnits();      // board units
  int32_t ClearanceUnits();
  void SetMil(bool mil);
  // Every status text is shown after one blank.
  void SetStatus(const QString& text);
  QString Status() const;

 signals:
  void closedByUser();  // the window was closed: the edit tool takes over
  void helpRequested(int context);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;  // Escape and the close box

 private:
  TVurSpinEdit* width_;
  TVurSpinEdit* clearance_;
  QLabel* info_;
};

}  // namespace tf::app
