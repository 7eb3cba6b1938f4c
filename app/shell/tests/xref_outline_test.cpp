// The cross-reference and Pathmark lists of a reference: which question of the engine decides for
// each kind of entry (asked of a recording stand-in), the outline the Links tree receives with
// its records, the classic interface's gathering of one commentary's items, the status texts of
// a hit list and a search that failed.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "app_core/categories.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_reference_work.h"
#include "app_display/search_source.h"
#include "app_script/category_commands.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/xref_outline.h"
#include "app_shell/pane_parts.h"
#include "app_shell/script_stack.h"
#include "command_frame_fixture.h"
#include "current_pane_stub.h"
#include "empty_option_store.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace foundation;
using app_shell::RW_MODE_CROSS_REFERENCE;
using app_shell::RW_MODE_PATHMARK;

// Records every question as "what kind/text" and answers yes for the ones listed.
class Trecording_questions final : public app_shell::TXref_Questions {
 public:
  std::vector<std::string> asked;
  std::set<std::string> yes;

  bool answer(const std::string& question) {
    asked.push_back(question);
    return yes.count(question) > 0;
  }
  bool Has_Any_Key(int32_t work, uint8_t kind, const std::vector<int32_t>& keys) override {
    return answer("key " + std::to_string(work) + "/" + std::to_string(kind) + "/" + std::to_string(keys.at(0)));
  }
  bool Has_Topic(int32_t work, const std::string& topic) override {
    return answer("topic " + std::to_string(work) + "/" + topic);
  }
  bool Has_Note(int32_t work, uint8_t level, int32_t verse) override {
    return answer("note " + std::to_string(work) + "/" + std::to_string(level) + "/" + std::to_string(verse));
  }
  bool Has_Location(int32_t work, uint8_t kind, const std::string& text) override {
    return answer("location " + std::to_string(work) + "/" + std::to_string(kind) + "/" + text);
  }
  bool Has_Dictionary_Key(int32_t work, const std::string& text) override {
    return answer("dictionary " + std::to_string(work) + "/" + text);
  }
  bool Has_Cross_References(const app_shell::TXref_Place&, int32_t work, uint8_t kind) override {
    return answer("xref " + std::to_string(work) + "/" + std::to_string(kind));
  }
  bool Refers_To(const app_shell::TXref_Place&, int32_t work, uint8_t kind) override {
    return answer("pathmark " + std::to_string(work) + "/" + std::to_string(kind));
  }
};

class Xref_Outline : public command_frame_test::Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    app_script::Start_Category_Commands();
    Add_Works({"King James Version", "Scofield Reference Notes", "Bible Atlas", "Hidden Notes"});
    app_core::Reference_Work_List().Get_Item(HIDDEN)->Set_Hidden(true);
    saved_ = {app_core::Preferences().Cross_Reference_Menus_Verse_Only, app_core::Preferences().Include_Footnotes_In_SR,
              app_core::Preferences().Menus_Collapse};
    before_ = app_shell::Set_Xref_Questions(&questions);
    // The place: John 3:16 of the KJV, as a legend pane would give a place name at the caret.
    place.Work = -1;
    place.Kind = DK_Bible;
    place.Key = 26000;
    place.Verse_Key = 26000;
    place.Reference_Text = "John 3:16";
    place.Key_Text = "Jerusalem";
  }
  void TearDown() override {
    app_shell::Set_Xref_Questions(before_);
    app_core::Preferences().Cross_Reference_Menus_Verse_Only = saved_[0];
    app_core::Preferences().Include_Footnotes_In_SR = saved_[1];
    app_core::Preferences().Menus_Collapse = saved_[2];
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_script::Stop_Category_Commands();
    Command_Frame_Test::TearDown();
  }
  static constexpr int32_t KJV = 0, SCOFIELD = 1, ATLAS = 2, HIDDEN = 3;
  command_frame_test::TEmpty_Option_Store options;
  Trecording_questions questions;
  app_shell::TXref_Place place;

 private:
  std::array<bool, 3> saved_{};
  app_shell::TXref_Questions* before_ = nullptr;
};

// Each kind of entry is decided by its own question; commentaries try their levels in order,
// legends fall back to their legend kind, footnotes join with the preference.
TEST_F(Xref_Outline, TheQuestionAskedForEachKindOfEntry) {
  struct Case {
    const char* name;
    int32_t mode;
    uint8_t place_kind, entry_kind;
    bool tabbed, verse_only, footnotes;
    std::set<std::string> yes;
    std::vector<std::string> asked;
    bool qualifies;
  };
  const std::vector<Case> cases = {
      {"lexicon under a verse", 2, DK_Bible, DK_Lexicon, true, false, false, {}, {"key 1/17/26000"}, false},
      {"interlinear under a Strong's key", 2, DK_Lexicon, DK_Interlinear, true, false, false, {"key 1/16/26000"},
       {"key 1/16/26000"}, true},
      {"encyclopedia under a verse: the book's article", 2, DK_Bible, DK_Encyclopedia, true, false, false,
       {"topic 1/JOHN, BOOK OF"}, {"topic 1/JOHN, BOOK OF"}, true},
      {"tabbed commentary: verse, then chapter", 2, DK_Bible, DK_Commentary, true, false, false, {"note 1/8/26000"},
       {"note 1/9/26000", "note 1/8/26000"}, true},
      {"tabbed commentary with verse notes only", 2, DK_Bible, DK_Commentary, true, true, false, {"note 1/8/26000"},
       {"note 1/9/26000"}, false},
      {"classic chapter commentary entry", 2, DK_Bible, DK_Commentary_Chapter, false, false, false, {},
       {"note 1/8/26000"}, false},
      {"map legend: the place at the caret", 2, DK_Bible, DK_Map_Legend, true, false, false, {},
       {"location 1/22/Jerusalem"}, false},
      {"dictionary: its key table", 2, DK_Bible, DK_Dictionary, true, false, false, {}, {"dictionary 1/Jerusalem"},
       false},
      {"any other kind: the engine's cross references", 2, DK_Bible, DK_Treasury, true, false, false,
       {"xref 1/" + std::to_string(DK_Treasury)}, {"xref 1/" + std::to_string(DK_Treasury)}, true},
      {"Pathmark map: location, then as map legend", 3, DK_Bible, DK_Map, true, false, false, {"pathmark 1/22"},
       {"location 1/21/Jerusalem", "pathmark 1/22"}, true},
      {"Pathmark timeline without the place: no", 3, DK_Bible, DK_Timeline, true, false, false, {},
       {"location 1/31/Jerusalem"}, false},
      {"Pathmark commentary: verse, then chapter", 3, DK_Bible, DK_Commentary, true, false, false, {},
       {"pathmark 1/9", "pathmark 1/8"}, false},
      {"Pathmark commentary with the fallback: verse, then book", 3, DK_Bible, DK_Commentary, true, true, false, {},
       {"pathmark 1/9", "pathmark 1/7"}, false},
      {"Pathmark book with footnotes", 3, DK_Bible, DK_Book, true, false, true, {"pathmark 1/13"},
       {"pathmark 1/5", "pathmark 1/13"}, true},
  };
  for (const Case& c : cases) {
    questions.asked.clear();
    questions.yes = c.yes;
    app_core::Preferences().Cross_Reference_Menus_Verse_Only = c.verse_only;
    app_core::Preferences().Include_Footnotes_In_SR = c.footnotes;
    app_shell::TXref_Place at = place;
    at.Kind = c.place_kind;
    app_core::TCategory_Entry entry;
    entry.Work = SCOFIELD;
    entry.Kind = c.entry_kind;
    EXPECT_EQ(app_shell::Xref_Qualifier(c.mode, at, c.tabbed)(entry), c.qualifies) << c.name;
    EXPECT_EQ(questions.asked, c.asked) << c.name;
  }
}

// The Links tree's outline: the works with something on the place, folders kept only with items,
// leaves carrying work, kind, category and template; the classic interface gathers one
// commentary's items under the work's name; an invalid mode is refused.
TEST_F(Xref_Outline, TheOutlineOfACategoryForTheLinksTree) {
  const int32_t index = app_core::Category_List().Add_Category(false, "C&ommentaries", DK_Commentary);
  app_core::TCategory& shelf = *app_core::Category_List().Get_Item(index);
  for (app_core::TCategory_Entry_List* list : {shelf.Cross_References, shelf.Pathmarkers}) {
    list->Add_Entry(SCOFIELD, DK_Commentary_Verse, 9, 0, "Scofield Reference Notes");
    list->Add_Entry(SCOFIELD, DK_Commentary_Chapter, 9, 0, "Scofield Reference Notes");
    list->Add_Entry(HIDDEN, DK_Commentary_Verse, 9, 0, "Hidden Notes");
    list->Add_Folder("Pictures")->Add_Entry(ATLAS, DK_Map_Legend, 12, 0, "Atlas");
    list->Add_Folder("Nothing here")->Add_Entry(KJV, DK_Treasury, 3, 0, "KJV");
  }
  questions.yes = {"note 1/9/26000", "note 1/8/26000", "location 2/22/Jerusalem"};
  app_shell::TLeft_Panel::TLinks_Outline outline = app_shell::Create_Xref_Outline(index, RW_MODE_CROSS_REFERENCE, place);
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_EQ(outline[0].Caption, "Scofield Reference Notes (Commentary Verse)");
  EXPECT_EQ(outline[1].Caption, "Scofield Reference Notes (Commentary Chapter)");
  ASSERT_TRUE(outline[0].Has_Record);
  EXPECT_EQ(outline[0].Record.Work, SCOFIELD);
  EXPECT_EQ(outline[0].Record.Kind, DK_Commentary_Verse);
  EXPECT_EQ(outline[0].Record.Category, index);
  EXPECT_EQ(outline[0].Record.Outline_Code, 9);
  EXPECT_EQ(outline[2].Caption, "Pictures");
  EXPECT_FALSE(outline[2].Has_Record);
  ASSERT_EQ(outline[2].Children.size(), 1u);
  EXPECT_EQ(outline[2].Children[0].Record.Work, ATLAS);
  EXPECT_EQ(outline[2].Children[0].Record.Outline_Code, 12);

  app_core::Classic_UI = true;
  outline = app_shell::Create_Xref_Outline(index, RW_MODE_CROSS_REFERENCE, place);
  ASSERT_EQ(outline.size(), 2u);
  EXPECT_EQ(outline[0].Caption, "Scofield Reference Notes");
  EXPECT_FALSE(outline[0].Has_Record);
  ASSERT_EQ(outline[0].Children.size(), 2u);
  EXPECT_EQ(outline[0].Children[1].Record.Kind, DK_Commentary_Chapter);
  app_core::Classic_UI = false;

  // Nothing refers to the place: an empty outline; a category out of range: empty too.
  questions.yes.clear();
  EXPECT_TRUE(app_shell::Create_Xref_Outline(index, RW_MODE_PATHMARK, place).empty());
  EXPECT_TRUE(app_shell::Create_Xref_Outline(99, RW_MODE_PATHMARK, place).empty());
  EXPECT_THROW(app_shell::Create_Xref_Outline(index, 0, place), std::invalid_argument);
  EXPECT_THROW(app_shell::Create_Xref_Outline(index, 4, place), std::invalid_argument);
}

// The Pathmark set-up of a legend category searches the place name and shows "locations".
TEST_F(Xref_Outline, ALegendCategorySearchesThePlaceName) {
  app_shell::Set_Up_Search_Source(RW_MODE_PATHMARK, DK_Map_Legend, place);
  EXPECT_EQ(app_shell::Xref_Search_Source().Search_Text, "Jerusalem");
  EXPECT_EQ(app_shell::Xref_Search_Source().Key_Text, "locations");
  app_shell::Set_Up_Search_Source(RW_MODE_CROSS_REFERENCE, DK_Map_Legend, place);
  EXPECT_EQ(app_shell::Xref_Search_Source().Search_Text, "");
  app_shell::Set_Up_Search_Source(RW_MODE_PATHMARK, DK_Commentary, place);
  EXPECT_EQ(app_shell::Xref_Search_Source().Key_Text, "John 3:16");
  EXPECT_EQ(app_shell::Xref_Search_Source().Search_Text, "");
  ASSERT_NE(app_shell::Xref_Search_Source().Verses(), nullptr);
  EXPECT_EQ(*app_shell::Xref_Search_Source().Verses(), std::vector<int32_t>{26000});
}

// The status texts of a hit list; a search without a list says it failed and opens nothing.
TEST_F(Xref_Outline, HitStatusTextsAndAFailedSearch) {
  struct Case {
    uint32_t count;
    const char* status;
  };
  for (const Case& c : std::vector<Case>{{0, "No matches in Scofield for \"John 3:16\""},
                                         {1, "1 match in Scofield for \"John 3:16\""},
                                         {12, "12 matches in Scofield for \"John 3:16\""}})
    EXPECT_EQ(app_shell::Search_Hits_Status("Scofield", "John 3:16", c.count), c.status);
  pane_test::Trecorded_boxes box;
  app_shell::Set_Up_Search_Source(RW_MODE_CROSS_REFERENCE, DK_Commentary, place);
  EXPECT_FALSE(app_shell::Show_Search_Hits(SCOFIELD, nullptr, "John 3:16", DK_Commentary_Verse));
  EXPECT_EQ(box.shown, std::vector<std::string>{"Search failed in Scofield Reference Notes for John 3:16 #3909"});
}

// How a hit opens: the template by arrangement (the tabbed one takes the kind's template, a
// commentary's through the commentary template's pane; the classic one the entry's template),
// the right-hand panel only in focus mode and for works that share the tab's window, the hits
// marked in the text except for places.
TEST_F(Xref_Outline, HowAHitOpensInEachArrangementAndMode) {
  app_script::Register_Window_Templates();
  const int32_t commentary_pane = app_script::Script_Class_List().Find_Name("Commentary Pane");
  ASSERT_GT(commentary_pane, 0);
  const bool explore_before = app_core::Preferences().Rabbit_Trail;
  struct Case {
    const char* name;
    bool classic, explore;
    uint8_t kind;
    int32_t script_class;
    int32_t command;
    bool right_panel, attach;
  };
  const std::vector<Case> cases = {
      {"tabbed verse note: the commentary template's pane", false, false, DK_Commentary_Verse, commentary_pane, 20007,
       true, true},
      {"tabbed chapter note in explore mode: a tab of its own", false, true, DK_Commentary_Chapter, 0, 20007, false,
       true},
      {"classic verse note: the entry's template", true, false, DK_Commentary_Verse, commentary_pane, 5007, false, true},
      {"classic book without a template: the kind's", true, false, DK_Book, 0, 21507, false, true},
      {"tabbed book: the book window's pane", false, false, DK_Book, 0, 22507, true, true},
      {"tabbed map: its own template, the places not marked", false, false, DK_Map, 0, 12007, true, false},
      {"tabbed timeline", false, false, DK_Timeline, 0, 25507, true, false},
      {"Englishman's never shares the tab's window", false, false, DK_Englishmans, 0, 24007, false, true},
      {"a footnote opens through its chain", false, false, DK_Footnote, 0, -1, false, true},
  };
  for (const Case& c : cases) {
    app_core::Classic_UI = c.classic;
    app_core::Preferences().Rabbit_Trail = c.explore;
    app_shell::THit_Choice hit;
    hit.Work = SCOFIELD;
    hit.Kind = c.kind;
    hit.Key = 7;
    hit.Index = 2;
    const app_shell::TSearch_Hits_Opening opening = app_shell::Search_Hits_Opening(hit, c.script_class);
    EXPECT_EQ(opening.Command, c.command) << c.name;
    EXPECT_EQ(opening.Right_Panel, c.right_panel) << c.name;
    EXPECT_EQ(opening.Attach, c.attach) << c.name;
    EXPECT_EQ(opening.Hit.Key, 7) << c.name;
    EXPECT_EQ(opening.Hit.Index, 2) << c.name;
  }
  app_core::Classic_UI = false;
  app_core::Preferences().Rabbit_Trail = explore_before;
  app_script::Free_Script_Class_List();
}

// 216 searches a place's Pathmarks under the place's name, any other kind's under the text last
// dispatched; without a dispatcher that text is empty.
TEST_F(Xref_Outline, ThePlaceTextKeyTextOfEachKind) {
  app_shell::Set_Up_Search_Source(RW_MODE_PATHMARK, DK_Map_Legend, place);
  app_script::Create_Dispatcher();
  app_script::Dispatcher().Set_Context_Text(4, "Aaron");
  struct Case {
    uint8_t kind;
    const char* key_text;
  };
  for (const Case& c : std::vector<Case>{{DK_Map, "Jerusalem"},
                                         {DK_Photo_Legend, "Jerusalem"},
                                         {DK_Timeline, "Jerusalem"},
                                         {DK_Commentary_Verse, "Aaron"},
                                         {DK_Encyclopedia, "Aaron"}})
    EXPECT_EQ(app_shell::Pathmark_Text_Key_Text({ATLAS, c.kind, 0}), c.key_text) << int(c.kind);
  app_script::Free_Dispatcher();
  EXPECT_EQ(app_shell::Pathmark_Text_Key_Text({SCOFIELD, DK_Commentary_Verse, 0}), "");
}

// A timeline pane names the timeline it shows and a picture pane the work of its position, with
// the place they show as key text, so the Links tree has a work to ask about; a content that is
// neither an editor, a search box nor a picture names none.
TEST_F(Xref_Outline, TimelineAndPicturePanesNameTheirWork) {
  app_shell::Start_Script_Stack();
  app_shell::Start_Pane_Parts();
  pane_stub::Tcurrent_pane framework;
  struct Case {
    uint8_t kind;
    int32_t work;
    const char* key_text;
    // The entry shown, when the pane shows a place on it (its key text).
    const char* entry = "";
  };
  for (const Case& c : std::vector<Case>{{DK_Timeline, ATLAS, "Exodus"},
                                         {DK_Map, ATLAS, "Jerusalem"},
                                         {DK_Photo_Legend, ATLAS, "Bethlehem"},
                                         {DK_Map, ATLAS, "Bethlehem", "Holy Land"},
                                         {DK_Timeline, ATLAS, "Crucifixion", "The Life of Christ"},
                                         {DK_Bible, -1, ""}}) {
    std::unique_ptr<app_script::TVLDR_Control> pane(app_script::TVLDR_Control::Create_For_Work(nullptr, false, false, ATLAS));
    pane->Set_Script_Name("Picture");
    pane->Insert_Content(new QWidget());
    pane->Data_Kind = c.kind;
    pane->Reference_Text = *c.entry ? c.entry : c.key_text;
    if (*c.entry) pane->Sub_Reference_Text = c.key_text;
    framework.pane = pane.get();
    app_shell::TXref_Place at;
    ASSERT_TRUE(app_shell::Current_Xref_Place(at)) << int(c.kind);
    EXPECT_EQ(at.Work, c.work) << int(c.kind);
    EXPECT_EQ(at.Key_Text, c.key_text) << int(c.kind);
    if (c.work >= 0) EXPECT_EQ(at.Kind, c.kind);
    framework.pane = nullptr;
  }
  app_shell::Finish_Pane_Parts();
  app_shell::Finish_Script_Stack();
}

}  // namespace
