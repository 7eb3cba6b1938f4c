/*
 * Runs a mode in which the next mouse press picks a control for help instead of working it.
 * Set_Help_Mode(true) stores the target window in one shared THelp_Pointer, installs that object
 * as an application-wide event filter and grabs the mouse. The filter turns the press into a help
 * context, found by walking up the control's parents, and then asks for the mode to end. A sticky
 * flag turns that request into a fresh grab, so it has to be cleared before the mode can really
 * end. Two script commands drive all this between Start_Help_Pointer_Mode and
 * Finish_Help_Pointer_Mode.
 */
#include "app_shell/help_pointer_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>

#include "app_core/button_commands.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/program_controls.h"
#include "app_script/global_commands.h"
#include "app_shell/global_actions.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {

constexpr int32_t kScript_Help_State = 204, kScript_Sticky_Help_State = 205;

void Log(const std::string& text) {
  foundation::Log_Message("Help pointer: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// Watches the program's mouse and keys while the mode is on.
class THelp_Pointer final : public QObject {
 public:
  QPointer<QWidget> window;
  bool on = false;
  bool sticky = false;

  void take_mouse() {
    if (!window) return;
    window->setCursor(Qt::WhatsThisCursor);
    window->grabMouse(Qt::WhatsThisCursor);
  }
  void release_mouse() {
    if (!window) return;
    window->releaseMouse();
    window->unsetCursor();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!on) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      // Sticky is cleared first, because Set_Help_Mode(false) merely takes the mouse again while
      // both flags are set.
      sticky = false;
      Set_Help_Mode(false);
      return true;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    // With the mouse taken every click reaches the window: the control is the one under the pointer.
    QWidget* control = widget;
    if (widget == window) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (QWidget* child = window->childAt(at)) control = child;
    }
    const int32_t context = Help_Context_Under(control);
    Log("clicked " + control->objectName().toStdString() + ", help context " + std::to_string(context));
    Set_Help_Mode(false);
    if (context != 0) app_core::Show_Help_Context(context, false);
    // The press is consumed even for context 0, so the clicked control does not act on it.
    return true;
  }
};

THelp_Pointer& pointer() {
  static THelp_Pointer* held = new THelp_Pointer();
  return *held;
}

}  // namespace

int32_t Help_Context_Under(QWidget* control) {
  // The nearest control with a nonzero context wins. The window itself is still asked before the
  // walk stops there, and 0 means that nothing was found.
  for (QWidget* at = control; at != nullptr; at = at->parentWidget()) {
    if (const int32_t context = Control_Help_Context(at)) return context;
    if (at == pointer().window) break;
  }
  return 0;
}

void Set_Help_Mode(bool on, QWidget* window) {
  THelp_Pointer& mode = pointer();
  if (!on && mode.sticky && mode.on) {
    mode.take_mouse();
    return;
  }
  if (on) {
    QWidget* target = window ? window : app_core::Main_Window();
    if (target == nullptr) return;
    if (mode.on && mode.window != target) mode.release_mouse();
    mode.window = target;
    // Installed just on the change from off to on. A repeated call with the mode already on can
    // still move the grab to another window.
    if (!mode.on) qApp->installEventFilter(&mode);
    mode.on = true;
    mode.take_mouse();
    Log("on");
    return;
  }
  if (!mode.on) return;
  mode.on = false;
  qApp->removeEventFilter(&mode);
  mode.release_mouse();
  Log("off");
}

bool Help_Mode() { return pointer().on; }

void Set_Sticky_Help(bool down) { pointer().sticky = down; }

bool Sticky_Help() { return pointer().sticky; }

void Start_Help_Pointer_Mode() {
  app_script::Set_Global_Command_Handler(kScript_Help_State,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Set_Help_Mode(true); });
  app_script::Set_Global_Command_Handler(kScript_Sticky_Help_State, [](app_script::TScript_Control*, app_script::TScript_Cell&) {
    const app_core::TProgram_Speed_Button* button = app_core::As_Speed_Button(app_core::Invoking_Control());
    // A speed button bound to this command has already changed its own state, so that state is
    // followed. From elsewhere, such as a menu, the flag is toggled.
    const bool down = button && button->Command.Number == kScript_Sticky_Help_State ? button->Down() : !Sticky_Help();
    Set_Sticky_Help(down);
    Set_Help_Mode(down);
  });
}

void Finish_Help_Pointer_Mode() {
  app_script::Set_Global_Command_Handler(kScript_Help_State, nullptr);
  app_script::Set_Global_Command_Handler(kScript_Sticky_Help_State, nullptr);
  Set_Sticky_Help(false);
  Set_Help_Mode(false);
}

}  // namespace app_shell
