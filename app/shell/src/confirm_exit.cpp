/*
 * Decides whether a requested close goes through and hands the screen back to the window of a
 * calling program. Confirm_Exit may ask the user, saves a ticked "don't ask again", and then
 * either lets the close run, cancels it, or turns it into a minimize with the calling window
 * raised. Return_To_Calling_Program does the raising alone. Both read the window handle from
 * app_core, where 0 means that there is no calling program. A handle is looked up among this
 * program's own top-level widgets first, then on the X server where that is built in.
 */
#include "app_shell/confirm_exit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#ifdef VELDARO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "app_core/command_state.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_script/pane_control.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_shell {

namespace {

constexpr int32_t kHelp_Confirm_Exit = 4600;
constexpr int32_t kPreference_Confirm_Exit = 107;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// internalWinId is 0 for a widget that has no native window yet, and unlike winId it does not
// create one, so the search leaves the widgets as they were.
QWidget* own_window(int64_t handle) {
  if (handle == 0 || !QApplication::instance()) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->internalWinId() && int64_t(top->internalWinId()) == handle) return top;
  return nullptr;
}

#ifdef VELDARO_HAVE_XCB
// The X server's connection of this program; nullptr on other window systems.
xcb_connection_t* x_connection() {
  // The interface is null when Qt runs on another platform such as Wayland, even in a build with
  // xcb.
  auto* application = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return application ? application->connection() : nullptr;
}

bool x_window_exists(xcb_connection_t* connection, int64_t handle) {
  // X window ids have 32 bits. Without this range check the cast below would cut a larger handle
  // down, so that 0x100000005 would be looked up as window 5.
  if (handle <= 0 || handle > int64_t(UINT32_MAX)) return false;
  xcb_generic_error_t* error = nullptr;
  // Waits for the server's answer. A window that is gone gives a null reply and an error; both
  // blocks belong to the caller, and free accepts whichever one is null.
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, xcb_window_t(handle)), &error);
  std::free(error);
  const bool found = reply != nullptr;
  std::free(reply);
  return found;
}

// Raises the window and asks the window manager to activate it (_NET_ACTIVE_WINDOW from a
// pager-like source, which window managers honour for windows of other programs).
void x_bring_forward(xcb_connection_t* connection, int64_t handle) {
  const xcb_window_t window = xcb_window_t(handle);
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  static const char kActive[] = "_NET_ACTIVE_WINDOW";
  // The length leaves out the closing zero: sizeof gives 19, and 18 characters are sent.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kActive - 1, kActive), nullptr);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (atom && screen) {
    // The braces zero the whole event, so the data words not set below go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message goes to the root window with these two masks because the window manager listens
    // there; event.window tells it which window is meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  }
  std::free(atom);
  // Requests wait in xcb's output buffer, so without the flush the event could stay unsent after
  // the return.
  xcb_flush(connection);
}
#endif

}  // namespace

bool Window_Exists(int64_t handle) {
  if (handle == 0) return false;
  if (own_window(handle)) return true;
#ifdef VELDARO_HAVE_XCB
  if (xcb_connection_t* connection = x_connection()) return x_window_exists(connection, handle);
#endif
  return false;
}

// True means that the window was found and asked to come forward, not that the window system has
// put it in front.
bool Bring_Window_Forward(int64_t handle) {
  if (QWidget* top = own_window(handle)) {
    top->raise();
    top->activateWindow();
    // A window system that does not let a program take the front marks the window instead.
    if (QApplication::activeWindow() != top) QApplication::alert(top);
    return true;
  }
#ifdef VELDARO_HAVE_XCB
  if (xcb_connection_t* connection = x_connection(); connection && x_window_exists(connection, handle)) {
    x_bring_forward(connection, handle);
    return true;
  }
#endif
  return false;
}

// True means Yes or not asked, which is not the same as ending the program: a central close with a
// living calling window also returns true, but sets Close_Action to minimize. A null control is
// allowed; the decision then shows in the result alone.
bool Confirm_Exit(app_script::TVLDR_Control* control, bool asking, bool central) {
  bool yes = true;
  app_core::TPreferences& preferences = app_core::Preferences();
  if (asking && preferences.Confirm_Exit) {
    bool ticked = false;
    try {
      // When the box throws, this assignment never happens and yes keeps its starting value of
      // true.
      yes = app_core::Message_Box_Ex(foundation::Msg_Exit_Veldaro_For_Windows_302(), foundation::Msg_Are_You_Sure_75(),
                                     kHelp_Confirm_Exit, foundation::Msg_Dont_Ask_This_Question_Again_271(), true,
                                     ticked) == app_core::RESULT_YES;
    } catch (const app_core::EMessage_Box_Missing&) {
      // Nothing can ask (a program part without its dialogs): the close goes ahead.
      Log("Global command 167: no message box to ask with, the answer is Yes");
    }
    // The tick counts with either answer: ticked together with No saves the preference and still
    // keeps the program open.
    if (ticked) {
      preferences.Confirm_Exit = false;
      preferences.Save_Preference(kPreference_Confirm_Exit);
      Log("Global command 167: \"Confirm exit\" turned off and saved");
    }
  }
  if (!yes) {
    if (control) control->Close_Action = app_script::caNone;
    Log("Global command 167: No, the program stays");
    return false;
  }
  const int64_t callback = app_core::Callback_Window();
  if (central && callback != 0) {
    // Tested before Close_Action is touched; otherwise the program would minimize in favour of a
    // window that is gone. Clearing the handle makes later closes ordinary ones.
    if (!Window_Exists(callback)) {
      app_core::Set_Callback_Window(0);
      Log("Global command 167: Yes; the calling program's window " + std::to_string(callback) +
          " no longer exists and is forgotten");
      return true;
    }
    if (control) control->Close_Action = app_script::caMinimize;
    Bring_Window_Forward(callback);
    Log("Global command 167: Yes; the program stays, the calling program's window " + std::to_string(callback) +
        " brought to the front");
    return true;
  }
  Log("Global command 167: Yes");
  return true;
}

bool Return_To_Calling_Program() {
  const int64_t callback = app_core::Callback_Window();
  if (callback == 0) {
    Log("Global command 259: no calling program");
    return false;
  }
  // A window that is not found keeps its stored handle here; only Confirm_Exit clears it.
  const bool found = Bring_Window_Forward(callback);
  Log("Global command 259: the calling program's window " + std::to_string(callback) +
      (found ? " brought to the front" : " not found"));
  return found;
}

}  // namespace app_shell
