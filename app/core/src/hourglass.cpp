#include "app_core/hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "app_core/main_window.h"

namespace app_core {

namespace {
bool shown = false;
}  // namespace

void Show_Hourglass_Cursor() {
  if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
  QWidget* window = Main_Window();
  if (!window) return;
  window->setCursor(Qt::WaitCursor);
  shown = true;
  // The cursor changes at once, not when the mouse next moves.
  QGuiApplication::sync();
}

bool Hourglass_Shown() { return shown; }

void Restore_Normal_Cursor() {
  if (!shown) return;
  shown = false;
  if (QWidget* window = Main_Window()) window->unsetCursor();
}

}  // namespace app_core
