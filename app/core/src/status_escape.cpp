// Esc during the start: the key presses that wait while the start runs are taken out of the
// event stream, and an Esc among them hides the status window.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "app_core/status_window.h"
#include "foundation/startup.h"

namespace app_core {

namespace {

// Swallows every key press (and the shortcut check that goes before it) while the poll runs;
// notes whether Esc was among them.
class Tkey_press_taker final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) return true;
    if (event->type() != QEvent::KeyPress) return false;
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escape = true;
    return true;
  }
  bool escape = false;
};

}  // namespace

void Poll_Status_Escape() {
  TStatus_Window_Face* window = Status_Window();
  if (!foundation::Not_Silent || window == nullptr || QCoreApplication::instance() == nullptr) return;
  Tkey_press_taker taker;
  QCoreApplication::instance()->installEventFilter(&taker);
  // Bus calls are not answered here: the program is not yet ready for them.
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  QCoreApplication::instance()->removeEventFilter(&taker);
  if (taker.escape && Status_Window() == window) window->Hide_Window();
}

}  // namespace app_core
