#pragma once
// The one application object of a test binary whose test files each need one: made on first use
// (on Qt's offscreen platform unless another is set), and the existing one handed back after that.
#include <QApplication>

namespace shell_test {

inline QApplication& Offscreen_Application() {
  static int argc = 1;
  static char name[] = "app_shell_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  return *qApp;
}

}  // namespace shell_test
