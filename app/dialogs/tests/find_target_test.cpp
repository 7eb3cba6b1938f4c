// The pane the find command (181) searches, found from the pane the program's commands apply to,
// and the find refused with its reason (never dropped without a word) when there is none.
#include <gtest/gtest.h>

#include <string>

#include "app_dialogs/search_commands.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_shell/pane_parts.h"
#include "offscreen_application.h"

namespace {

using app_script::TVLDR_Control;

// A pane of a class of its own; not searched when asked.
TVLDR_Control* pane(QWidget* owner, int32_t work, bool searched = true) {
  TVLDR_Control* made = TVLDR_Control::Create_For_Work(owner, false, false, work);
  made->Ensure_Script_Class();
  made->Script_Class()->No_Search = !searched;
  return made;
}

// The program's pane parts, registered for the test's panes.
class Find_Target : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::Offscreen_Application();
    app_shell::Start_Pane_Parts();
  }
  void TearDown() override { app_shell::Finish_Pane_Parts(); }
};

TEST_F(Find_Target, TheFindGoesToThePaneThatShowsAWorkOrSaysWhyNot) {
  // A window like the multipane Bible window: a root pane that is not searched, holding a Bible
  // pane with an editor part without a work inside it.
  TVLDR_Control window;
  window.Ensure_Script_Class();
  window.Script_Class()->No_Search = true;
  TVLDR_Control* bible = pane(&window, 3);
  TVLDR_Control* part = pane(bible, -1);
  // A pane on its own that shows no work: searched all the same (the dialog offers every work).
  TVLDR_Control bare;
  bare.Ensure_Script_Class();

  struct {
    const char* name;
    QWidget* current;
    TVLDR_Control* target;
    const char* why;
  } cases[] = {
      {"a Bible pane", bible, bible, ""},
      {"a part without a work climbs to its pane", part, bible, ""},
      {"a pane without a work and nothing above it", &bare, &bare, ""},
      {"no current pane", nullptr, nullptr, "no pane is current"},
      {"a pane whose class is not searched", &window, nullptr, "the current pane is not searched: "},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(app_dialogs::Find_Target_Pane(c.current, why), c.target) << c.name;
    EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << c.name << ": " << why;
    if (!c.target) {
      EXPECT_FALSE(why.empty()) << c.name;
    }
  }
}

}  // namespace
