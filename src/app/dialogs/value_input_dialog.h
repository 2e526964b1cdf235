#pragma once
// The value input dialog: one line of text, a number within a range (or any text for a name).
#include <QDialog>
#include <optional>

#include "edit/value_input.h"

class QLineEdit;

namespace tf::app {

class TWertEingabeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TWertEingabeDlg(QWidget* parent = nullptr);
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  void SetText(const QString& text);
  void SetValue(double v);  // general number format
  void SetRange(ValueRange r) { range_ = r; }
  QString Text() const;
  double Value() const { return value_; }
  QLineEdit* Edit() const { return edit_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QLineEdit* edit_;
  ValueRange range_;
  double value_ = 0;
};

// A number from the user in `range`, starting from `initial`; none on Cancel.
std::optional<double> AskValue(QWidget* parent, const QString& caption, double initial, ValueRange range);
// A text from the user (the range takes any text); none on Cancel.
std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& initial);

}  // namespace tf::app
