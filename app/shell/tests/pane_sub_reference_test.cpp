// The template's sub-reference box shared by its panes, and the steps to the next and previous
// key and sub-reference through the pane's own commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/script_class.h"
#include "app_shell/selection_box.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using namespace foundation;

enum : int32_t { kSet_Reference = 23, kSet_SubReference = 24, kFocus = 8 };

// A pane that records the commands reaching its handler and refuses changes when told to.
class Tstep_pane final : public TVLDR_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    heard.push_back(code);
    if (code == Script_Change_Reference && refuse) Change_Action = caNone;
    TVLDR_Control::Handle_Command(code, cell);
  }
  bool Heard(int32_t code) const { return std::find(heard.begin(), heard.end(), code) != heard.end(); }
  std::vector<int32_t> heard;
  bool refuse = false;
};

class PaneSubReference : public pane_test::Panes {
 protected:
  PaneSubReference() { Create_Dispatcher(); }
  ~PaneSubReference() override { Free_Dispatcher(); }

  // A template with a selection-box key box and sub-reference box, given to the panes.
  void Give_Template(std::initializer_list<TVLDR_Control*> panes) {
    auto made = std::make_unique<TScript_Class>();
    made->Name = "Sub Reference Pane";
    made->Base_Code = 40 * CODES_PER_CATEGORY;
    made->Data_Kind = DK_Encyclopedia;
    made->Key_Box = &keys;
    made->Has_Key_Box = true;
    made->Sub_Reference_Box = &subs;
    made->Has_Sub_Reference_Box = true;
    ASSERT_GE(Register_Class(std::move(made)), 0);
    for (TVLDR_Control* pane : panes) pane->Set_Script_Name("Sub Reference Pane");
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  app_shell::TVLDR_Selection_Box keys{nullptr};
  app_shell::TVLDR_Selection_Box subs{nullptr};
};

// Two panes of one template share its sub-reference box: each shows its own table and entry when
// active, and a text given to a pane while the other has the box is the pane's on its turn.
TEST_F(PaneSubReference, TheSharedBoxShowsTheActivePanesEntryAndKeepsTheOthersText) {
  Tstep_pane first, second;
  Give_Template({&first, &second});
  first.Sub_Reference_Table = {"Introduction", "Outline", "Notes"};
  first.Sub_Reference_Index = 2;
  second.Sub_Reference_Table = {"Map", "Photos"};
  second.Sub_Reference_Index = 0;
  first.Activate();
  EXPECT_EQ(subs.Box_Text(), "Notes");
  EXPECT_EQ(subs.Item_Count(), 3);
  EXPECT_TRUE(subs.Previous_Controls_Enabled());
  EXPECT_FALSE(subs.Next_Controls_Enabled());
  first.Deactivate();
  second.Activate();
  EXPECT_EQ(subs.Box_Text(), "Map");
  EXPECT_EQ(subs.Item_Count(), 2);
  EXPECT_FALSE(subs.Previous_Controls_Enabled());
  // Given to the first pane while the second has the box: the box stays the second's.
  first.Set_SubReference_Text("Outline");
  EXPECT_EQ(subs.Box_Text(), "Map");
  EXPECT_EQ(first.Get_SubReference_Text(), "Outline");
  second.Deactivate();
  first.Activate();
  EXPECT_EQ(subs.Box_Text(), "Outline");
  EXPECT_EQ(first.Sub_Reference_Index, 1);
  // A focused pane shows a new text at once.
  first.Set_SubReference_Text("Introduction");
  EXPECT_EQ(subs.Box_Text(), "Introduction");
  EXPECT_EQ(first.Sub_Reference_Index, 0);
  // The box's change reaches the pane it serves, which takes the entry and sends itself
  // Script_Set_SubReference; a refusal puts the box back.
  first.heard.clear();
  subs.Set_Item_Index(2);
  ASSERT_TRUE(subs.On_Change);
  subs.On_Change();
  EXPECT_EQ(first.Sub_Reference_Index, 2);
  EXPECT_TRUE(first.Heard(kSet_SubReference));
  first.refuse = true;
  subs.Set_Item_Index(1);
  subs.On_Change();
  EXPECT_EQ(first.Sub_Reference_Index, 2);
  EXPECT_EQ(subs.Box_Text(), "Notes");
  first.Deactivate();
  EXPECT_FALSE(subs.On_Change);
}

// The next and previous sub-reference commands step within the table and stop at its ends; a
// refused change stays; a pane without a sub-reference box reports the command.
TEST_F(PaneSubReference, SubReferenceStepsStayWithinTheTable) {
  Tstep_pane pane;
  Give_Template({&pane});
  pane.Sub_Reference_Table = {"A", "B", "C"};
  pane.Sub_Reference_Index = 0;
  pane.Activate();
  struct Tcase {
    int32_t command;
    bool refuse;
    int32_t index;
    bool moved;
  };
  const std::vector<Tcase> cases = {
      {29, false, 1, true}, {29, false, 2, true}, {29, false, 2, false}, {30, true, 2, false},
      {30, false, 1, true}, {30, false, 0, true}, {30, false, 0, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " to " + std::to_string(c.index));
    pane.refuse = c.refuse;
    pane.heard.clear();
    // A disabled built-in command is not carried out: the steps are enabled for the test.
    pane.Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, c.command), true);
    pane.Send_Command(c.command);
    EXPECT_EQ(pane.Sub_Reference_Index, c.index);
    EXPECT_EQ(subs.Box_Text(), pane.Sub_Reference_Table[size_t(c.index)]);
    EXPECT_EQ(pane.Heard(kSet_SubReference), c.moved);
  }
  pane.refuse = false;
  pane.Deactivate();

  Tstep_pane plain;
  EXPECT_FALSE(plain.Step_SubReference(true));
  EXPECT_TRUE(Logged("Executing Next_SubReference with no reference list"));
  EXPECT_FALSE(plain.Step_SubReference(false));
  EXPECT_TRUE(Logged("Executing Previous_SubReference with no reference list"));
}

// Next and previous reference move a selection-box key box one entry within the key table and
// send Script_Set_Reference and Script_Focus; a pane without key box and popup owner does nothing.
TEST_F(PaneSubReference, KeyStepsMoveTheKeyBoxWithinTheKeyTable) {
  Tstep_pane pane;
  Give_Template({&pane});
  pane.Set_Key_Source({"FAITH", "GRACE", "HOPE"});
  pane.Activate();
  EXPECT_EQ(keys.Box_Text(), "FAITH");
  struct Tcase {
    bool forward;
    int32_t index;
  };
  for (const Tcase& c : {Tcase{true, 1}, Tcase{true, 2}, Tcase{true, 2}, Tcase{false, 1}, Tcase{false, 0},
                         Tcase{false, 0}}) {
    SCOPED_TRACE(c.index);
    pane.heard.clear();
    EXPECT_TRUE(pane.Step_Reference(c.forward));
    EXPECT_EQ(pane.Key_Index, c.index);
    EXPECT_EQ(keys.Box_Text(), pane.Key_Table[size_t(c.index)]);
    EXPECT_EQ(keys.Previous_Controls_Enabled(), c.index > 0);
    EXPECT_EQ(keys.Next_Controls_Enabled(), c.index < 2);
    EXPECT_TRUE(pane.Heard(kSet_Reference));
  }
  // An empty key table leaves the box empty and is logged.
  pane.Set_Key_Source({});
  EXPECT_TRUE(Logged("Empty topic set"));
  pane.Deactivate();

  Tstep_pane plain;
  EXPECT_FALSE(plain.Step_Reference(true));
  EXPECT_FALSE(plain.Heard(kSet_Reference));
}

}  // namespace
