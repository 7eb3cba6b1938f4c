// The bookmark place of a footnote pane over a copy of the installed KJV, in the test's own engine
// and catalogue, on Qt's offscreen platform: the pane's editor shows the footnotes of a verse of
// Genesis 1, and wherever the caret stands in a footnote (on its label, which comes before the
// footnote's tag, or in its text) the place is that footnote: kind 13, its number as key, "Footnote
// for" the verse as reference text and name; a name already taken gives the numbered name; a verse
// without footnotes gives no place.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "app_core/bookmarks.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/footnote_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_shell/global_actions.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "pane_test_support.h"
#include "platform/paths.h"
#include "testsupport/book_names.h"
#include "testsupport/engine_env.h"

namespace {

using app_script::TVLDR_Control;

// The installed works' folder, read before the test's own engine takes the root over.
const std::string installed_works = platform::resolve_path("C:\\Larkmoor\\Works");

class FootnoteBookmark : public pane_test::Panes {
 protected:
  FootnoteBookmark() {
    foundation::Fill_Kind_Nouns();
    Write_Book_Names();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const int32_t id = env.install_copy(installed_works + "/KJV.KSR");
    if (id >= 0) kjv = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    app_core::Bookmark_List().assign(1, app_core::BOOKMARK_LIST_DELIMITER);
  }
  ~FootnoteBookmark() override {
    app_core::Bookmark_List().assign(1, app_core::BOOKMARK_LIST_DELIMITER);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t kjv = -1;
};

TEST_F(FootnoteBookmark, TheFootnoteAtTheCaretIsTheBookmarksPlace) {
  ASSERT_GE(kjv, 0);
  app_core::TReference_Work_Info& work = *app_core::Reference_Work_List().Get_Item(kjv);
  TVLDR_Control pane;
  pane.Set_Pane_Reference_Work(kjv);
  pane.Data_Kind = foundation::DK_Footnote;
  display::TVLDR_Virtual_Editor* editor = pane.Ensure_Editor();
  pane.resize(500, 800);
  pane.show();
  display::TFootnote_Iterator source(kjv, foundation::DK_Bible);
  auto* face = dynamic_cast<display::TVirtual_Editor_Interface*>(&editor->Virtual_Editor());
  ASSERT_NE(face, nullptr);
  source.Set_Editor(face->Virtual_Editor());

  // The first verse of Genesis 1 with two footnotes or more.
  uint32_t verse = 0;
  for (uint32_t number = 1; number <= 31 && verse == 0; ++number) {
    const uint32_t key = BibleInfo.verse(1, number, 0);
    source.Load_Footnotes(key);
    if (source.Footnote_Count() >= 2) verse = key;
  }
  ASSERT_NE(verse, 0u) << "no verse of Genesis 1 has two footnotes";
  std::vector<uint32_t> numbers;
  app_core::TRSK_Record record{};
  for (int32_t i = 0; i < source.Footnote_Count(); ++i) {
    source.Footnotes()->Get_Record(i, record);
    numbers.push_back(record.Key);
  }
  ASSERT_NE(numbers[0], numbers[1]);
  source.Restart();
  editor->Virtual_Editor().Set_Data_Source(&source);
  QApplication::processEvents();
  display::TVirtual_Editor& ve = *face->Virtual_Editor();
  ASSERT_GE(ve.Paragraph_Count(), int32_t(numbers.size()));

  const std::string verse_text = app_core::Reference_Text_For_Kind(kjv, foundation::DK_Bible, int32_t(verse));
  ASSERT_NE(verse_text.find("1:"), std::string::npos) << verse_text;
  const std::string name = "Footnote for " + verse_text;
  // The caret at the start of each footnote's first paragraph (before its label and tag) and at
  // its end (after the tag, in the footnote's text).
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int32_t paragraph = ve.Paragraph_Of_Key(uint32_t(i));
    ASSERT_GE(paragraph, 0) << i;
    const struct {
      const char* where;
      int32_t position;
    } carets[] = {{"at the label", display::TDisplay::Make_Position(paragraph, 0)},
                  {"in the text", face->Paragraph_End_Position(paragraph)}};
    for (const auto& c : carets) {
      SCOPED_TRACE(std::to_string(i) + " " + c.where);
      ve.Editor().Set_Caret_Position(c.position);
      display::TTag tag{};
      ASSERT_TRUE(ve.Footnote_Tag_At_Caret(tag));
      EXPECT_EQ(tag.type, TAG_FOOTNOTE_KEY);
      EXPECT_EQ(tag.value, numbers[i]);
      app_shell::TBookmark_Place place;
      ASSERT_TRUE(app_shell::Bookmark_Place_Of_Pane(&pane, place));
      EXPECT_EQ(place.Work_Name, work.Full_Name());
      EXPECT_EQ(place.Kind, foundation::DK_Footnote);
      EXPECT_EQ(place.Key, int32_t(numbers[i]));
      EXPECT_EQ(place.Key_Text, name);
      EXPECT_EQ(place.Default_Name, name);
    }
  }

  // A bookmark of that name already (in another case): the numbered name is proposed instead.
  app_core::TBookmark taken{"FOOTNOTE FOR " + verse_text, work.Full_Name(), foundation::DK_Footnote,
                            int32_t(numbers[0]), 0, 0};
  app_core::Add_Bookmark_Entry(app_core::Bookmark_Entry(taken));
  app_shell::TBookmark_Place place;
  ASSERT_TRUE(app_shell::Bookmark_Place_Of_Pane(&pane, place));
  EXPECT_EQ(place.Key_Text, name);
  EXPECT_EQ(place.Default_Name, "Bookmark 2");

  // A verse without footnotes shows the "No footnote" message and gives no place.
  source.Load_Footnotes(BibleInfo.verse(3, 16, 42));
  ASSERT_EQ(source.Footnote_Count(), 0);
  ve.Reload_All();
  QApplication::processEvents();
  ve.Editor().Set_Caret_Position(display::TDisplay::Make_Position(0, 0));
  display::TTag none{};
  EXPECT_FALSE(ve.Footnote_Tag_At_Caret(none));
  EXPECT_FALSE(app_shell::Bookmark_Place_Of_Pane(&pane, place));
  editor->Virtual_Editor().Set_Data_Source(nullptr);
}

}  // namespace
