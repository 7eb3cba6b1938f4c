#pragma once
// Leaving the program and going back to the program that started it:
//
//   167  the close question of the main window. The main window's central control runs it when it
//        is asked to close (its Close_Window command is bound to 167); the control's close action
//        after it says whether the main window may close.
//   259  back to the calling program: its window (the callback window given with /CALLBACK) is
//        brought to the front, and the main window does not take the focus back meanwhile.
//
// A callback window may belong to another program: on X11 it is looked up and raised on the X
// server; on other window systems only this program's own windows can be found.
#include <cstdint>

namespace app_script {
class TVLDR_Control;
}

namespace app_shell {

// Whether a window of that handle exists: one of this program's top-level windows, or (on X11)
// any window of the X server. 0 never exists.
bool Window_Exists(int64_t handle);
// Brings the window of that handle to the front and asks for it to be activated; false when no
// such window was found.
bool Bring_Window_Forward(int64_t handle);

// 167 for the control that asked (the central control of a visible main window when `asking`):
//   1. the answer is Yes; while `asking` and "Confirm exit" is on, message 75 "Are you sure?" is
//      asked (caption message 302, help context 4600, Yes and No, the check box message 271
//      "Don't ask this question again"); a ticked box turns "Confirm exit" off and saves it;
//   2. Yes with `central` and a callback window: a window that no longer exists is forgotten;
//      one that exists gets the close action 3 (the main window stays; the caller is brought to
//      the front). No: the close action 0 (the main window stays).
// The answer: true for Yes.
bool Confirm_Exit(app_script::TVLDR_Control* control, bool asking, bool central);

// 259: brings the callback window to the front; false (and nothing changes) without one, or when
// it is not found.
bool Return_To_Calling_Program();

}  // namespace app_shell
