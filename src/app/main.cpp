// The editor: one main window that owns the project for the whole run.
#include <QApplication>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include "app/tform1.h"
#include "app/ui_text.h"
#include "util/job_limit.h"

namespace {

// The last net under every event handler: a job that runs out of memory or meets an internal limit
// shows a message and the window goes on.
class TraceforgeApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      const tf::Message failure = tf::CurrentJobFailure();
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
      tf::app::ShowMessage(activeWindow(), QMessageBox::Warning, "Traceforge", tf::app::T(failure));
      return false;
    }
  }
};

// Tool-tips show after one second.
class TraceforgeStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 1000;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TraceforgeApplication app(argc, argv);
  QApplication::setApplicationName("Traceforge");
  QApplication::setStyle(new TraceforgeStyle);

  tf::app::TForm1::StartOptions options;
  QString screenshot;
  QStringList args = QApplication::arguments().mid(1);
  // --screenshot FILE grabs the window once it is up and quits (documentation and checks).
  const int at = int(args.indexOf("--screenshot"));
  if (at >= 0 && at + 1 < args.size()) {
    screenshot = args[at + 1];
    args.remove(at, 2);
    options.splash = false;
  }
  options.params = args;
  tf::app::TForm1 window(options);
  if (window.Settings().window.WindowMax && screenshot.isEmpty())
    window.showMaximized();
  else
    window.show();
  if (!screenshot.isEmpty()) {
    if (QScreen* s = window.screen()) window.setGeometry(s->availableGeometry());
    QTimer::singleShot(1500, &window, [&window, screenshot] {
      window.grab().save(screenshot);
      QApplication::exit(0);
    });
  }
  return app.exec();
}
