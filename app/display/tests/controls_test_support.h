#pragma once
// What the small controls' tests share: one application on the offscreen platform with one
// screen of 1024 by 768 pixels, the engine's own code in this process (for the engine-backed
// string table), pictures saved in build/tests/controls_output, and a counter of warning beeps.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <clocale>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_display/system_metrics.h"
#include "engine_api/creator.h"

namespace controls_test {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "app_display_controls_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    // The screen's description is a file of this process's own: test processes run side by side,
    // and one that rewrites a shared file while another reads it breaks the other's start.
    QString config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      config = QDir::tempPath() + "/veldaro_controls_screen_" +
               QString::number(QCoreApplication::applicationPid()) + ".json";
      QFile file(config);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1024, "height": 768,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
      }
      qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    }
    // Made once and never destroyed: Qt's own statics are gone by the time static objects end.
    auto* made = new QApplication(argc, argv);
    if (!config.isEmpty()) QFile::remove(config);
    return made;
  }();
  std::setlocale(LC_NUMERIC, "C");
  app_core::Use_Engine(creator());
  return *application;
}

inline void Save(QWidget& widget, const QString& name) {
  QDir().mkpath(CONTROLS_OUTPUT_DIR);
  widget.grab().save(QString(CONTROLS_OUTPUT_DIR) + "/" + name);
}

// Counts warning beeps while it lives.
class Beep_Counter {
 public:
  Beep_Counter() {
    display::Set_Beep_Hook([this] { ++count_; });
  }
  ~Beep_Counter() { display::Set_Beep_Hook({}); }
  Beep_Counter(const Beep_Counter&) = delete;
  Beep_Counter& operator=(const Beep_Counter&) = delete;
  int count() const { return count_; }
  void reset() { count_ = 0; }

 private:
  int count_ = 0;
};

}  // namespace controls_test
