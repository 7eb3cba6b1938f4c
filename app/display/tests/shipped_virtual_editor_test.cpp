// The virtual editor over the shipped KJV, in the test's own engine and catalogue (a copy of the
// work as the CTest fixture shipped_works installed it). A 600 by 400 editor at Gen 1:1 with the
// program's keep count of 3 is scrolled line by line through Genesis and page by page to Rev
// 22:21; keys are set inside and outside the window. Pictures of the pages it shows go to
// build/tests/virtual_editor_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/scroller.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/reference_work.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

// Book numbers from 0 (Genesis) as the canon counts them.
uint32_t verse(uint32_t book, uint32_t chapter, uint32_t number) { return BibleInfo.verse(chapter, number, book); }
constexpr uint32_t GENESIS = 0, JOHN = 42, REVELATION = 65;

std::string Output_Path(const std::string& name) {
  QDir().mkpath(VIRTUAL_EDITOR_OUTPUT_DIR);
  return std::string(VIRTUAL_EDITOR_OUTPUT_DIR) + "/" + name;
}

class ShippedVirtualEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::App();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Register_Work_Text_Renderer();
    for (const char* name : {"KJV"}) {
      const int32_t id = env.install_copy(shipped_works + "/" + name + ".KSR");
      ASSERT_GE(id, 0) << name;
      catalogue.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id)));
    }
  }
  void TearDown() override {
    editor.reset();
    source.reset();
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  app_core::TReference_Work_Info& entry(size_t n) { return *app_core::Reference_Work_List().Get_Item(catalogue[n]); }
  // A 600 by 400 editor with the keep count of 3 over the work's section at the key.
  void Open(size_t work, uint8_t kind, uint32_t key) {
    source = std::make_unique<TText_Section_Iterator>(catalogue[work], kind);
    source->Set_Paragraph_Key_Sync(source->Paragraph_Key_Sync_Supported());
    source->Set_Key(key);
    editor = std::make_unique<TVirtual_Editor>();
    editor->Keep_Count = 3;
    editor->resize(600, 400);
    editor->show();
    QApplication::processEvents();
    editor->Set_Data_Source(source.get());
  }
  TDisplay& Display() { return editor->Editor().Display(); }
  int32_t Bottom_Paragraph() {
    int32_t pixels = 0, paragraph = 0;
    Display().Bottom_Line(pixels, paragraph);
    return paragraph;
  }
  void Save(const std::string& name) { editor->grab().save(QString::fromStdString(Output_Path(name))); }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<int32_t> catalogue;  // KJV
  std::unique_ptr<TText_Section_Iterator> source;
  std::unique_ptr<TVirtual_Editor> editor;
};

constexpr size_t KJV = 0;

// Line by line through Genesis and page by page to the end: at every step at most 3 paragraphs
// above the top one and 3 below the last visible one, the bar's range the source's positions.
TEST_F(ShippedVirtualEditor, ScrollingThroughTheBibleKeepsThreeEachWay) {
  Open(KJV, DK_Bible, verse(GENESIS, 1, 1));
  Save("kjv_first_page.png");
  EXPECT_EQ(editor->Paragraph_Position(0).key, verse(GENESIS, 1, 1));
  TControlScroller& bar = *editor->Vertical_Scrollbar();
  EXPECT_EQ(bar.Max(), source->Position_Count() - 1);
  EXPECT_FALSE(bar.isHidden());

  struct Phase {
    const char* name;
    int32_t code;
    uint32_t until_top_key;  // the phase ends when the top paragraph reaches this key (0: never)
    int steps;               // at most this many steps (exactly, without a key to reach)
  };
  const uint32_t end = verse(REVELATION, 22, 21);
  const Phase phases[] = {
      {"line by line through Genesis", SB_LINEDOWN, verse(GENESIS + 1, 1, 1), 20000},
      {"page by page back", SB_PAGEUP, 0, 20},
      {"line by line back", SB_LINEUP, 0, 100},
      {"page by page to Rev 22:21", SB_PAGEDOWN, end, 20000},
      {"line by line back from the end", SB_LINEUP, 0, 100},
      {"page by page to the end again", SB_PAGEDOWN, end, 100},
  };
  for (const Phase& phase : phases) {
    int steps = 0;
    for (; steps < phase.steps; ++steps) {
      const uint32_t top_key = editor->Paragraph_Position(Display().Top_Paragraph()).key;
      if (phase.until_top_key != 0 && top_key >= phase.until_top_key) break;
      if (phase.code == SB_PAGEDOWN && editor->Last_Position().key == end && bar.Position() == bar.Max()) break;
      int32_t position = bar.Position();
      editor->Vertical_Scroll(bar, phase.code, position);
      const int32_t top = Display().Top_Paragraph(), count = editor->Paragraph_Count();
      ASSERT_LE(top, 3) << phase.name << " step " << steps;
      ASSERT_LE(count - 1 - Bottom_Paragraph(), 3) << phase.name << " step " << steps;
      ASSERT_EQ(editor->First_Position(), editor->Paragraph_Position(0)) << phase.name << " step " << steps;
      ASSERT_EQ(editor->Last_Position(), editor->Paragraph_Position(count - 1)) << phase.name << " step " << steps;
      ASSERT_EQ(bar.Max(), source->Position_Count() - 1);
    }
    if (phase.until_top_key != 0) EXPECT_LT(steps, phase.steps) << phase.name << " did not arrive";
  }
  EXPECT_EQ(editor->Last_Position().key, end);
  EXPECT_EQ(bar.Max(), source->Position_Count() - 1);
}

TEST_F(ShippedVirtualEditor, LastAndFirstPages) {
  Open(KJV, DK_Bible, verse(GENESIS, 1, 1));
  editor->Go_To_Last();
  Save("kjv_last_page.png");
  EXPECT_TRUE(Display().Display_Full());
  EXPECT_FALSE(editor->Vertical_Scrollbar()->isHidden());
  // The last verse ends at the bottom of the view.
  EXPECT_EQ(editor->Paragraph_Position(Bottom_Paragraph()).key, verse(REVELATION, 22, 21));
  int32_t bottom_y = 0, paragraph = 0;
  const int32_t line = Display().Bottom_Line(bottom_y, paragraph);
  EXPECT_EQ(paragraph, editor->Paragraph_Count() - 1);
  EXPECT_EQ(line, Display().Paragraph(paragraph)->Line_Count());
  EXPECT_LE(bottom_y, Display().Height());
  EXPECT_GT(Display().Top_Paragraph() + editor->Paragraph_Position(0).key, verse(REVELATION, 22, 1))
      << "the page was not filled upwards";
  EXPECT_NE(editor->Paragraph_Position(Display().Top_Paragraph()).key, verse(REVELATION, 22, 21));
  editor->Go_To_First();
  EXPECT_EQ(Display().Top_Paragraph(), 0);
  EXPECT_EQ(editor->Paragraph_Position(0).key, verse(GENESIS, 1, 1));
}

// A far key reloads the window there; a loaded key only moves the caret.
TEST_F(ShippedVirtualEditor, SetKeyReloadsOrMovesTheCaret) {
  Open(KJV, DK_Bible, verse(GENESIS, 1, 1));
  const uint32_t john_3_16 = verse(JOHN, 3, 16), john_3_17 = verse(JOHN, 3, 17);
  editor->Set_Key(john_3_16, editor->Editor().Caret_Position());
  Save("kjv_john_3_16.png");
  EXPECT_EQ(editor->First_Position().key, john_3_16);
  EXPECT_EQ(editor->Caret_Key(), john_3_16);
  const std::string shown = Display().Plain_Text();
  EXPECT_NE(shown.find("For God so loved the world"), std::string::npos);
  EXPECT_EQ(shown.find("In the beginning"), std::string::npos);

  const Titerator_position first = editor->First_Position();
  editor->Set_Key(john_3_17, editor->Editor().Caret_Position());
  EXPECT_EQ(editor->First_Position(), first);
  EXPECT_EQ(Display().Plain_Text(), shown);
  EXPECT_EQ(editor->Caret_Key(), john_3_17);
}

// The offset's paragraph position and place in it: what "the same characters" means across loads.
struct TSource_Place {
  Titerator_position position;
  int32_t offset;
  bool operator==(const TSource_Place&) const = default;
};

// John 3:16-17 selected, scrolled page by page until both verses are trimmed away, and back:
// the same characters are selected again.
TEST_F(ShippedVirtualEditor, ASelectionSurvivesItsVersesBeingTrimmed) {
  const uint32_t john_3_16 = verse(JOHN, 3, 16), john_3_17 = verse(JOHN, 3, 17);
  Open(KJV, DK_Bible, john_3_16);
  const int32_t start = editor->Key_Tag_Offset(john_3_16) + 1;
  const int32_t last = Display().Paragraph_With_Position(editor->Key_Tag_Offset(john_3_17));
  const int32_t end = TDisplay::Make_Position(last, Display().Paragraph_Size(last));
  editor->Editor().Set_Selection_Range(0, start, end, true);
  auto place = [&](int32_t offset) {
    const int32_t paragraph = Display().Paragraph_With_Position(offset);
    return TSource_Place{editor->Paragraph_Position(paragraph), offset - TDisplay::Make_Position(paragraph, 0)};
  };
  const TSource_Place start_place = place(start), end_place = place(end);
  const std::string text = editor->Selection_Text(0, true, false);
  EXPECT_NE(text.find("For God so loved the world"), std::string::npos);
  EXPECT_NE(text.find("For God sent not his Son"), std::string::npos);

  TControlScroller& bar = *editor->Vertical_Scrollbar();
  int pages = 0;
  for (; pages < 10 && editor->Selection_End_Offset(0) != -1; ++pages) {
    int32_t position = bar.Position();
    editor->Vertical_Scroll(bar, SB_PAGEDOWN, position);
  }
  ASSERT_EQ(editor->Selection_Start_Offset(0), -1) << "not trimmed after " << pages << " pages";
  ASSERT_EQ(editor->Selection_End_Offset(0), -1);
  EXPECT_FALSE(editor->Is_Loaded(start_place.position));
  EXPECT_TRUE(editor->Has_Selection(0));
  for (int n = 0; n < pages + 3 && !(editor->Is_Loaded(start_place.position) && editor->Is_Loaded(end_place.position));
       ++n) {
    int32_t position = bar.Position();
    editor->Vertical_Scroll(bar, SB_PAGEUP, position);
  }
  ASSERT_TRUE(editor->Is_Loaded(start_place.position));
  ASSERT_TRUE(editor->Is_Loaded(end_place.position));
  EXPECT_EQ(place(editor->Selection_Start_Offset(0)), start_place);
  EXPECT_EQ(place(editor->Selection_End_Offset(0)), end_place);
  EXPECT_EQ(editor->Selection_Text(0, true, false), text);
}

// From John 3:16 to a verse 200 verses below the window: the end is 2147483647, the text is the
// engine's plain text of every verse between, and the window holds the same paragraphs after.
TEST_F(ShippedVirtualEditor, ASelectionFarBelowTheWindowHasItsWholeText) {
  const uint32_t john_3_16 = verse(JOHN, 3, 16);
  Open(KJV, DK_Bible, john_3_16);
  const uint32_t far = editor->Last_Position().key + 200;
  const int32_t start = editor->Key_Tag_Offset(john_3_16) + 1;
  editor->Editor().Set_Selection_Range(0, start, start + 1, true);
  // Go down to the far verse and extend the selection to its end, then come back.
  editor->Set_Key(far, editor->Editor().Caret_Position());
  const int32_t far_paragraph = Display().Paragraph_With_Position(editor->Key_Tag_Offset(far));
  ASSERT_EQ(editor->Paragraph_Position(far_paragraph).key, far);
  editor->Editor().Set_Selection_Range(
      0, -1, TDisplay::Make_Position(far_paragraph, Display().Paragraph_Size(far_paragraph)), true);
  editor->Set_Key(john_3_16, editor->Editor().Caret_Position());
  ASSERT_EQ(editor->First_Position().key, john_3_16);
  ASSERT_LT(editor->Last_Position().key + 200, far + 20);
  EXPECT_EQ(editor->Selection_Start_Offset(0), start);
  EXPECT_EQ(editor->Selection_End_Offset(0), 2147483647);
  EXPECT_EQ(editor->Selection_End_Key(0), far);

  std::vector<Titerator_position> paragraphs;
  for (int32_t p = 0; p < editor->Paragraph_Count(); ++p) paragraphs.push_back(editor->Paragraph_Position(p));
  const std::string shown = Display().Plain_Text();

  // Each verse's text ends with its paragraph end; the selection ends before the last one.
  std::string expected;
  for (uint32_t key = john_3_16; key <= far; ++key) expected += entry(KJV).Render_Key_Text(DK_Bible, key);
  ASSERT_EQ(expected.substr(expected.size() - 2), "\r\n");
  expected.resize(expected.size() - 2);
  const std::string text = editor->Selection_Text(0, true, false);
  EXPECT_EQ(text, expected);

  std::vector<Titerator_position> after;
  for (int32_t p = 0; p < editor->Paragraph_Count(); ++p) after.push_back(editor->Paragraph_Position(p));
  EXPECT_EQ(after, paragraphs);
  EXPECT_EQ(Display().Plain_Text(), shown);
  EXPECT_EQ(editor->Selection_End_Offset(0), 2147483647);
}

}  // namespace
