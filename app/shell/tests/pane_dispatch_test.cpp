// Panes that follow each other through the dispatcher: which dispatch moves a pane by kind and
// work, a linked pane that refuses a change, links that loop, child panes, the position record,
// and the template's shared key box kept for the pane that does not have it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/script_class.h"
#include "app_shell/reference_edit_box.h"
#include "app_shell/selection_box.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using namespace foundation;

// A pane that refuses every change of reference when told to, and counts the dispatches that
// reach its handler and the times it is asked to agree to a change.
class Tlinked_pane final : public TVLDR_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == Script_Dispatcher) ++dispatches;
    if (code == Script_Change_Reference) {
      ++questions;
      if (refuse) Change_Action = caNone;
    }
    TVLDR_Control::Handle_Command(code, cell);
  }
  bool refuse = false;
  int32_t dispatches = 0;
  int32_t questions = 0;
};

class PaneDispatch : public pane_test::Panes {
 protected:
  PaneDispatch() {
    Create_Dispatcher();
    // Catalogue entries without a work behind them, so that a dispatch may name work 5.
    for (int32_t i = 0; i < 6; ++i) app_core::Reference_Work_List().Add(new app_core::TReference_Work_Info(-1));
  }
  ~PaneDispatch() override {
    Free_Dispatcher();
    app_core::Reference_Work_List().Clear();
  }

  // A template of that kind (its work offers nothing: the catalogue is empty), given to the pane.
  void Give_Template(TVLDR_Control& pane, uint8_t kind, QWidget* key_box = nullptr) {
    const std::string name = "Test Pane " + std::to_string(++templates_);
    auto made = std::make_unique<TScript_Class>();
    made->Name = name;
    made->Base_Code = (20 + templates_) * CODES_PER_CATEGORY;
    made->Data_Kind = kind;
    made->Key_Box = key_box;
    made->Has_Key_Box = key_box != nullptr;
    ASSERT_GE(Register_Class(std::move(made)), 0);
    pane.Set_Script_Name(name);
  }
  static TDispatch Move(QWidget* source, int32_t work, uint8_t kind, uint32_t key) {
    TDispatch dispatch;
    Make_Dispatch(source, work, kind, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {}, "", 0, key);
    return dispatch;
  }
  int32_t templates_ = 0;
};

TEST_F(PaneDispatch, APaneFollowsDispatchesOfItsKindAndACommentaryPaneThoseOfTheCommentaryKinds) {
  struct Tcase {
    const char* what;
    uint8_t pane_kind;
    bool own_work_only;
    int32_t work;
    uint8_t kind;
    uint32_t key;
    bool follows;
  };
  const std::vector<Tcase> cases = {
      {"commentary pane, book commentary", DK_Commentary, false, -2, DK_Commentary_Book, 40, true},
      {"commentary pane, chapter commentary", DK_Commentary, false, -2, DK_Commentary_Chapter, 41, true},
      {"commentary pane, verse commentary", DK_Commentary, false, -2, DK_Commentary_Verse, 42, true},
      {"commentary pane, commentary", DK_Commentary, false, -2, DK_Commentary, 43, true},
      {"commentary pane, a Bible verse", DK_Commentary, false, -2, DK_Bible, 44, false},
      {"commentary pane, a topic", DK_Commentary, false, -2, DK_Encyclopedia, 45, false},
      {"verse commentary pane, book commentary", DK_Commentary_Verse, false, -2, DK_Commentary_Book, 46, false},
      {"encyclopedia pane, a topic", DK_Encyclopedia, false, -2, DK_Encyclopedia, 47, true},
      {"no key: the pane's key is none too", DK_Encyclopedia, false, -2, DK_Encyclopedia, 0xFFFFFFFFu, true},
      {"another work, the pane keeps to its own", DK_Encyclopedia, true, 5, DK_Encyclopedia, 48, false},
      {"the sender's work, the pane keeps to its own", DK_Encyclopedia, true, -2, DK_Encyclopedia, 49, true},
      {"another work, the pane does not keep to its own", DK_Encyclopedia, false, 5, DK_Encyclopedia, 50, true},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control sender;
    Tlinked_pane pane;
    Give_Template(pane, c.pane_kind);
    pane.Own_Work_Only = c.own_work_only;
    pane.Stored_Key = 7;
    Dispatcher().Add_Link(&sender, &pane, 0);
    sender.Forward_Dispatch(Move(&sender, c.work, c.kind, c.key));
    EXPECT_EQ(pane.dispatches, 1);
    EXPECT_EQ(pane.Key_Value(), c.follows ? int32_t(c.key) : 7);
    Dispatcher().Clear();
  }
}

TEST_F(PaneDispatch, ALinkedPaneThatRefusesStopsTheChangeAndNeitherMoves) {
  Tlinked_pane bible, commentary;
  Give_Template(bible, DK_Bible);
  bible.Stored_Key = 100;
  commentary.Stored_Key = 200;
  Dispatcher().Add_Link(&bible, &commentary, 0);
  Dispatcher().Add_Link(&commentary, &bible, 0);
  // The commentary pane has no template: every key would move it, so it is asked.
  EXPECT_TRUE(bible.Query_Change(false));
  EXPECT_EQ(bible.questions, 1);
  EXPECT_EQ(commentary.questions, 1);
  commentary.refuse = true;
  EXPECT_FALSE(bible.Query_Change(false));
  EXPECT_EQ(bible.Change_Action, caNone);
  EXPECT_EQ(bible.Stored_Key, 100);
  EXPECT_EQ(commentary.Stored_Key, 200);
  EXPECT_EQ(commentary.dispatches, 0);
  // A pane the question would not move is not asked to agree: a topic pane refusing everything
  // does not hold up a Bible pane.
  Tlinked_pane topics;
  Give_Template(topics, DK_Encyclopedia);
  topics.refuse = true;
  Dispatcher().Clear();
  Dispatcher().Add_Link(&bible, &topics, 0);
  EXPECT_TRUE(bible.Query_Change(false));
  EXPECT_EQ(topics.questions, 0);
}

TEST_F(PaneDispatch, LinksThatLoopVisitEachPaneOnce) {
  Tlinked_pane first, second, third;
  for (Tlinked_pane* pane : {&first, &second, &third}) Give_Template(*pane, DK_Encyclopedia);
  // Both ways between every two panes, and a ring.
  for (Tlinked_pane* from : {&first, &second, &third})
    for (Tlinked_pane* to : {&first, &second, &third})
      if (from != to) Dispatcher().Add_Link(from, to, 0);
  first.Forward_Dispatch(Move(&first, -2, DK_Encyclopedia, 12));
  EXPECT_EQ(first.dispatches, 0);
  EXPECT_EQ(second.dispatches, 1);
  EXPECT_EQ(third.dispatches, 1);
  EXPECT_EQ(second.Key_Value(), 12);
  EXPECT_EQ(third.Key_Value(), 12);
}

TEST_F(PaneDispatch, ChildPanesOtherThanTheSenderHearTheDispatch) {
  auto* parent = new TVLDR_Control();
  std::unique_ptr<TVLDR_Control> owner(parent);
  auto* left = new Tlinked_pane();
  auto* right = new Tlinked_pane();
  left->setParent(parent);
  right->setParent(parent);
  for (Tlinked_pane* pane : {left, right}) Give_Template(*pane, DK_Encyclopedia);
  ASSERT_EQ(parent->Child_Pane_Count(), 2);
  parent->Forward_Dispatch(Move(left, -2, DK_Encyclopedia, 33));
  EXPECT_EQ(left->dispatches, 0);
  EXPECT_EQ(right->dispatches, 1);
  EXPECT_EQ(right->Key_Value(), 33);
}

TEST_F(PaneDispatch, APaneWithoutContentStandsAtItsWorkInThePositionRecord) {
  TVLDR_Control pane;
  TPane_Position position;
  position.Place.Reserved[0] = 0xABCD;
  position.Target.Work = 9;
  pane.Get_Position(position);
  EXPECT_EQ(position.Place.Work, -1);
  EXPECT_EQ(position.Place.Kind, 0);
  EXPECT_EQ(position.Place.Key, 0);
  EXPECT_EQ(position.Place.Reserved[0], 0xABCDu);
  EXPECT_EQ(position.Target.Work, -1);
  EXPECT_EQ(position.Target.Key, -1);
  EXPECT_EQ(position.Context.Work, -1);
  EXPECT_EQ(position.Context.Zero, 0);
}

// Two panes of one template share its reference edit: each keeps what it showed while the other
// has the box, and a key stored while a pane does not have it shows when it does.
TEST_F(PaneDispatch, TheSharedKeyBoxServesTheActivePaneAndTheOtherKeepsItsText) {
  app_shell::TVLDR_Reference_Edit_Box edit(nullptr);
  TVLDR_Control first, second;
  Give_Template(first, DK_Encyclopedia, &edit);
  second.Set_Script_Name(first.Script_Name());
  first.Reference_Text = "GRACE";
  first.Stored_Key = 3;
  second.Reference_Text = "FAITH";
  second.Stored_Key = 8;
  first.Activate();
  EXPECT_EQ(edit.Box_Text(), "GRACE");
  EXPECT_EQ(edit.Box_Key(), 3);
  first.Deactivate();
  second.Activate();
  EXPECT_EQ(edit.Box_Text(), "FAITH");
  // Given to the first pane while the second has the box: kept for the first.
  first.Set_Reference_Text("HOPE");
  first.Store_Key_Value(5);
  EXPECT_EQ(edit.Box_Text(), "FAITH");
  EXPECT_EQ(edit.Box_Key(), 8);
  second.Deactivate();
  first.Activate();
  EXPECT_EQ(edit.Box_Text(), "HOPE");
  EXPECT_EQ(edit.Box_Key(), 5);
  EXPECT_EQ(first.Reference_Text, "HOPE");
  EXPECT_EQ(first.Stored_Key, 5);
  first.Deactivate();
  second.Activate();
  EXPECT_EQ(edit.Box_Text(), "FAITH");
  // The box's change reaches only the pane it serves, and no pane once it is left.
  ASSERT_TRUE(edit.On_Change);
  edit.Set_Box_Text("LOVE");
  edit.On_Change();
  EXPECT_EQ(second.Reference_Text, "LOVE");
  EXPECT_EQ(first.Reference_Text, "HOPE");
  second.Deactivate();
  EXPECT_FALSE(edit.On_Change);
}

// A linked pane that refuses: the key box goes back to the pane's text and the pane stays.
TEST_F(PaneDispatch, ARefusedKeyBoxChangePutsTheBoxBack) {
  app_shell::TVLDR_Reference_Edit_Box edit(nullptr);
  Tlinked_pane topics, other;
  Give_Template(topics, DK_Encyclopedia, &edit);
  topics.Reference_Text = "GRACE";
  topics.Stored_Key = 3;
  Dispatcher().Add_Link(&topics, &other, 0);
  other.refuse = true;
  topics.Activate();
  edit.Set_Box_Text("LOVE");
  edit.Set_Box_Key(9);
  edit.On_Change();
  EXPECT_EQ(edit.Box_Text(), "GRACE");
  EXPECT_EQ(topics.Reference_Text, "GRACE");
  EXPECT_EQ(topics.Stored_Key, 3);
  other.refuse = false;
  edit.Set_Box_Text("LOVE");
  edit.Set_Box_Key(9);
  edit.On_Change();
  EXPECT_EQ(topics.Reference_Text, "LOVE");
  EXPECT_EQ(topics.Stored_Key, 9);
  topics.Deactivate();
}

// A selection-box key box lists the pane's keys with its key selected; the controls that step to
// the previous and next key are off at either end, and a list of one disables the box.
TEST_F(PaneDispatch, ASelectionBoxStepsItsControlsByTheSelectedEntry) {
  app_shell::TVLDR_Selection_Box box(nullptr);
  TVLDR_Control pane;
  Give_Template(pane, DK_Encyclopedia, &box);
  pane.Key_Table = {"FAITH", "GRACE", "HOPE"};
  struct Tcase {
    int32_t index;
    bool previous, next;
  };
  for (const Tcase& c : {Tcase{0, false, true}, Tcase{1, true, true}, Tcase{2, true, false}}) {
    SCOPED_TRACE(c.index);
    pane.Key_Index = c.index;
    pane.Activate();
    EXPECT_TRUE(box.Box_Enabled());
    EXPECT_EQ(box.Get_Item_Index(), c.index);
    EXPECT_EQ(box.Box_Text(), pane.Key_Table[size_t(c.index)]);
    EXPECT_EQ(box.Previous_Controls_Enabled(), c.previous);
    EXPECT_EQ(box.Next_Controls_Enabled(), c.next);
    pane.Deactivate();
  }
  pane.Key_Table = {"FAITH"};
  pane.Key_Index = 0;
  pane.Activate();
  EXPECT_FALSE(box.Box_Enabled());
  pane.Deactivate();
}

}  // namespace
