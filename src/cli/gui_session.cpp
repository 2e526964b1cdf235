#include "cli/gui_session.h"

#include <QGuiApplication>

namespace tf::cli {

void EnsureGuiSession() {
  if (QGuiApplication::instance()) return;
  // Drawing never needs a screen; offscreen works with and without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "traceforge-cli";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: destroying it among the static destructors is unsafe.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace tf::cli
