// The renderer over a small fixture work that holds every kind of code: each record is rendered in
// normal mode and in view source into the recording render interface, and the JSON lines are
// compared with goldens/renderer.jsonl; the view-source texts alone are goldens/renderer_source.txt
// (the source that the compiler must read back to the same record). Focused tests pin the rules
// that the goldens would only show in passing. To write the goldens anew (and review them in the
// diff): VELDARO_UPDATE_GOLDENS=1 build/tests/render_tests --gtest_filter='Renderer*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/dates.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/kar_interface.h"
#include "engine_store/reference_work_manager.h"
#include "platform/byte_order.h"
#include "testsupport/engine_env.h"
#include "testsupport/goldens.h"
#include "testsupport/memory_work.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/renderer_fixture.h"

namespace {

using namespace renderer_fixture;

// The fixture work and its records live in the test support, where the text compiler's tests
// find them too.
class Renderer : public ::testing::Test, public Trenderer_fixture {};

// ---- the fixture records against their goldens ----

TEST_F(Renderer, FixtureRecordsMatchTheirGoldens) {
  std::string lines, sources;
  for (const Trecord_case& c : record_cases()) {
    for (bool view_source : {false, true})
      lines += "# " + std::string(c.name) + (view_source ? ", view source" : "") + "\n" +
               json(c.codes, view_source);
    sources += std::string(c.name) + "\t" + text(c.codes, true) + "\n";
  }
  bool written = false;
  std::string difference = golden_difference("engine/render/tests/goldens/renderer.jsonl", lines, written);
  EXPECT_EQ("", difference);
  difference = golden_difference("engine/render/tests/goldens/renderer_source.txt", sources, written);
  EXPECT_EQ("", difference);
  if (written) GTEST_SKIP() << "goldens written";
}

// ---- the rules, one by one ----

TEST_F(Renderer, OneSharedWord) {
  const std::string lines = json({tok(SHARED_WORDS, 6176)}, false, 7);
  std::vector<std::string> ops;
  for (const std::string& line : lines_with(lines, "\"op\""))
    ops.push_back(line.substr(7, line.find('"', 7) - 7));
  EXPECT_EQ((std::vector<std::string>{"begin_paragraph", "add_tag", "set_style", "add_text", "end_paragraph"}), ops);
  EXPECT_EQ(1u, lines_with(lines, "\"type\":12,\"value\":0,\"offset\":7,\"work\":-2").size());
  EXPECT_EQ(1u, lines_with(lines, "\"text\":\"John \"").size());
  // An empty array sends nothing at all.
  EXPECT_EQ("", json({}, false));
}

TEST_F(Renderer, ARecordThatStartsWithAParagraphTypeBeginsOneParagraph) {
  const std::string lines = json({tok(PARAGRAPH_TYPE, 2), word(0), tok(PARAGRAPH_PLACEHOLDER, 0), word(1)}, false);
  EXPECT_EQ(1u, lines_with(lines, "begin_paragraph").size());
  EXPECT_EQ(1u, lines_with(lines, "end_paragraph").size());
  EXPECT_EQ("In the ", text({tok(PARAGRAPH_TYPE, 2), word(0), tok(PARAGRAPH_PLACEHOLDER, 0), word(1)}, false));
}

TEST_F(Renderer, AnOutlineTitleWithoutItsTextTypeIsABookReference) {
  text_type(settings, "BOOK REFERENCE", [](Ttext_type& t) {
    const bool on = true;
    t.set_strikethru(&on);
  });
  const struct {
    const char* type_name;
    bool qualified;
    const char* style;  // a member of the style the title goes out in
  } cases[] = {
      {"Outline Title", false, "\"underline\":2"},
      {"No Such Type", false, "\"strike\":true"},
      {"", false, "\"strike\":true"},
      // A qualifying work that is not installed turns the book reference into an error text.
      {"No Such Type", true, "\"underline\":1"},
  };
  for (const auto& c : cases) {
    work->put_text(SECTION_GENERAL_DATA, GD_BOOK_TEXT_TYPE, c.type_name);
    std::vector<uint32_t> codes{tok(OUTLINE, 0)};
    if (c.qualified) codes.insert(codes.begin(), tok(REFERENCE_WORK, 1));
    const std::string lines = json(codes, false);
    const size_t title = lines.find("\"text\":\"The crossing (14:1-31)\"");
    ASSERT_NE(std::string::npos, title) << c.type_name;
    const size_t style = lines.rfind("set_style", title);
    EXPECT_NE(std::string::npos, lines.substr(style, title - style).find(c.style)) << c.type_name;
  }
}

TEST_F(Renderer, AThreeRangeReferenceTagsEachRange) {
  const uint32_t a = verse("John 3:16"), b = verse("John 3:18"), c = chapter("John 4");
  const std::string lines = json({tok(VERSE, a), tok(VERSE, b), tok(CHAPTER, c)}, false, 10);
  const std::vector<std::string> tags = lines_with(lines, "\"type\":11,");
  ASSERT_EQ(3u, tags.size());
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(std::string::npos, tags[i].find("\"offset\":" + std::to_string(10 + i))) << tags[i];
  EXPECT_NE(std::string::npos, tags[0].find("\"value\":" + std::to_string((a << 16) | a)));
  Tbible_reference_list whole;
  whole.append(Tverse_range(a, a));
  whole.append(Tverse_range(b, b));
  whole.append(Tverse_range(BibleInfo.first_verse_of_chapter(c), BibleInfo.last_verse_of_chapter(c)));
  // The three pieces of text, one after each tag, join to the whole list.
  // (The blank after the reference goes out unstyled, in a run of its own.)
  const std::vector<std::string> runs = lines_with(lines, "add_text");
  ASSERT_EQ(4u, runs.size());
  std::string pieces;
  for (size_t i = 0; i < 3; ++i) {
    const size_t start = runs[i].find("\"text\":\"") + 8;
    pieces += runs[i].substr(start, runs[i].rfind('"') - start);
  }
  EXPECT_EQ(whole.as_string(STYLE_DEFAULT), pieces);
}

TEST_F(Renderer, AReferenceToAWorkNotInstalledShowsTheErrorText) {
  const std::string lines = json({tok(REFERENCE_WORK, 1), tok(VERSE, verse("John 3:16"))}, false);
  EXPECT_EQ(1u, lines_with(lines, "\"text\":\"Missing Work\"").size()) << lines;
  EXPECT_EQ(1u, lines_with(lines, "\"type\":11,").size());
  EXPECT_EQ(1u, lines_with(lines, "\"work\":-1").size());
  // The installed work "FIX" gives its id.
  const std::string installed = json({tok(REFERENCE_WORK, 0), tok(VERSE, verse("John 3:16"))}, false);
  EXPECT_EQ(1u, lines_with(installed, "\"work\":" + std::to_string(id)).size()) << installed;
}

TEST_F(Renderer, AHypertextKeepsOnlyItsFirstTagAndShowsItsWords) {
  const std::string lines =
      json({ctl(20), tok(VERSE, verse("John 3:16")), tok(VERSE, verse("John 3:18")), tok(TOPIC, 1),
            word(3), ctl(21), tok(TOPIC, 1)}, false);
  const std::vector<std::string> tags = lines_with(lines, "add_tag");
  ASSERT_EQ(2u, tags.size()) << lines;
  EXPECT_NE(std::string::npos, tags[0].find("\"type\":11,"));
  EXPECT_NE(std::string::npos, tags[1].find("\"type\":10,"));
  // The target shows no label; later items inside the hypertext keep their labels, not their tags.
  EXPECT_EQ("Hope Faith Hope ", text({ctl(20), tok(VERSE, verse("John 3:16")), tok(TOPIC, 1), word(3), ctl(21),
                                 tok(TOPIC, 1)}, false));
}

TEST_F(Renderer, HiddenTextKeepsItsSearchFlag) {
  const std::string lines = json({ctl(18), word(5), ctl(8), par(5), word(5), ctl(19), word(1)}, false);
  EXPECT_EQ(1u, lines_with(lines, "\"type\":8,\"value\":5").size());
  EXPECT_EQ(1u, lines_with(lines, "\"id\":5,").size());
  EXPECT_EQ(1u, lines_with(lines, "\"id\":23,").size());
  EXPECT_EQ(0u, lines_with(lines, "hidden").size());
  EXPECT_EQ("the ", text({ctl(18), word(5), ctl(8), par(5), word(5), ctl(19), word(1)}, false));
}

TEST_F(Renderer, APopupListRendersThroughItsTag) {
  const std::vector<uint32_t> codes = {word(0), ctl(16), word(6), ctl(29), word(7), ctl(30), ctl(17), word(1)};
  const std::string lines = json(codes, false);
  const std::vector<std::string> popup = lines_with(lines, "\"type\":13,\"value\":1,");
  ASSERT_EQ(1u, popup.size()) << lines;
  EXPECT_EQ("In the ", text(codes, false));
  // The tag's value is where render_popup starts: the list's contents, with its table.
  Trecording_render_interface ri;
  Trenderer renderer{Treference_work(id)};
  renderer.render_popup(&ri, array(codes), 1, 0);
  EXPECT_EQ(0u, lines_with(ri.lines(), "paragraph").size());
  std::string shown;
  for (const std::string& line : lines_with(ri.lines(), "add_text")) shown += line;
  EXPECT_NE(std::string::npos, shown.find("popup"));
  EXPECT_NE(std::string::npos, shown.find("cell"));
  EXPECT_EQ(std::string::npos, shown.find("the"));
  // A start beyond the array sends nothing.
  Trecording_render_interface none;
  renderer.render_popup(&none, array(codes), 8, 0);
  EXPECT_EQ("", none.lines());
}

TEST_F(Renderer, ChapterHeadingsInBothDirections) {
  auto heading_ops = [&](std::vector<uint32_t> codes) {
    std::string ops;
    for (const std::string& line : lines_with(json(codes, false), "\"op\"")) {
      const std::string op = line.substr(7, line.find('"', 7) - 7);
      if (op == "add_eol" || op == "set_alignment" || op == "set_direction" || op == "add_chapter_heading")
        ops += (ops.empty() ? "" : " ") + op + (op == "add_eol" ? "" : line.substr(line.find(':', 10)));
    }
    return ops;
  };
  const uint32_t john_3 = chapter("John 3");
  // (A record without a paragraph type has the default paragraph's alignment, 0.)
  EXPECT_EQ("add_eol set_alignment:3} set_direction:0} add_chapter_heading:\"John 3\"} add_eol add_eol "
            "set_alignment:0}",
            heading_ops({ctl(10), par(john_3)}));
  EXPECT_EQ("add_eol set_alignment:3} set_direction:0} add_chapter_heading:\"John 3\"} set_direction:1} "
            "add_eol set_alignment:2}",
            heading_ops({tok(PARAGRAPH_TYPE, 1), ctl(10), par(john_3)}));
}

TEST_F(Renderer, FootnoteLabels) {
  struct Row {
    uint32_t number;
    const char* label;
  };
  const Row rows[] = {{3, "4"}, {10, "3"}, {11, "mmmcmxcix"}, {12, "IV"}, {13, "c"}, {14, "B"}, {15, "*"}, {99, "100"}};
  for (const Row& row : rows) EXPECT_EQ(row.label, footnote_label(Treference_work(id), row.number)) << row.number;
  // A work without footnote sets numbers from 1.
  EXPECT_EQ("1", footnote_label(Treference_work(settings_id(settings)), 0));
}

TEST_F(Renderer, LabelsReverseInARightToLeftParagraph) {
  EXPECT_EQ("In Faith ", text({word(0), tok(TOPIC, 0)}, false));
  EXPECT_EQ("In htiaF ", text({tok(PARAGRAPH_TYPE, 1), word(0), tok(TOPIC, 0)}, false));
}

// View source is compiler source: what it writes must compile back to the codes it came from.
TEST_F(Renderer, ViewSourceWritesWhatTheCompilerReadsBack) {
  const uint32_t john_3 = chapter("John 3");
  const struct {
    const char* what;
    std::vector<uint32_t> codes;
    const char* source;
  } cases[] = {
      {"the normal text type writes neither begin nor end",
       {word(0), tok(TEXT_TYPE, 0), tok(PRIORITY, 4), word(1), tok(PRIORITY, 4), word(2)}, "In the beginning "},
      // The end goes out as text: the compiler's END_TEXT_TYPE implies no blank after it.
      {"a text type's end is written as text",
       {word(0), tok(TEXT_TYPE, 1), tok(PRIORITY, 4), word(1), tok(PRIORITY, 4), word(2)},
       "In <BEGIN_TEXT_TYPE:Italic>the <END_TEXT_TYPE>beginning "},
      {"an internal style writes neither begin nor end",
       {word(0), tok(INTERNAL_TEXT_TYPE, 3), tok(PRIORITY, 2), word(1), tok(PRIORITY, 2), word(2)},
       "In the beginning "},
      {"an end with no open text type writes nothing", {word(0), tok(PRIORITY, 0), word(1)}, "In the "},
      // GREEK opens its text type; HEBREW closes it and opens its own; the line's end closes both.
      {"a language's text type stands in its directive",
       {ctl(34), tok(TEXT_TYPE, 2), tok(PRIORITY, 0), word(0), ctl(35), tok(PRIORITY, 0), tok(TEXT_TYPE, 1),
        tok(PRIORITY, 1), word(1), tok(PRIORITY, 1), tok(PRIORITY, 0)},
       "<GREEK>In <HEBREW><BEGIN_TEXT_TYPE:Italic>the <END_TEXT_TYPE>"},
      {"a hypertext's end is written as text", {ctl(20), tok(EMBEDDING_TYPE, TOPIC), tok(TOPIC, 0), word(3), ctl(21), word(1)},
       "<BEGIN_TOPIC_HYPERTEXT:Faith>Faith <END_HYPERTEXT>the "},
      {"an error text is the compiler's ERROR tag", {tok(ERROR_TEXT, 0)}, "<ERROR:Unknown reference> "},
      // A directive is a word exactly when the compiler's tag implies the blank after it.
      {"help is a word, a footnote and a location are text",
       {tok(HELP, 0), word(0), tok(RANGE_FOOTNOTE, 3), word(1), tok(LOCATION, 0), word(2)},
       "<HELP:Getting Started> In <FOOTNOTE:3>the <LOCATION:31.78,35.22;^Jerusalem>beginning "},
      {"the text items of controls 4 to 7",
       {ctl(4), ctl(5), ctl(6), par(3), par(2), ctl(7), word(0)}, "<ADDITIONAL><GENERAL><PHRASE:3,2><MARK>In "},
      {"a stray parameter is a remark", {word(0), ctl(14), par(7), word(1)}, "In <TAB><REM:Parameter:7>the "},
      {"a chapter heading is a remark", {word(0), ctl(10), par(john_3), word(1)}, "In <REM:John 3>the "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.source, text(c.codes, true)) << c.what;
  // In normal mode a stray parameter shows as itself. (A parameter right after a word is that
  // word's letter case.)
  EXPECT_EQ("In  <Parameter:7>the ", text({word(0), ctl(14), par(7), word(1)}, false));
}

TEST_F(Renderer, RenderStringsGivesTheWordsInOrder) {
  Tstrarray_base* strings = _create_strarray(16);
  Trenderer renderer{Treference_work(id)};
  const TUEC result = renderer.render_strings(array({word(0), word(1), word(2)}), strings);
  EXPECT_EQ(0u, result.Code);
  ASSERT_EQ(3u, strings->count());
  EXPECT_STREQ("In", (*strings)[0]);
  EXPECT_STREQ("beginning", (*strings)[2]);
  strings->DestroySelf();
}

TEST_F(Renderer, TheWorkHandleRendersAStoredRecord) {
  Tnumeric_array_base* codes = array({word(0), word(1), word(2)});
  Tblob_base* record = _create_blob(0, 64);
  write_code_array(*codes, record);
  work->put(SECTION_DICTIONARY_TEXT, 4, std::string(reinterpret_cast<const char*>(record->get_buffer()), record->size()));
  record->DestroySelf();
  Tblob_base* out = _create_blob(0, 64);
  Ttext_render_interface ri(out);
  Treference_work(id).api_render(SECTION_DICTIONARY_TEXT, 4, &ri, false);
  EXPECT_EQ("In the beginning ", std::string(reinterpret_cast<const char*>(out->get_buffer()), out->size()));
  out->DestroySelf();
}

}  // namespace
