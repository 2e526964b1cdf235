#include "cli/gui_session.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>

namespace tf::cli {

void EnsureGuiSession() {
  if (QGuiApplication::instance()) return;
  // Drawing never needs a screen; offscreen works with and without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Batch jobs often run without a session; Qt would warn on stderr and use the same folder.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string dir = "/tmp/runtime-" + std::to_string(getuid());
    struct stat st{};
    if ((mkdir(dir.c_str(), 0700) == 0 || (stat(dir.c_str(), &st) == 0 && st.st_uid == getuid())))
      qputenv("XDG_RUNTIME_DIR", dir.c_str());
  }
  static int argc = 1;
  static char name[] = "traceforge-cli";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: destroying it among the static destructors is unsafe.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace tf::cli
