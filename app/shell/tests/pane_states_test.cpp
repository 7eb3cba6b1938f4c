// A pane's command states: kept in its tools list, written to the shared menus while the pane
// is the focused one and all again when it is activated; a disabled built-in command is refused
// by the pane; the background jobs restart only when the current context changed.
#include <memory>

#include "app_core/command_state.h"
#include "app_core/menu_factories.h"
#include "app_shell/command_frame.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;

class States : public pane_test::Panes {
 protected:
  States() {
    auto own = std::make_unique<TScript_Class>();
    own->Name = "State Pane";
    own->Base_Code = 5000;
    Register_Class(std::move(own));
  }
  // A menu item of the shared menus bound to the global id (-1, number); the frame's window owns
  // it.
  app_core::TProgram_Menu_Item* item(int32_t number) {
    return app_core::Create_Menu_Item("Item", "", 0, {-1, number}, true, true);
  }
  app_shell::TCommand_Frame frame;
};

// A state set on a pane that is not focused changes only its tools list; when the pane is
// activated the menus take it. The focused pane writes at once. (Command 170 is one that
// activation itself leaves alone.)
TEST_F(States, AStateReachesTheMenusOnActivation) {
  app_core::TProgram_Menu_Item* edit = item(170);
  TVLDR_Control focused, other;
  focused.Set_Script_Name("State Pane");
  other.Set_Script_Name("State Pane");
  focused.Send_Focus();
  other.Enable_Command(Make_Script_Id(-1, 170), false);
  other.Check_Command(Make_Script_Id(-1, 170), true);
  EXPECT_TRUE(edit->Is_Enabled());
  EXPECT_FALSE(other.Is_Command_Enabled(170));
  EXPECT_TRUE(other.Is_Command_Checked(170));

  focused.Enable_Command(Make_Script_Id(-1, 170), true);
  EXPECT_TRUE(edit->Is_Enabled());
  focused.Send_Defocus();
  other.Send_Focus();
  EXPECT_FALSE(edit->Is_Enabled());
  EXPECT_TRUE(edit->Action()->isChecked());
  EXPECT_TRUE(other.Applied());
  other.Send_Defocus();
  focused.Send_Focus();
  EXPECT_TRUE(edit->Is_Enabled());
  EXPECT_FALSE(edit->Action()->isChecked());
}

// The template's own commands (slots 500 to 999) are written on every activation, as enabled
// and unchecked when the pane never set them.
TEST_F(States, TheTemplatesOwnCommandsAreAppliedOnEveryActivation) {
  app_core::TProgram_Menu_Item* own = item(5200);
  app_core::TProgram_Menu_Item* kept = item(5300);
  TVLDR_Control pane;
  pane.Set_Script_Name("State Pane");
  pane.Enable_Command(Make_Script_Id(-1, 5300), false);
  for (int round = 0; round < 2; ++round) {
    app_core::Set_Command_Enabled({-1, 5200}, false);
    app_core::Set_Command_Enabled({-1, 5300}, true);
    pane.Send_Focus();
    EXPECT_TRUE(own->Is_Enabled()) << round;
    EXPECT_FALSE(kept->Is_Enabled()) << round;
    pane.Send_Defocus();
  }
}

// Disabling Script_Copy makes the pane refuse it while it stays disabled; the indirect form runs
// all the same.
TEST_F(States, ADisabledBuiltInCommandIsRefused) {
  Trecording_pane pane(heard);
  pane.Set_Script_Name("State Pane");
  const struct {
    bool enabled;
    int32_t code;
    bool reaches;
  } cases[] = {{true, 54, true}, {false, 54, false}, {false, -54, true}, {false, 5054, false}, {true, 54, true}};
  for (const auto& k : cases) {
    pane.Enable_Command(Make_Script_Id(-1, 54), k.enabled);
    heard.clear();
    pane.Send_Command(k.code);
    EXPECT_EQ(!heard.empty(), k.reaches) << k.code << (k.enabled ? " enabled" : " disabled");
  }
}

// Activating a pane again without a change of work, key, kind or sub-reference leaves the
// background jobs running; a new key restarts them.
TEST_F(States, ReactivationWithoutAChangeKeepsTheJobs) {
  TVLDR_Control pane;
  pane.Set_Script_Name("State Pane");
  pane.Stored_Key = 3;
  pane.Send_Focus();
  pane.Send_Defocus();
  pane.Send_Focus();
  EXPECT_EQ(builders.heard, (std::vector<std::string>{"release jobs", "start jobs"}));
  EXPECT_EQ(pane.Activation_Count, 1);
  pane.Stored_Key = 4;
  pane.Send_Defocus();
  pane.Send_Focus();
  EXPECT_EQ(builders.heard, (std::vector<std::string>{"release jobs", "start jobs", "release jobs", "start jobs"}));
  EXPECT_EQ(Current_Context().Key, 4);
  EXPECT_EQ(Current_Context().Pane, &pane);
}

}  // namespace
