// A pane's work and keys: stepping through its works list (round the end, past works that are
// not available), a Bible pane that passes over works without its verse (three Bibles that
// fixtures/make_navigation_bibles.sh compiles from readable sources with the project's
// compiler), a refused change, pending keys, and hit lists stepped by tag type.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_navigation.h"
#include "app_script/script_class.h"
#include "app_shell/reference_edit_box.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;

// A pane that refuses every change of reference.
class Trefusing_pane final : public TVLDR_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == Script_Change_Reference) Change_Action = caNone;
    TVLDR_Control::Handle_Command(code, cell);
  }
};

class PaneWorks : public pane_test::Panes {
 protected:
  void SetUp() override {
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const std::string folder = env.works() + "/navigation";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(NAVIGATION_FIXTURE_DIR) + "/make_navigation_bibles.sh", BUILD_DIR, folder});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    for (const char* base : {"NavOne", "NavNoJohn", "NavThree"}) {
      Treference_work work;
      ReferenceWorkManager->install((folder + "/" + base + ".KDR").c_str(), &work, false, nullptr, nullptr, 0);
      ASSERT_TRUE(work.is_valid()) << base;
      bibles.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id()))));
    }
  }
  void TearDown() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A Bible pane on the first work at John 3:16, stepping through the works given.
  template <class Pane = TVLDR_Control>
  std::unique_ptr<Pane> Bible_Pane(std::vector<int32_t> works) {
    auto pane = std::make_unique<Pane>();
    pane->Data_Kind = foundation::DK_Bible;
    pane->Set_Pane_Reference_Work(works.front());
    pane->Works_List = std::move(works);
    pane->Reference_Text = "John 3:16";
    pane->Parsed_Bible_Reference = int32_t(John_3(16));
    return pane;
  }

  // The key of John 3:v (the test's engine has the canon but no book names to parse).
  static uint32_t John_3(uint32_t verse) { return BibleInfo.verse(3, verse, 42); }

  // The build's own canon, which the compiler numbered the verses by.
  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<int32_t> bibles;  // NavOne, NavNoJohn, NavThree
};

TEST_F(PaneWorks, NextAndPreviousWorkWalkTheListRoundItsEnds) {
  const int32_t one = bibles[0], no_john = bibles[1], three = bibles[2];
  struct Tcase {
    const char* what;
    std::vector<int32_t> list;
    uint8_t kind;
    int32_t from, next, previous;
  };
  const std::vector<Tcase> cases = {
      {"in the middle", {one, no_john, three}, foundation::DK_Bible, no_john, three, one},
      {"past the last to the first, before the first to the last", {one, no_john, three}, foundation::DK_Bible, three,
       one, no_john},
      {"a work not in the list starts from the front (back)", {no_john, three}, foundation::DK_Bible, one, no_john,
       three},
      {"the other works unavailable for the kind: stays", {one, no_john, three}, foundation::DK_Encyclopedia, one, one,
       one},
      {"a list of one", {three}, foundation::DK_Bible, three, three, three},
      {"works outside the catalogue are passed over", {one, 999, -5}, foundation::DK_Bible, one, one, one},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control pane;
    pane.Works_List = c.list;
    pane.Data_Kind = c.kind;
    EXPECT_EQ(pane.Next_Work(c.from), c.next);
    EXPECT_EQ(pane.Previous_Work(c.from), c.previous);
  }
  // A hidden work is unavailable too.
  app_core::Reference_Work_List().Get_Item(no_john)->Set_Hidden(true);
  TVLDR_Control pane;
  pane.Works_List = {one, no_john, three};
  pane.Data_Kind = foundation::DK_Bible;
  EXPECT_EQ(pane.Next_Work(one), three);
}

TEST_F(PaneWorks, ABiblePaneSkipsWorksWithoutItsVerseAndStaysWhenNoneHasIt) {
  const int32_t one = bibles[0], no_john = bibles[1], three = bibles[2];
  // Forward: the Bible without John is passed over for the third, which has the verse.
  auto pane = Bible_Pane({one, no_john, three});
  EXPECT_TRUE(pane->Step_Work(true));
  EXPECT_EQ(pane->Work_Index(), three);
  EXPECT_EQ(pane->Parsed_Bible_Reference, int32_t(John_3(16)));
  EXPECT_EQ(pane->Reference_Text, app_core::Bible_Reference_Text(John_3(16)));
  // Only a Bible without the verse besides the pane's own: the pane stays where it was.
  pane = Bible_Pane({one, no_john});
  EXPECT_FALSE(pane->Step_Work(true));
  EXPECT_FALSE(pane->Step_Work(false));
  EXPECT_EQ(pane->Work_Index(), one);
  EXPECT_EQ(pane->Reference_Text, "John 3:16");
  EXPECT_EQ(pane->Parsed_Bible_Reference, int32_t(John_3(16)));
  // A use of the work is held by the pane that shows it, and only by it.
  pane = Bible_Pane({one, three});
  const auto uses = [](int32_t work) { return app_core::Reference_Work_List().Get_Item(work)->Attach_Count(); };
  const int32_t one_before = uses(one), three_before = uses(three);
  EXPECT_TRUE(pane->Step_Work(false));
  EXPECT_EQ(pane->Work_Index(), three);
  EXPECT_EQ(uses(one), one_before - 1);
  EXPECT_EQ(uses(three), three_before + 1);
}

// The commands next and previous work of the pane's own handler step the same way. A step
// activates the pane; without a work box that offers another work the activation disables both
// commands, and a disabled built-in command is not carried out until it is enabled again.
TEST_F(PaneWorks, TheNextAndPreviousWorkCommandsStepThePane) {
  const int32_t one = bibles[0], three = bibles[2];
  auto pane = Bible_Pane({one, three});
  pane->Send_Command(25);
  EXPECT_EQ(pane->Work_Index(), three);
  const app_script::TScript_Id previous = app_script::Make_Script_Id(app_script::GLOBAL_CATEGORY, 26);
  pane->Send_Command(26);
  EXPECT_EQ(pane->Work_Index(), three);
  pane->Enable_Command(previous, true);
  pane->Send_Command(26);
  EXPECT_EQ(pane->Work_Index(), one);
}

TEST_F(PaneWorks, ARefusedChangeKeepsTheWork) {
  auto pane = Bible_Pane<Trefusing_pane>({bibles[0], bibles[2]});
  EXPECT_FALSE(pane->Query_Change(false));
  EXPECT_FALSE(pane->Step_Work(true));
  EXPECT_EQ(pane->Work_Index(), bibles[0]);
}

TEST_F(PaneWorks, AKeyStoredWhileNotShownWaitsForTheActivation) {
  TVLDR_Control pane;
  pane.Stored_Key = 10;
  pane.Store_Key_Value(25);
  EXPECT_EQ(pane.Pending_Key, 25);
  EXPECT_EQ(pane.Key_Value(), 25);
  pane.Pending_Reference_Text = "John 3:16";
  EXPECT_TRUE(pane.Apply_Pending_Key());
  EXPECT_EQ(pane.Stored_Key, 25);
  EXPECT_EQ(pane.Pending_Key, -1);
  EXPECT_EQ(pane.Reference_Text, "John 3:16");
  EXPECT_TRUE(pane.Pending_Reference_Text.empty());
  EXPECT_FALSE(pane.Apply_Pending_Key());
  // Storing the key the pane stands at leaves nothing pending.
  pane.Store_Key_Value(25);
  EXPECT_EQ(pane.Pending_Key, -1);
  // Stored while another pane is active, the key is the pane's once it becomes active; an active
  // pane stores a key at once.
  pane.Store_Key_Value(40);
  EXPECT_EQ(pane.Stored_Key, 40);
  EXPECT_EQ(pane.Pending_Key, 40);
  pane.Activate();
  EXPECT_EQ(pane.Pending_Key, -1);
  EXPECT_EQ(pane.Key_Value(), 40);
  pane.Store_Key_Value(41);
  EXPECT_EQ(pane.Pending_Key, -1);
  EXPECT_EQ(pane.Stored_Key, 41);
  pane.Deactivate();
}

// A popup's content steps through its work's verses from the key its owner's key box shows: the
// box shows the new key, the content stores it, and the step's own command follows whether a
// further key exists; past the work's last verse the step ends.
TEST_F(PaneWorks, APopupContentStepsTheKeyItsOwnersBoxShows) {
  app_shell::TVLDR_Reference_Edit_Box edit(nullptr);
  auto made = std::make_unique<TScript_Class>();
  made->Name = "Owner Pane";
  made->Base_Code = 41 * CODES_PER_CATEGORY;
  made->Data_Kind = foundation::DK_Bible;
  made->Key_Box = &edit;
  made->Has_Key_Box = true;
  ASSERT_GE(Register_Class(std::move(made)), 0);
  TVLDR_Control owner;
  owner.Set_Script_Name("Owner Pane");
  TVLDR_Control content;
  content.Popup_Owner = &owner;
  content.Data_Kind = foundation::DK_Bible;
  content.Set_Pane_Reference_Work(bibles[0]);
  const app_core::TReference_Work_Info& work = *app_core::Reference_Work_List().Get_Item(bibles[0]);
  const uint32_t first = BibleInfo.verse(1, 1, 1);  // Genesis 1:1
  const uint32_t next = work.Next_Key(foundation::DK_Bible, first);
  ASSERT_NE(next, 0xFFFFFFFFu);
  // The work's key texts are its key numbers in this engine, which names no books.
  edit.Set_Box_Text(std::to_string(first));
  EXPECT_TRUE(content.Step_Reference(true));
  EXPECT_EQ(edit.Box_Key(), int32_t(next));
  EXPECT_EQ(content.Pane_Key(), int32_t(next));
  EXPECT_EQ(content.Is_Command_Enabled(27),
            work.Next_Key(foundation::DK_Bible, next) != 0xFFFFFFFFu);
  EXPECT_TRUE(content.Is_Command_Enabled(28));
  const uint32_t previous = work.Prior_Key(foundation::DK_Bible, next);
  ASSERT_NE(previous, 0xFFFFFFFFu);
  edit.Set_Box_Text(std::to_string(next));
  EXPECT_TRUE(content.Step_Reference(false));
  EXPECT_EQ(content.Pane_Key(), int32_t(previous));
  // From the work's last verse there is no next one: nothing moves.
  uint32_t last = first;
  for (uint32_t key = first; key != 0xFFFFFFFFu; key = work.Next_Key(foundation::DK_Bible, key)) last = key;
  edit.Set_Box_Text(std::to_string(last));
  EXPECT_FALSE(content.Step_Reference(true));
  EXPECT_EQ(content.Pane_Key(), int32_t(previous));
}

TEST(HitSteps, AHitListStepsOnlyOverHitsOfTheTagsKind) {
  using namespace foundation;
  const std::vector<uint8_t> kinds = {DK_Bible, DK_Lexicon, DK_Bible, DK_Lexicon, DK_Encyclopedia};
  struct Tcase {
    Ttag_type type;
    int32_t from;
    bool forward;
    int32_t to;
  };
  const std::vector<Tcase> cases = {
      {TAG_STRONGS_NUM, -1, true, 1}, {TAG_STRONGS_NUM, 1, true, 3},  {TAG_STRONGS_NUM, 3, true, 3},
      {TAG_STRONGS_NUM, 3, false, 1}, {TAG_STRONGS_NUM, 1, false, 1}, {TAG_STRONGS_NUM, -1, false, 3},
      {TAG_VERSES, 0, true, 2},       {TAG_TOPICS, -1, true, 4},      {TAG_WORDS, 0, true, 0},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " from " + std::to_string(c.from));
    EXPECT_EQ(Step_Hit_Of_Tag(kinds, c.from, c.type, c.forward), c.to);
  }
  const std::vector<std::pair<Ttag_type, uint8_t>> table = {
      {TAG_BOOKS, DK_Commentary_Book}, {TAG_CHAPTERS, DK_Commentary_Chapter}, {TAG_HELP, DK_Help},
      {TAG_OUTLINE, DK_Book},          {TAG_STRONGS_NUM, DK_Lexicon},         {TAG_TOPICS, DK_Encyclopedia},
      {TAG_VERSES, DK_Bible},          {TAG_PHOTO, DK_Photo},                 {TAG_LOCATION, DK_Map},
      {TAG_DATE_RANGE, DK_Timeline},   {TAG_MACRO, DK_Macro},                 {TAG_SCRIPT, DK_Script},
      {TAG_FOOTNOTE, DK_Footnote},     {TAG_FOOTNOTE_KEY, DK_Footnote},       {TAG_KEYS, 0}};
  for (const auto& [type, kind] : table) EXPECT_EQ(Hit_Kind_Of_Tag(type), kind) << type;
}

}  // namespace
