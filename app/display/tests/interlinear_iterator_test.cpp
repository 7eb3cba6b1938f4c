// The interlinear iterator over the fixture works that fixtures/make_interlinear_works.sh makes
// from readable sources (Hebrew Gen 1:1-3 and Mal 4:6, Greek Matt 1:1-3 and John 3:16, with
// their transliterations, Strong's numbers, Textus Receptus numbers, word mappings onto one
// English text, and parsings), in the test's own engine and catalogue: stepping across the
// testaments, indexes, the calls a verse renders through a recording render interface in both
// layouts, the Strong's toggle, the parsing line, verse labels, and a side that is not
// installed. Pictures of John 3:16 in a virtual editor go to build/tests/virtual_editor_output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_core/search_hit_list.h"
#include "app_core/catalogue_lookups.h"
#include "app_display/editor_face.h"
#include "app_display/interlinear_iterator.h"
#include "app_display/interlinear_reference_work.h"
#include "app_display/render_interface.h"
#include "app_display/virtual_editor.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/section_hits.h"
#include "engine_api/list_api.h"
#include "section_ids/section_ids.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"
#include "platform/test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

// The captions of the pane's lines, by kind.
const std::string ORIGINAL = "Original Greek/Hebrew", TRANSLITERATED = "Transliterated Greek/Hebrew",
                  ENGLISH = "English Translation", NESTLE = "Nestle's Strong's Numbers",
                  TEXTUS_RECEPTUS = "Textus Receptus Strong's Numbers", STRONGS = "Strong's Numbers",
                  PARSINGS = "Parsings";

// Options as the pane's form gives them.
struct Toptions final : TInterlinear_Options_Source {
  std::vector<std::string> lines;
  bool horizontal = false, show_9999 = false, reverse_hebrew = false, reverse_english = false;
  std::vector<std::string> Interlinear_Selected() const override { return lines; }
  bool Interlinear_Horizontal_Display() const override { return horizontal; }
  bool Show_9999() const override { return show_9999; }
  bool Reverse_Hebrew() const override { return reverse_hebrew; }
  bool Reverse_English_In_OT() const override { return reverse_english; }
};

// A render interface that writes the calls of a verse's layout as lines: "paragraph NAME D" (D
// the style's text direction), "tag TYPE VALUE", "text T" (a no-break space as "_"), "tab",
// "eol", "line" (Begin_Line), "block", "end block", "end paragraph", "script N"; and
// "parsing mark M type T" for the base fields when a text arrives while a parsing mark is set.
class Trecording final : public TRender_Interface {
 public:
  void begin_paragraph(const Tparagraph_style_api* style) override {
    calls.push_back("paragraph " + std::string(style && style->get_name() ? style->get_name() : "") + " " +
                    std::to_string(style ? style->get_text_direction() : 0));
  }
  void add_tag(Ttag tag) override {
    calls.push_back("tag " + std::to_string(tag.type) + " " + std::to_string(tag.value));
  }
  TUEC add_text(char* text, uint32_t length) override {
    std::string t(text, length);
    for (char& c : t)
      if (c == char(0xA0)) c = '_';
    if (Second_Mark) calls.push_back("parsing mark " + std::to_string(Second_Mark) + " type " + std::to_string(Space_Tag_Type));
    calls.push_back("text " + t);
    return {0, 0};
  }
  TUEC add_tab() override { return record("tab"); }
  TUEC add_eol() override { return record("eol"); }
  void Begin_Line() override { record("line"); }
  void start_block(const Tnested_block_style*) override { record("block"); }
  void end_block(bool) override { record("end block"); }
  void end_paragraph() override { record("end paragraph"); }
  void Set_Script(int32_t script) override { calls.push_back("script " + std::to_string(script)); }

  // The calls that carry words and the layout's breaks, with the tags of the engine's lines left out.
  std::vector<std::string> layout() const {
    std::vector<std::string> kept;
    for (const std::string& c : calls)
      if (c.rfind("tag 12 ", 0) != 0 && c.rfind("tag 9 ", 0) != 0 && c.rfind("tag 30 ", 0) != 0 &&
          c.rfind("script", 0) != 0 && c.rfind("parsing", 0) != 0)
        kept.push_back(c);
    return kept;
  }
  std::vector<std::string> calls;

 private:
  TUEC record(const char* call) {
    calls.push_back(call);
    return {0, 0};
  }
};

// The calls of the first word group of a layout: from its start ("block" or "line") to the start
// of the next.
std::vector<std::string> first_group(const std::vector<std::string>& calls, const char* start) {
  auto from = std::find(calls.begin(), calls.end(), start);
  if (from == calls.end()) return {};
  auto to = std::find(from + 1, calls.end(), start);
  return std::vector<std::string>(from, to);
}

std::string& Fixture_Folder() {
  static std::string folder;
  return folder;
}

const std::vector<std::string> ALL_WORKS = {"FixEnglish", "FixHebrew",   "FixHebrewTrn", "FixHebrewStr",
                                            "FixHebrewMap", "FixGreek",  "FixGreekTrn",  "FixGreekStr",
                                            "FixGreekTR",  "FixGreekMap", "FixParsings"};

class InterlinearIterator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Fixture_Folder() = std::filesystem::temp_directory_path().string() + "/veldaro-interlinear-" + std::to_string(::getpid());
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(SOURCE_DIR) + "/fixtures/make_interlinear_works.sh", BUILD_DIR, Fixture_Folder()});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(Fixture_Folder(), ignored);
  }
  void SetUp() override {
    display_test::App();
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  void TearDown() override {
    iterator.reset();
    app_core::Reference_Work_List().Clear();
    app_core::Release_Style_Caches();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Installs copies of the fixture works (file names without ".KDR") into the engine and the
  // catalogue, then makes the iterator with the options.
  void Open(const std::vector<std::string>& works = ALL_WORKS) {
    for (const std::string& name : works) {
      const int32_t id = env.install_copy(Fixture_Folder() + "/" + name + ".KDR");
      ASSERT_GE(id, 0) << name;
      app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
    }
    iterator = std::make_unique<TInterlinear_Iterator>(-1, DK_Interlinear);
    iterator->Set_Options(&options);
  }
  // The key of "Book C:V" for the books of the fixtures (the test's engine has the canon but no
  // book names).
  static uint32_t Verse(const std::string& text) {
    const std::pair<const char*, uint32_t> books[] = {{"Gen", 0}, {"Mal", 38}, {"Matt", 39}, {"John", 42}};
    const size_t blank = text.find(' '), colon = text.find(':');
    for (const auto& [name, book] : books)
      if (text.substr(0, blank) == name)
        return BibleInfo.verse(uint32_t(std::stoul(text.substr(blank + 1, colon - blank - 1))),
                               uint32_t(std::stoul(text.substr(colon + 1))), book);
    return 0xFFFFFFFFu;
  }
  // The layout of the verse at the key.
  std::vector<std::string> Render_At(const char* verse, bool* result = nullptr) {
    iterator->Set_Key(Verse(verse));
    Trecording ri;
    const bool rendered = iterator->Render(&ri);
    if (result) *result = rendered;
    return ri.calls;
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  Toptions options;
  std::unique_ptr<TInterlinear_Iterator> iterator;
};

TEST(InterlinearLineKind, CaptionsGiveTheirKinds) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {ORIGINAL, 1}, {TRANSLITERATED, 2}, {ENGLISH, 3}, {NESTLE, 4}, {TEXTUS_RECEPTUS, 5},
      {STRONGS, 6},  {PARSINGS, 7},       {"", 0},      {"strong's numbers", 0}, {"Strong's Numbers ", 0},
  };
  for (const auto& [caption, kind] : cases) EXPECT_EQ(Interlinear_Line_Kind(caption), kind) << caption;
}

// Stepping with the range over both testaments: each case sets a key, then moves.
TEST_F(InterlinearIterator, StepsAcrossTheTestaments) {
  Open();
  const uint32_t nt = app_core::First_NT_Reference();
  ASSERT_EQ(nt, Verse("Matt 1:1"));
  // The canon's keys run on: the Old Testament's last verse is the key before it.
  ASSERT_EQ(Verse("Mal 4:6"), nt - 1);
  EXPECT_EQ(iterator->Get_Key_Range().first, Verse("Gen 1:1"));
  EXPECT_EQ(iterator->Get_Key_Range().last, Verse("John 3:16"));
  EXPECT_EQ(iterator->Get_Key(), Verse("Gen 1:1"));
  struct Tcase {
    const char* from;
    bool forward;
    bool moved;
    const char* to;
  };
  const Tcase cases[] = {
      {"Mal 4:6", true, true, "Matt 1:1"},   // NT - 1: on to the New Testament's first verse
      {"Matt 1:1", false, true, "Mal 4:6"},  // NT: back to the Old Testament's last
      {"Gen 1:3", true, true, "Mal 4:6"},    // over the keys without a verse
      {"Matt 1:3", true, true, "John 3:16"},
      {"John 3:16", true, false, "John 3:16"},  // the last key: no move
      {"Gen 1:1", false, false, "Gen 1:1"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.forward ? " next" : " prior"));
    iterator->Set_Key(Verse(c.from));
    ASSERT_EQ(iterator->Get_Key(), Verse(c.from));
    EXPECT_EQ(c.forward ? iterator->Move_To_Next() : iterator->Move_To_Prior(), c.moved);
    EXPECT_EQ(iterator->Get_Key(), Verse(c.to));
  }
  // A walk from a restart visits every verse of both sides in order.
  iterator->Set_Key_Range(iterator->Get_Key_Range());
  std::vector<uint32_t> walked;
  while (iterator->Move_To_Next()) walked.push_back(iterator->Get_Key());
  std::vector<uint32_t> verses;
  for (const char* v : {"Gen 1:1", "Gen 1:2", "Gen 1:3", "Mal 4:6", "Matt 1:1", "Matt 1:2", "Matt 1:3", "John 3:16"})
    verses.push_back(Verse(v));
  EXPECT_EQ(walked, verses);
  iterator->Restart();
  walked.clear();
  while (iterator->Move_To_Prior()) walked.push_back(iterator->Get_Key());
  std::reverse(walked.begin(), walked.end());
  EXPECT_EQ(walked, verses);
}

// A key range holds the iterator to its verses, on either side, at the testaments' meeting and
// over it: a walk from a restart visits those alone, the steps stop at its ends and the count is
// theirs. The whole range set again walks every verse of both sides.
TEST_F(InterlinearIterator, AKeyRangeHoldsTheWalkToItsVerses) {
  Open();
  const Tkey_range whole = iterator->Get_Key_Range();
  struct Tcase {
    const char* first;
    const char* last;
    std::vector<const char*> walked;
  };
  const Tcase cases[] = {
      {"Gen 1:2", "Gen 1:2", {"Gen 1:2"}},
      {"Mal 4:6", "Mal 4:6", {"Mal 4:6"}},
      {"Matt 1:1", "Matt 1:1", {"Matt 1:1"}},
      {"John 3:16", "John 3:16", {"John 3:16"}},
      {"Mal 4:6", "Matt 1:2", {"Mal 4:6", "Matt 1:1", "Matt 1:2"}},
      {"Gen 1:3", "Matt 1:1", {"Gen 1:3", "Mal 4:6", "Matt 1:1"}},
      {"Gen 1:1", "John 3:16", {"Gen 1:1", "Gen 1:2", "Gen 1:3", "Mal 4:6", "Matt 1:1", "Matt 1:2", "Matt 1:3", "John 3:16"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " to " + c.last);
    std::vector<uint32_t> expected;
    for (const char* verse : c.walked) expected.push_back(Verse(verse));
    iterator->Set_Key_Range(Tkey_range(Verse(c.first), Verse(c.last)));
    EXPECT_EQ(iterator->Get_Key_Range().first, expected.front());
    EXPECT_EQ(iterator->Get_Key_Range().last, expected.back());
    // A verse alone counts one key (the other side's verses count none).
    if (expected.size() == 1) EXPECT_EQ(iterator->Key_Count(), 1);
    std::vector<uint32_t> walked;
    while (iterator->Move_To_Next()) walked.push_back(iterator->Get_Key());
    EXPECT_EQ(walked, expected);
    // The steps stop at the range's ends.
    iterator->Set_Key(expected.back());
    EXPECT_FALSE(iterator->Move_To_Next());
    EXPECT_EQ(iterator->Get_Key(), expected.back());
    iterator->Set_Key(expected.front());
    EXPECT_FALSE(iterator->Move_To_Prior());
    EXPECT_EQ(iterator->Get_Key(), expected.front());
    // The range's verses render as they do in the whole range.
    options.lines = {ENGLISH};
    Trecording ri;
    EXPECT_TRUE(iterator->Render(&ri));
  }
  iterator->Set_Key_Range(whole);
  EXPECT_EQ(iterator->Key_Count(), iterator->Old_Testament()->Key_Count() + iterator->New_Testament()->Key_Count());
  std::vector<uint32_t> walked;
  while (iterator->Move_To_Next()) walked.push_back(iterator->Get_Key());
  EXPECT_EQ(walked.size(), 8u);
}

TEST_F(InterlinearIterator, IndexesCountTheOldTestamentFirst) {
  Open();
  TBinary_Section_Iterator& old_half = *iterator->Old_Testament();
  TBinary_Section_Iterator& new_half = *iterator->New_Testament();
  const int32_t old_count = old_half.Key_Count();
  EXPECT_EQ(iterator->Key_Count(), old_count + new_half.Key_Count());
  EXPECT_EQ(iterator->Position_Count(), old_half.Position_Count() + new_half.Position_Count());
  for (const char* verse : {"Gen 1:1", "Gen 1:3", "Mal 4:6", "Matt 1:1", "Matt 1:3", "John 3:16"}) {
    SCOPED_TRACE(verse);
    iterator->Set_Key(Verse(verse));
    const bool old_side = Verse(verse) < app_core::First_NT_Reference();
    TBinary_Section_Iterator& half = old_side ? old_half : new_half;
    const int32_t index = iterator->Position_Index();
    EXPECT_EQ(index, (old_side ? 0 : old_count) + half.Position_To_Index(Make_Position(0, Verse(verse))));
    EXPECT_EQ(iterator->Index_To_Position(index).key, Verse(verse));
  }
  // A position of the other testament counts on its own side.
  iterator->Set_Key(Verse("Gen 1:1"));
  EXPECT_EQ(iterator->Position_To_Index(Make_Position(0, Verse("John 3:16"))),
            old_count + new_half.Position_To_Index(Make_Position(0, Verse("John 3:16"))));
  iterator->Set_Key(Verse("John 3:16"));
  EXPECT_EQ(iterator->Position_To_Index(Make_Position(0, Verse("Gen 1:3"))), 2);
}

// The key before the New Testament's first is the Old Testament's last verse, and renders as one.
TEST_F(InterlinearIterator, TheOldTestamentsLastVerseRenders) {
  Open();
  options.lines = {ENGLISH};
  bool result = false;
  Trecording shape;
  shape.calls = Render_At("Mal 4:6", &result);
  ASSERT_EQ(iterator->Get_Key(), app_core::First_NT_Reference() - 1);
  EXPECT_TRUE(result);
  EXPECT_EQ(first_group(shape.layout(), "line"), (std::vector<std::string>{"line", "text And_he_shall_turn", "tab", "eol"}));
  EXPECT_EQ(std::count(shape.calls.begin(), shape.calls.end(), "line"), 15);
}

// The vertical layout: one line per word group, the chosen lines side by side, each followed by
// a tab; the original and transliterated lines are not shown there and leave no tab.
TEST_F(InterlinearIterator, VerticalLayoutLeavesOutTheOriginalLines) {
  Open();
  options.lines = {ORIGINAL, ENGLISH, TRANSLITERATED, STRONGS, PARSINGS};
  bool result = false;
  const std::vector<std::string> calls = Render_At("John 3:16", &result);
  EXPECT_TRUE(result);
  Trecording shape;
  shape.calls = calls;
  const std::vector<std::string> layout = shape.layout();
  ASSERT_GE(layout.size(), 2u);
  EXPECT_EQ(layout[0], "paragraph Interlinear - Vertical 0");
  EXPECT_EQ(layout[1], "tag 6 " + std::to_string(Verse("John 3:16")));
  EXPECT_EQ(first_group(layout, "line"),
            (std::vector<std::string>{"line", "text so", "tab", "text <", "text 3779", "text >", "tab", "text ADV", "tab",
                                      "eol"}));
  EXPECT_EQ(std::count(layout.begin(), layout.end(), "line"), 25);
  EXPECT_EQ(layout.back(), "end paragraph");
  EXPECT_EQ(std::count(layout.begin(), layout.end(), "block"), 0);
}

// The horizontal layout: the verse label in a block of its own, then one block per word group
// with the chosen lines one under the other, the blocks a blank apart.
TEST_F(InterlinearIterator, HorizontalLayoutShowsEveryLineOfAWordGroup) {
  Open();
  options.horizontal = true;
  options.lines = {ORIGINAL, TRANSLITERATED, ENGLISH, STRONGS, PARSINGS};
  const std::vector<std::string> calls = Render_At("Matt 1:1");
  Trecording shape;
  shape.calls = calls;
  const std::vector<std::string> layout = shape.layout();
  ASSERT_GE(layout.size(), 10u);
  const std::vector<std::string> start(layout.begin(), layout.begin() + 9);
  EXPECT_EQ(start, (std::vector<std::string>{"paragraph Interlinear - Horizontal 0",
                                              "tag 6 " + std::to_string(Verse("Matt 1:1")), "block", "paragraph  0",
                                              "text 1:1", "end paragraph", "end block", "text  ", "block"}));
  // The first word group: its block's paragraph, then each line and its end.
  const std::vector<std::string> first(layout.begin() + 8, layout.begin() + 8 + 18);
  EXPECT_EQ(first, (std::vector<std::string>{"block", "paragraph Interlinear - Block 0", "text Bibloj", "eol",
                                              "text biblos", "eol", "text The_book", "eol", "text <", "text 976",
                                              "text >", "eol", "text N-NSF", "eol", "end paragraph", "end block",
                                              "text  ", "block"}));
  EXPECT_EQ(std::count(layout.begin(), layout.end(), "block"), 9);  // the label and eight word groups
  EXPECT_EQ(layout.back(), "end paragraph");
  EXPECT_EQ(layout[layout.size() - 2], "end block");  // no blank after the last group
  // The label is written in superscript and the script set back after it.
  const auto label = std::find(calls.begin(), calls.end(), "text 1:1");
  ASSERT_NE(label, calls.end());
  EXPECT_EQ(std::count(calls.begin(), label, "script 2"), 1);
  EXPECT_NE(std::find(label, calls.end(), "script 0"), calls.end());
}

TEST_F(InterlinearIterator, VerseLabelsGiveTheChapterOnlyForAVerseOne) {
  Open();
  options.horizontal = true;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Matt 5:1", "5:1"}, {"Matt 1:7", "7"}, {"Matt 1:1", "1:1"}, {"John 3:16", "16"}, {"Gen 1:2", "2"}};
  for (const auto& [verse, label] : cases) {
    SCOPED_TRACE(verse);
    const std::vector<std::string> calls = Render_At(verse);
    ASSERT_EQ(iterator->Get_Key(), Verse(verse));
    ASSERT_GE(calls.size(), 6u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("text ") + label), calls.end());
  }
}

// The "Strong's Numbers" line: in the New Testament the toggle picks the Textus Receptus numbers
// (the fixture's numbers differ at the first word); the Old Testament always shows its one list.
// The Nestle and Textus Receptus lines show only in the New Testament.
TEST_F(InterlinearIterator, TheStrongsToggleChangesOnlyTheNewTestament) {
  Open();
  struct Tcase {
    const char* verse;
    std::string line;
    bool textus_receptus;
    std::vector<std::string> shown;
  };
  const std::vector<Tcase> cases = {
      {"Matt 1:1", STRONGS, false, {"text <", "text 976", "text >"}},
      {"Matt 1:1", STRONGS, true, {"text <", "text 975", "text >"}},
      {"John 3:16", STRONGS, true, {"text <", "text 3778", "text >"}},
      {"Matt 1:1", NESTLE, true, {"text <", "text 976", "text >"}},
      {"Matt 1:1", TEXTUS_RECEPTUS, false, {"text <", "text 975", "text >"}},
      {"Gen 1:1", STRONGS, false, {"text 7225"}},
      {"Gen 1:1", STRONGS, true, {"text 7225"}},
      {"Gen 1:1", NESTLE, false, {}},
      {"Gen 1:1", TEXTUS_RECEPTUS, true, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::string(c.verse) + " " + c.line + (c.textus_receptus ? " TR" : ""));
    options.lines = {c.line};
    iterator->Set_Textus_Receptus(c.textus_receptus);
    Trecording shape;
    shape.calls = Render_At(c.verse);
    std::vector<std::string> expected{"line"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    if (!c.shown.empty()) expected.push_back("tab");
    expected.push_back("eol");
    EXPECT_EQ(first_group(shape.layout(), "line"), expected);
  }
}

// The parsing line: with the parsings work, its codes with the parsing mark and tag type set
// around them; without it, nothing; with a parsings work of the New Testament only, nothing
// before its first verse.
struct Tparsings_case {
  const char* name;
  const char* parsings;  // the fixture's parsings work installed, "" none
  const char* verse;
  std::vector<std::string> group;
};

void PrintTo(const Tparsings_case& c, std::ostream* out) { *out << c.name; }

class InterlinearParsings : public InterlinearIterator, public ::testing::WithParamInterface<Tparsings_case> {};

TEST_P(InterlinearParsings, TheParsingLineNeedsTheParsingsWork) {
  const Tparsings_case& c = GetParam();
  std::vector<std::string> works(ALL_WORKS.begin(), ALL_WORKS.end() - 1);
  if (*c.parsings) works.push_back(c.parsings);
  Open(works);
  EXPECT_EQ(Interlinear_Parsings_Work() >= 0, *c.parsings != 0);
  options.lines = {PARSINGS};
  const std::vector<std::string> calls = Render_At(c.verse);
  Trecording shape;
  shape.calls = calls;
  EXPECT_EQ(first_group(shape.layout(), "line"), c.group);
  if (c.group.size() > 2) {
    const auto code = std::find(calls.begin(), calls.end(), c.group[1]);
    ASSERT_NE(code, calls.begin());
    EXPECT_EQ(*(code - 1), "parsing mark 1 type 30");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterlinearParsings,
    ::testing::Values(Tparsings_case{"GreekWithParsings", "FixParsings", "Matt 1:1", {"line", "text N-NSF", "tab", "eol"}},
                      Tparsings_case{"HebrewWithParsings", "FixParsings", "Gen 1:1", {"line", "text Prep-N-fs", "tab", "eol"}},
                      Tparsings_case{"WithoutTheWork", "", "Matt 1:1", {"line", "eol"}},
                      Tparsings_case{"BeforeTheWorksFirstVerse", "FixParsingsNT", "Gen 1:1", {"line", "eol"}},
                      Tparsings_case{"FromTheWorksFirstVerse", "FixParsingsNT", "Matt 1:1", {"line", "text N-NSF", "tab", "eol"}}),
    [](const ::testing::TestParamInfo<Tparsings_case>& info) { return std::string(info.param.name); });

// Reversed Hebrew: a horizontal Old Testament row runs right to left; the New Testament's does
// not.
TEST_F(InterlinearIterator, ReversedHebrewRowsRunRightToLeft) {
  Open();
  options.horizontal = true;
  options.reverse_hebrew = true;
  options.lines = {ENGLISH};
  for (const auto& [verse, direction] : std::vector<std::pair<const char*, int>>{{"Gen 1:1", 1}, {"Matt 1:1", 0}}) {
    const std::vector<std::string> calls = Render_At(verse);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "paragraph Interlinear - Horizontal " + std::to_string(direction)) << verse;
  }
}

// Without the Hebrew works the iterator runs over the Greek side alone.
TEST_F(InterlinearIterator, ASideThatIsNotInstalledLeavesTheOther) {
  Open({"FixEnglish", "FixGreek", "FixGreekTrn", "FixGreekStr", "FixGreekTR", "FixGreekMap"});
  EXPECT_EQ(iterator->Old_Testament(), nullptr);
  EXPECT_EQ(iterator->Old_Testament_Object(), nullptr);
  ASSERT_NE(iterator->New_Testament(), nullptr);
  EXPECT_EQ(iterator->Get_Key_Range().first, Verse("Matt 1:1"));
  EXPECT_EQ(iterator->Key_Count(), iterator->New_Testament()->Key_Count());
  iterator->Set_Key_Range(iterator->Get_Key_Range());
  std::vector<uint32_t> walked;
  while (iterator->Move_To_Next()) walked.push_back(iterator->Get_Key());
  EXPECT_EQ(walked, (std::vector<uint32_t>{Verse("Matt 1:1"), Verse("Matt 1:2"), Verse("Matt 1:3"), Verse("John 3:16")}));
  options.lines = {ENGLISH};
  bool result = false;
  const std::vector<std::string> calls = Render_At("Matt 1:2", &result);
  EXPECT_TRUE(result);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text Abraham"), calls.end());
}

// John 3:16 in a virtual editor, in both layouts, kept as pictures.
TEST_F(InterlinearIterator, JohnThreeSixteenInAVirtualEditor) {
  Open();
  options.lines = {ORIGINAL, TRANSLITERATED, ENGLISH, STRONGS, PARSINGS};
  QDir().mkpath(VIRTUAL_EDITOR_OUTPUT_DIR);
  for (const bool horizontal : {true, false}) {
    options.horizontal = horizontal;
    iterator->Set_Key(Verse("John 3:16"));
    TVirtual_Editor editor;
    editor.Keep_Count = 3;
    editor.resize(900, horizontal ? 420 : 700);
    editor.show();
    QApplication::processEvents();
    editor.Set_Data_Source(iterator.get());
    QApplication::processEvents();
    const std::string text = editor.Editor().Display().Plain_Text();
    EXPECT_NE(text.find("everlasting"), std::string::npos) << text;
    EXPECT_EQ(text.find("houtos") != std::string::npos, horizontal) << text;
    const QString name = QString(VIRTUAL_EDITOR_OUTPUT_DIR) + "/interlinear_john_3_16_" +
                         (horizontal ? "horizontal" : "vertical") + ".png";
    EXPECT_TRUE(editor.grab().save(name));
  }
}

// The interlinear view's catalogue entry over the Hebrew (source 0) and Greek (source 1)
// interlinear works: the cross-reference hits of a verse list come from either side, in the
// list's order, as hits of the entry itself; a source of -1 or one the catalogue no longer holds
// answers nothing.
TEST_F(InterlinearIterator, TheInterlinearWorkFindsVersesOfBothSides) {
  Open();
  const int32_t hebrew = app_core::Find_Reference_Work_By_Short_Name("BHS (Mapping)");
  const int32_t greek = app_core::Find_Reference_Work_By_Short_Name("NA27 (Interlinear)");
  ASSERT_GE(hebrew, 0);
  ASSERT_GE(greek, 0);
  const int32_t count = app_core::Reference_Work_List().Count();
  struct Tcase {
    const char* name;
    int32_t source0, source1;
    std::vector<const char*> found;
  };
  const Tcase cases[] = {
      {"both sides", hebrew, greek, {"Gen 1:1", "Mal 4:6", "Matt 1:2"}},
      {"the Greek side alone", -1, greek, {"Matt 1:2"}},
      {"a source the catalogue no longer holds", hebrew, count + 3, {"Gen 1:1", "Mal 4:6"}},
      {"no source", -1, -1, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    TInterlinear_Reference_Work work;
    work.Set_Source_Work(0, c.source0);
    work.Set_Source_Work(1, c.source1);
    app_core::Tengine_owned<Tbible_reference_list_api> verses(new Tbible_reference_list_api);
    for (const char* v : {"Gen 1:1", "Gen 1:4", "Mal 4:6", "Matt 1:2", "John 3:17"}) verses->add(Verse(v));
    std::unique_ptr<app_core::TSearch_Hit_List> hits(work.Cross_References(verses.get(), DK_Interlinear));
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->Count(), c.found.size());
    for (uint32_t i = 0; i < hits->Count(); ++i) {
      std::unique_ptr<Tsection_hit_base> hit(hits->Get_Hit(i));
      EXPECT_EQ(hit->key(), Verse(c.found[i]));
      EXPECT_EQ(hit->reference_work(), uint32_t(work.Engine_Index()));
      EXPECT_EQ(uint32_t(hit->section()), uint32_t(SECTION_INTERLINEAR));
    }
  }
}

// The Bible references of a key: the lists of both sides joined into the first (each side gives
// the verse itself for a Bible key), else the one side's list, else none.
TEST_F(InterlinearIterator, TheInterlinearWorkJoinsTheBibleReferencesOfBothSides) {
  Open();
  const int32_t hebrew = app_core::Find_Reference_Work_By_Short_Name("BHS (Mapping)");
  const int32_t greek = app_core::Find_Reference_Work_By_Short_Name("NA27 (Interlinear)");
  const std::vector<std::tuple<int32_t, int32_t, uint32_t>> cases = {
      {hebrew, greek, 2}, {hebrew, -1, 1}, {-1, greek, 1}, {-1, -1, 0}};
  for (const auto& [source0, source1, verses] : cases) {
    SCOPED_TRACE(std::to_string(source0) + " " + std::to_string(source1));
    TInterlinear_Reference_Work work;
    work.Set_Source_Work(0, source0);
    work.Set_Source_Work(1, source1);
    app_core::Tengine_owned<Tbible_reference_list_api> list(work.Reference_List(DK_Bible, Verse("John 3:16"), Ttag{}));
    if (verses == 0) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), verses);
    for (uint32_t i = 0; i < verses; ++i) EXPECT_EQ(list->get_first_key(i), Verse("John 3:16"));
  }
}

}  // namespace
