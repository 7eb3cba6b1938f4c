#include "platform/ui/windows.h"

#include <QEvent>
#include <QGuiApplication>
#include <map>
#include <mutex>
#include <string>
#include <QPalette>
#include <QWindow>

#include "platform/message_pump.h"

namespace platform::ui {

namespace {

// The palette entry of each system colour index (0 to 24).
constexpr QPalette::ColorRole kSystemRoles[] = {
    QPalette::Window,      // scroll bar
    QPalette::Window,      // desktop background
    QPalette::Highlight,   // active caption
    QPalette::Button,      // inactive caption
    QPalette::Window,      // menu
    QPalette::Base,        // window
    QPalette::Shadow,      // window frame
    QPalette::WindowText,  // menu text
    QPalette::Text,        // window text
    QPalette::HighlightedText,  // caption text
    QPalette::Window,      // active border
    QPalette::Window,      // inactive border
    QPalette::Mid,         // application work space
    QPalette::Highlight,   // highlight
    QPalette::HighlightedText,  // highlighted text
    QPalette::Button,      // button face
    QPalette::Mid,         // button shadow
    QPalette::PlaceholderText,  // gray text
    QPalette::ButtonText,  // button text
    QPalette::WindowText,  // inactive caption text
    QPalette::Light,       // button highlight
    QPalette::Shadow,      // dark 3-D shadow
    QPalette::Midlight,    // 3-D light
    QPalette::ToolTipText, // info text
    QPalette::ToolTipBase, // info background
};

}  // namespace

QColor to_qcolor(uint32_t colour) {
  if (colour & 0x80000000u) {
    const uint32_t index = colour & 0xFF;
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    if (index < std::size(kSystemRoles)) return palette.color(kSystemRoles[index]);
    return QColor(Qt::black);
  }
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

uint32_t colour_value(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return uint32_t(rgb.red()) | uint32_t(rgb.green()) << 8 | uint32_t(rgb.blue()) << 16;
}

void restore_window(QWindow* window) {
  if (!window) return;
  if (window->windowStates() & Qt::WindowMinimized)
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
  if (!window->isVisible()) window->show();
}

void bring_to_front(QWindow* window) {
  if (!window) return;
  window->raise();
  window->requestActivate();
}

uint32_t register_window_message(const char* name) {
  if (!name) return 0;
  static std::mutex lock;
  static auto& known = *new std::map<std::string, uint32_t>;
  std::lock_guard<std::mutex> hold(lock);
  auto found = known.find(name);
  if (found != known.end()) return found->second;
  const int id = QEvent::registerEventType();
  if (id < 0) return 0;
  known.emplace(name, uint32_t(id));
  return uint32_t(id);
}

void install_message_pump() {
  set_message_pump_handler([] {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  });
}

}  // namespace platform::ui
