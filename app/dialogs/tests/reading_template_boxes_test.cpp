// The reading templates of the dialogs' layer (book, outline, encyclopedia, dictionary, timeline, music)
// registered beside the Bible and commentary templates: the work and key boxes their registration
// asks for, where the boxes' controls stand and the panes they serve.
#include <algorithm>
#include <string>
#include <vector>

#include "app_core/reference_edits.h"
#include "app_dialogs/book_window.h"
#include "app_dialogs/encyclopedia_panes.h"
#include "app_dialogs/music_pane.h"
#include "app_dialogs/timeline_window.h"
#include "app_script/reference_boxes.h"
#include "app_shell/reference_edit_factory.h"
#include "foundation/kind_nouns.h"
#include "template_registrations_fixture.h"

namespace {

using namespace app_script;
using registrations_test::Registrations;

// The reading templates whose registration asks for a work box and a key box once their class is
// in the registry: each gets both, built with the registration's help contexts and menu. The
// boxes' controls lead the template's group on the toolbars and its menu, before the buttons and
// items of the registration; a pane of the template binds the boxes to itself while it is worked
// in, and the boxes stand in a group shown with it.
void Expect_Reading_Template_Boxes(bool classic, app_shell::TCommand_Frame& frame) {
  using K = app_core::TReference_Edit_Kind;
  const struct {
    const char* name;
    const char* group;
    K key_kind;
    int32_t work_help, key_help;
  } templates[] = {
      {"Book Pane", "Book Pane", K::Outline_Edit, 6004, 6009},
      {"Outline Pane", "Outline Pane", K::Outline_Edit, 1500, 1505},
      {"Encyclopedia Pane", "Encyclopedia Pane", K::Selection_Box, 2404, 2409},
      {"Dictionary Pane", "Dictionary", K::Selection_Box, 3401, 3406},
      {"Timeline Template", "Timeline_Template", K::Timeline_Edit, 20400, 20405},
      {"Music Pane", "Music", K::Song_Combo, 28206, 28201},
  };
  for (const auto& t : templates) {
    SCOPED_TRACE(std::string(t.name) + (classic ? ", classic" : ", tabbed"));
    TScript_Class* script_class = app_panes::Template_Class(t.name);
    ASSERT_NE(script_class, nullptr);
    app_core::TReference_Edit_Face* work = app_core::As_Reference_Edit(script_class->Work_Box);
    app_core::TReference_Edit_Face* key = app_core::As_Reference_Edit(script_class->Key_Box);
    ASSERT_NE(work, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(work->Edit_Kind(), K::Work_Selection_Box);
    EXPECT_EQ(key->Edit_Kind(), t.key_kind);
    EXPECT_EQ(work->Help_Context(), t.work_help);

    // Toolbar 1: the work box, then the key box (each after its up-down in the classic
    // arrangement), a book's map button after its key box.
    const std::vector<QWidget*> bar = frame.Toolbar(false, 1)->Group_Controls("", t.group);
    std::vector<QWidget*> boxes;
    for (QWidget* control : bar)
      if (app_core::As_Reference_Edit(control)) boxes.push_back(control);
    EXPECT_EQ(boxes, (std::vector<QWidget*>{script_class->Work_Box, script_class->Key_Box}));
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.front() == script_class->Work_Box, !classic) << "the work box leads the group";
    // The tabbed arrangement's previous and next work buttons lead the group on toolbar 3, before
    // the registration's own buttons.
    if (!classic) {
      const app_shell::TTool_Group_List* group = frame.Toolbar(false, 3)->Find_Group_Of("", t.group);
      ASSERT_NE(group, nullptr);
      ASSERT_GE(group->Items().size(), 3u);
      std::vector<int32_t> leading;
      for (size_t i = 0; i < 2; ++i)
        if (app_core::TProgram_Speed_Button* b = app_core::As_Speed_Button(group->Items()[i].Control.data()))
          leading.push_back(b->Command.Number);
      EXPECT_EQ(leading, (std::vector<int32_t>{26, 25}));
    }
    // The submenu: previous and next work (and, tabbed, a new work), previous, next and new key,
    // a book's map choice, then the registration's own items.
    std::vector<int32_t> navigation = classic ? std::vector<int32_t>{26, 25, 28, 27, 40}
                                              : std::vector<int32_t>{26, 25, 41, 28, 27, 40};
    if (t.key_kind == K::Outline_Edit) navigation.push_back(83);
    std::vector<int32_t> items;
    for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*app_core::As_Menu_Item(script_class->Menu_Item)))
      items.push_back(item->Command.Number);
    ASSERT_GT(items.size(), navigation.size());
    EXPECT_EQ(std::vector<int32_t>(items.begin(), items.begin() + std::ptrdiff_t(navigation.size())), navigation);
    // The map choice is offered once, with the key box.
    EXPECT_EQ(std::count(items.begin(), items.end(), 83), t.key_kind == K::Outline_Edit ? 1 : 0);

    // A pane of the template worked in: its group is shown with the boxes, which serve the pane
    // with the registration's help contexts until the pane lets them go.
    TVLDR_Control pane;
    pane.Set_Script_Name(t.name);
    ASSERT_EQ(pane.Key_Box(), Reference_Box_Of(script_class->Key_Box));
    ASSERT_EQ(pane.Work_Box(), Reference_Box_Of(script_class->Work_Box));
    pane.Show_Toolbars();
    EXPECT_TRUE(frame.Toolbar(false, 1)->Group_Visible("", t.group));
    pane.Bind_Boxes();
    EXPECT_TRUE(pane.Key_Box()->On_Change);
    EXPECT_TRUE(pane.Work_Box()->On_Change);
    EXPECT_EQ(key->Help_Context(), t.key_help);
    pane.Unbind_Boxes();
    pane.Hide_Toolbars();
    EXPECT_FALSE(pane.Key_Box()->On_Change);
    EXPECT_FALSE(pane.Work_Box()->On_Change);
    EXPECT_FALSE(frame.Toolbar(false, 1)->Group_Visible("", t.group));
  }
}

// The reading templates of the dialogs' layer, started around one test.
struct Treading_templates {
  Treading_templates() {
    foundation::Fill_Kind_Nouns();
    app_shell::Start_Reference_Edits();
    app_dialogs::Start_Encyclopedia_Templates();
    app_dialogs::Start_Book_Templates();
    app_dialogs::Start_Music_Pane();
    app_dialogs::Start_Timeline_Window();
  }
  ~Treading_templates() {
    app_dialogs::Finish_Timeline_Window();
    app_dialogs::Finish_Music_Pane();
    app_dialogs::Finish_Book_Templates();
    app_dialogs::Finish_Encyclopedia_Templates();
    app_shell::Finish_Reference_Edits();
  }
};

TEST_F(Registrations, TheReadingTemplatesGetTheWorkAndKeyBoxesTheirRegistrationAsksFor) {
  Treading_templates reading;
  install(false);
  Expect_Reading_Template_Boxes(false, *frame);
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

TEST_F(Registrations, TheReadingTemplatesBoxesInTheClassicArrangement) {
  Treading_templates reading;
  install(true);
  Expect_Reading_Template_Boxes(true, *frame);
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("rror"), std::string::npos) << line;
}

// Each commentary level chooses its work and its passage (a range box at its level), with the
// commentary help contexts; the tabbed pane that holds the levels has no boxes of its own.
TEST_F(Registrations, TheCommentaryLevelsGetAWorkBoxAndARangeBox) {
  Treading_templates reading;
  install(false);
  using K = app_core::TReference_Edit_Kind;
  const struct {
    const char* name;
    bool boxes;
    int32_t level;
  } templates[] = {
      {"Commentary Pane", true, 3},
      {"Commentary Chapter Pane", true, 1},
      {"Commentary Book Pane", true, 0},
      {"Tabbed Commentary Pane", false, 0},
  };
  for (const auto& t : templates) {
    SCOPED_TRACE(t.name);
    TScript_Class* script_class = app_panes::Template_Class(t.name);
    ASSERT_NE(script_class, nullptr);
    EXPECT_EQ(script_class->Has_Work_Box, t.boxes);
    EXPECT_EQ(script_class->Has_Key_Box, t.boxes);
    app_core::TReference_Edit_Face* work = app_core::As_Reference_Edit(script_class->Work_Box);
    app_core::TReference_Edit_Face* key = app_core::As_Reference_Edit(script_class->Key_Box);
    if (!t.boxes) {
      EXPECT_EQ(work, nullptr);
      EXPECT_EQ(key, nullptr);
      continue;
    }
    ASSERT_NE(work, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(work->Edit_Kind(), K::Work_Selection_Box);
    EXPECT_EQ(key->Edit_Kind(), K::Bible_Range_Combo);
    EXPECT_EQ(key->Level(), t.level);
    EXPECT_EQ(work->Help_Context(), 2604);
    TVLDR_Control pane;
    pane.Set_Script_Name(t.name);
    pane.Bind_Boxes();
    EXPECT_EQ(key->Help_Context(), 2609);
    EXPECT_TRUE(pane.Work_Box()->On_Change);
    pane.Unbind_Boxes();
  }
}

}  // namespace
