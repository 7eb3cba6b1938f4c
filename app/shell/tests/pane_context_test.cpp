// Script_Current_Context over a Bible of the navigation fixtures: the Bible references at a pane's
// caret go to the Bible pane it is linked with, one at once, several through a menu whose items
// are read back, none to the parent pane.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "kvpdm/pdm.h"
#include "pane_test_support.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"
#include "testsupport/book_names.h"

namespace {

using namespace app_script;

// A pane that records the verses dispatched to it and the context questions it is asked.
class Tlistening_pane final : public TVLDR_Control {
 public:
  // Both recorded codes return before the base handler, so a recorded verse does not move this
  // pane; every other code, and a dispatch whose cell is zero, goes on to TVLDR_Control.
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == Script_Dispatcher && cell) {
      // The cell carries the address of the dispatch record as an integer, which is why a zero
      // cell has to be ruled out first.
      const TDispatch& dispatch = reinterpret_cast<const TDispatch_Script_Record*>(cell)->Dispatch;
      // The cases compare this text word for word, so a change of its wording must be matched in
      // mode_3 and the expected strings.
      heard.push_back("verse " + std::to_string(dispatch.Key) + " work " + std::to_string(dispatch.Work) + " kind " +
                      std::to_string(dispatch.Kind) + " mode " + std::to_string(dispatch.Link_Kind));
      return;
    }
    if (code == 68) {
      heard.push_back("asked");
      return;
    }
    TVLDR_Control::Handle_Command(code, cell);
  }
  std::vector<std::string> heard;
};

class PaneContext : public pane_test::Panes {
 protected:
  void SetUp() override {
    Write_Book_Names();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const std::string folder = env.works() + "/navigation";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(NAVIGATION_FIXTURE_DIR) + "/make_navigation_bibles.sh", BUILD_DIR, folder});
    // A failed assertion leaves SetUp at once with asking still null, yet TearDown runs all the
    // same.
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    Treference_work work;
    ReferenceWorkManager->install((folder + "/NavOne.KDR").c_str(), &work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(work.is_valid());
    // The pane and the text iterator are given the number Add returns, not the engine's own id of
    // the work.
    bible_work = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
    // The asking pane's editor shows the Bible's text; it lies inside a parent pane and is linked
    // with the Bible pane.
    parent = std::make_unique<Tlistening_pane>();
    // The parent widget owns this pane, so parent.reset() deletes it and asking must not be used
    // after that.
    asking = new TVLDR_Control(parent.get());
    asking->Set_Pane_Reference_Work(bible_work);
    source = std::make_unique<display::TText_Section_Iterator>(bible_work, foundation::DK_Bible);
    // The editor gets a bare pointer while the fixture keeps ownership, so TearDown has to detach
    // the source before it goes.
    asking->Ensure_Editor()->Virtual_Editor().Set_Data_Source(source.get());
    bible.Data_Kind = foundation::DK_Bible;
    asking->Linked_Pane = &bible;
  }
  void TearDown() override {
    // The test bodies install lambdas that capture their locals by reference; those locals are
    // gone by now, so both hooks are dropped first.
    Set_Caret_References(nullptr);
    Set_Menu_Chooser(nullptr);
    // The null check covers a SetUp that stopped early.
    if (asking) asking->Editor()->Virtual_Editor().Set_Data_Source(nullptr);
    parent.reset();
    // The rest is undone in the reverse of SetUp's order: the catalogue, the global managers, then
    // the engine.
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Books count from 0 and come first here but last in BibleInfo.verse: Verse(42, 3, 16) is John
  // 3:16, and Verse(0, 1, 1) is Genesis 1:1.
  static uint32_t Verse(uint32_t book, uint32_t chapter, uint32_t verse) { return BibleInfo.verse(chapter, verse, book); }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t bible_work = -1;
  std::unique_ptr<Tlistening_pane> parent;
  TVLDR_Control* asking = nullptr;
  Tlistening_pane bible;
  std::unique_ptr<display::TText_Section_Iterator> source;
};

TEST_F(PaneContext, OneReferenceMovesTheBiblePaneAtOnceSeveralAreOfferedInAMenu) {
  const uint32_t john = Verse(42, 3, 16), romans = Verse(44, 5, 8), genesis = Verse(0, 1, 1);
  std::vector<uint32_t> at_caret;
  // The capture by reference lets each case change at_caret without installing the hook again.
  Set_Caret_References([&](TVLDR_Control&) { return at_caret; });
  std::vector<std::string> items;
  int32_t choice = 1;
  // Stands in for the user: it notes each item's caption and status tip, then returns the index of
  // the chosen item, or -1 for none.
  Set_Menu_Chooser([&](QMenu& menu) {
    for (QAction* action : menu.actions())
      items.push_back(action->text().toStdString() + " / " + action->statusTip().toStdString());
    return choice;
  });
  const std::string mode_3 = " work -2 kind 3 mode 3";
  struct Tcase {
    const char* what;
    std::vector<uint32_t> verses;
    int32_t choice;
    std::vector<std::string> bible_heard, parent_heard, items;
  };
  const auto item = [](uint32_t verse) {
    const std::string text = app_core::Bible_Reference_Text(verse);
    return text + " / Set Bible pane to " + text;
  };
  // Index 1 picks John, the second of three, so a menu that always took its first entry would
  // fail. Where no menu is expected the choice is unused, and the empty item list proves the
  // chooser was not called.
  const std::vector<Tcase> cases = {
      {"none: the parent pane is asked", {}, 0, {}, {"asked"}, {}},
      {"one: at once, no menu", {john}, 0, {"verse " + std::to_string(john) + mode_3}, {}, {}},
      {"several: the one chosen",
       {genesis, john, romans},
       1,
       {"verse " + std::to_string(john) + mode_3},
       {},
       {item(genesis), item(john), item(romans)}},
      {"several, none chosen: nothing moves", {genesis, romans}, -1, {}, {}, {item(genesis), item(romans)}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    at_caret = c.verses;
    choice = c.choice;
    // The panes and the item list outlive a case, so without clearing them the "asked" of the
    // first case would still be there in the second.
    items.clear();
    bible.heard.clear();
    parent->heard.clear();
    asking->Send_Current_Context(0);
    EXPECT_EQ(bible.heard, c.bible_heard);
    EXPECT_EQ(parent->heard, c.parent_heard);
    EXPECT_EQ(items, c.items);
  }
  // The captions are the references' own texts.
  EXPECT_EQ(app_core::Bible_Reference_Text(john), "John 3:16");
}

TEST_F(PaneContext, APaneWithoutABiblePaneAsksItsParent) {
  Set_Caret_References([&](TVLDR_Control&) { return std::vector<uint32_t>{Verse(42, 3, 16)}; });
  // The link itself stays and the caret holds the same single verse that moved the Bible pane in
  // the test above; only the linked pane's kind differs, and that alone sends the question to the
  // parent.
  bible.Data_Kind = foundation::DK_Encyclopedia;
  asking->Send_Current_Context(0);
  EXPECT_TRUE(bible.heard.empty());
  EXPECT_EQ(parent->heard, std::vector<std::string>{"asked"});
}

}  // namespace
