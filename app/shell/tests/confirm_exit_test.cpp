// The close question of the main window (global command 167) and the way back to the calling
// program (259): what is asked, what the answer and the check box do to the asking control's
// close action and to "Confirm exit", and what becomes of the callback window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "empty_option_store.h"
#include "app_core/command_state.h"
#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "app_script/pane_control.h"
#include "app_shell/confirm_exit.h"
#include "app_shell/pane_parts.h"

#include "offscreen_application.h"
namespace {

QApplication& App() { return shell_test::Offscreen_Application(); }

// The boxes asked, "caption|text|help|check|buttons", answered with the set answer and tick.
class Tanswering_box final : public app_core::TMessage_Box_Face {
 public:
  Tanswering_box() : before_(app_core::Set_Message_Box_Face(this)) {}
  ~Tanswering_box() { app_core::Set_Message_Box_Face(before_); }
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string& check_text, bool yes_no, int32_t, bool& ticked, int32_t) override {
    asked.push_back(caption + "|" + text + "|" + std::to_string(help_context) + "|" + check_text + "|" +
                    (yes_no ? "Yes/No" : "OK"));
    ticked = tick;
    return answer;
  }
  int32_t answer = app_core::RESULT_YES;
  bool tick = false;
  std::vector<std::string> asked;

 private:
  app_core::TMessage_Box_Face* before_;
};

using Tsaved_options = command_frame_test::TBoolean_Recording_Option_Store;

// A handle that belongs to no window of this program (nor, offscreen, to any other).
constexpr int64_t kGone_Window = 0x7ffffff0;

enum class Tcallback { None, Own, Gone };

const char* const kQuestion = "Exit Veldaro for Windows|Are you sure?|4600|Don't ask this question again|Yes/No";

// Every way through the question: asked only for a visible main window with "Confirm exit" on;
// No keeps the program (close action 0), a ticked box turns "Confirm exit" off and saves it
// whatever the answer; Yes leaves the close to go on, except that the central control with a
// calling program's window that still exists gets close action 3 (the program stays, the caller
// comes to the front) and one that is gone is forgotten.
TEST(ConfirmExit, TheAnswerAndTheBoxDecideTheCloseActionAndTheStoredChoice) {
  App();
  app_shell::Start_Pane_Parts();
  Tanswering_box box;
  Tsaved_options store;
  app_core::TPreferences& preferences = app_core::Preferences();
  const bool kept = preferences.Confirm_Exit;
  QWidget caller;
  caller.winId();
  const int64_t own = int64_t(caller.internalWinId());
  ASSERT_NE(own, 0);
  struct Case {
    const char* name;
    bool confirm, asking, central;
    Tcallback callback;
    int32_t answer;
    bool tick;
    bool asked, yes;
    app_script::TClose_Action action;
    bool confirm_after;
    bool callback_kept;
  };
  const Case cases[] = {
      {"Yes ends the program", true, true, true, Tcallback::None, app_core::RESULT_YES, false, true, true,
       app_script::caFree, true, true},
      {"No keeps it", true, true, true, Tcallback::None, app_core::RESULT_NO, false, true, false, app_script::caNone,
       true, true},
      {"No with the box ticked", true, true, true, Tcallback::None, app_core::RESULT_NO, true, true, false,
       app_script::caNone, false, true},
      {"Yes with the box ticked", true, true, true, Tcallback::None, app_core::RESULT_YES, true, true, true,
       app_script::caFree, false, true},
      {"Confirm exit off asks nothing", false, true, true, Tcallback::None, app_core::RESULT_NO, false, false, true,
       app_script::caFree, false, true},
      {"a hidden main window asks nothing", true, false, true, Tcallback::None, app_core::RESULT_NO, false, false,
       true, app_script::caFree, true, true},
      {"the caller's window is there", true, true, true, Tcallback::Own, app_core::RESULT_YES, false, true, true,
       app_script::caMinimize, true, true},
      {"the caller's window is gone", true, true, true, Tcallback::Gone, app_core::RESULT_YES, false, true, true,
       app_script::caFree, true, false},
      {"No with a caller's window", true, true, true, Tcallback::Own, app_core::RESULT_NO, false, true, false,
       app_script::caNone, true, true},
      {"another control than the central one", true, true, false, Tcallback::Own, app_core::RESULT_YES, false, true,
       true, app_script::caFree, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preferences.Confirm_Exit = c.confirm;
    box.answer = c.answer;
    box.tick = c.tick;
    box.asked.clear();
    store.written.clear();
    const int64_t handle = c.callback == Tcallback::Own ? own : c.callback == Tcallback::Gone ? kGone_Window : 0;
    app_core::Set_Callback_Window(handle);
    auto control = std::make_unique<app_script::TVLDR_Control>(nullptr);
    control->Close_Action = app_script::caFree;
    EXPECT_EQ(app_shell::Confirm_Exit(control.get(), c.asking, c.central), c.yes);
    EXPECT_EQ(box.asked, c.asked ? std::vector<std::string>{kQuestion} : std::vector<std::string>{});
    EXPECT_EQ(control->Close_Action, c.action);
    EXPECT_EQ(preferences.Confirm_Exit, c.confirm_after);
    EXPECT_EQ(store.written, c.tick ? std::vector<std::string>{"Confirm exit=0"} : std::vector<std::string>{});
    EXPECT_EQ(app_core::Callback_Window(), c.callback_kept ? handle : 0);
  }
  app_core::Set_Callback_Window(0);
  preferences.Confirm_Exit = kept;
  app_shell::Finish_Pane_Parts();
}

// Going back to the calling program finds its window among this program's own (and, on X11,
// among the X server's); a handle of no window, and no handle, bring nothing forward.
TEST(ConfirmExit, TheCallingProgramsWindowIsFoundAndBroughtForward) {
  App();
  QWidget caller;
  caller.winId();
  const int64_t own = int64_t(caller.internalWinId());
  struct Case {
    int64_t handle;
    bool exists;
  };
  for (const Case& c : {Case{own, true}, Case{kGone_Window, false}, Case{0, false}}) {
    SCOPED_TRACE(c.handle);
    EXPECT_EQ(app_shell::Window_Exists(c.handle), c.exists);
    EXPECT_EQ(app_shell::Bring_Window_Forward(c.handle), c.exists);
    app_core::Set_Callback_Window(c.handle);
    EXPECT_EQ(app_shell::Return_To_Calling_Program(), c.exists);
    // Going back never forgets the caller's window.
    EXPECT_EQ(app_core::Callback_Window(), c.handle);
  }
  app_core::Set_Callback_Window(0);
}

}  // namespace
