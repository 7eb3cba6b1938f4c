#include "app_core/main_window.h"

#include <QPointer>
#include <QWidget>

namespace app_core {

namespace {

// Forgotten by itself when the window is destroyed.
QPointer<QWidget>& main_window() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

void Set_Main_Window(QWidget* window) { main_window() = window; }

QWidget* Main_Window() { return main_window().data(); }

bool Main_Window_Hidden() {
  QWidget* window = Main_Window();
  return !window || !window->isVisible();
}

}  // namespace app_core
