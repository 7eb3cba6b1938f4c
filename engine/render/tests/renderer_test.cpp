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

namespace {

std::string u32s(const std::vector<uint32_t>& values) {
  std::string bytes(values.size() * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i)
    platform::put_le32(reinterpret_cast<uint8_t*>(&bytes[i * 4]), values[i]);
  return bytes;
}

template <class Type>
std::string record_of(const Type& type) {
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  std::string bytes(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  blob->DestroySelf();
  return bytes;
}

void add_names(Tmemory_reference_work* work, uint32_t section, const std::vector<std::string>& names) {
  for (const std::string& name : names) work->string_table(section)->add(name.c_str());
}

uint32_t verse(const char* text) { return BibleInfo.verse(text); }
uint32_t chapter(const char* text) { return BibleInfo.chapter(text); }

// The fixture: a settings work with the internal styles the labels use, and the work "Fixture"
// ("FIX") with a name in every names section, paragraph and text types, dates and footnote sets.
class Renderer : public ::testing::Test {
 protected:
  Renderer() {
    if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
    settings = add("Settings.kdr", "Settings Reference Work", "Settings");
    *SettingsReferenceWork = Treference_work(settings_id(settings));
    text_type(settings, "Normal", [](Ttext_type& t) {
      const int32_t size = 12;
      t.set_size(&size);
      t.set_font("Times");
    });
    text_type(settings, "BIBLE REFERENCE", [](Ttext_type& t) {
      const bool on = true;
      t.set_bold(&on);
    });
    text_type(settings, "ERROR TEXT", [](Ttext_type& t) {
      const auto single = UNDERLINE_Single;
      t.set_underline(&single);
    });
    text_type(settings, "FOOTNOTE REFERENCE", [](Ttext_type& t) {
      const auto up = SCRIPT_Superscript;
      t.set_script(&up);
    });
    text_type(settings, "HEBREW", [](Ttext_type& t) { t.set_font("VLDR Hebrew"); });
    text_type(settings, "Answer_Text", [](Ttext_type& t) {
      const bool on = true;
      t.set_italic(&on);
    });
    text_type(settings, "Outline Title", [](Ttext_type& t) {
      const auto twice = UNDERLINE_Double;
      t.set_underline(&twice);
    });
    paragraph_type(settings, "Normal", [](Tparagraph_type& p) {
      const auto left = ALIGN_Left;
      p.set_alignment(&left);
      p.set_text_type("Normal");
    });

    work = add("Fixture.kdr", "Fixture", "FIX");
    id = settings_id(work);
    // The work's own paragraph and text types come first.
    ReferenceWorkManager->set_publisher_view(id, true);
    add_names(work, SECTION_LOCAL_WORDS, {"In", "the", "beginning", "Faith", "Selah", "hidden", "popup", "cell"});
    paragraph_type(work, "Normal", [](Tparagraph_type&) {});
    paragraph_type(work, "Hebrew Text", [](Tparagraph_type& p) {
      const auto rtl = Right_To_Left;
      const auto right = ALIGN_Right;
      p.set_direction(&rtl);
      p.set_alignment(&right);
      p.set_text_type("HEBREW");
    });
    paragraph_type(work, "Heading", [](Tparagraph_type& p) {
      const auto centre = ALIGN_Center;
      p.set_alignment(&centre);
    });
    text_type(work, "Normal", [](Ttext_type&) {});
    text_type(work, "Italic", [](Ttext_type& t) {
      const bool on = true;
      t.set_italic(&on);
    });
    add_names(work, SECTION_BITMAP_NAMES, {"map.bmp"});
    add_names(work, SECTION_ERROR_TEXT, {"Unknown reference"});
    add_names(work, SECTION_HELP_NAMES, {"Getting Started"});
    add_names(work, SECTION_PHOTO_NAMES, {"Jerusalem.jpg"});
    add_names(work, SECTION_REFERENCE_WORKS, {"FIX", "Missing Work"});
    add_names(work, SECTION_TOPIC_NAMES, {"Faith", "Hope"});
    add_names(work, SECTION_LOCATIONS, {"31.78,35.22;^Jerusalem"});
    add_names(work, SECTION_LAUNCH_PROGRAM_NAMES, {"Notepad;notepad.exe"});
    add_names(work, SECTION_MACRO_NAMES, {"Greet"});
    add_names(work, SECTION_PAGES, {"Intro", "Maps"});
    add_names(work, SECTION_SCRIPT_NAMES, {"Tally"});
    add_names(work, SECTION_SONG_NAMES, {"Amazing Grace"});
    add_names(work, SECTION_MEDIA_NAMES, {"clip.mp3"});
    add_names(work, SECTION_TARGET_NAMES, {"top"});
    work->put(SECTION_GENERAL_DATA, GD_DATE_RANGES, u32s({Tdate_range(int16_t(-586), int16_t(-538)).as_key()}));
    work->put(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY,
              u32s({(verse("Ps 23:1") << 16) | verse("Ps 23:4")}));
    // Footnotes 10 to 15 are in the sets 0 to 5, one set per numbering style; footnote 3 is in
    // none.
    std::vector<uint32_t> map(16, 0xFFFFFFFFu);
    for (uint32_t set = 0; set < 6; ++set) map[10 + set] = set;
    work->put(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_MAP, u32s(map));
    work->put(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES, u32s({0, 1, 2, 3, 4, (42u << 16) | 5}));
    std::vector<uint32_t> long_set(3999, 1000);
    long_set[3998] = 11;
    work->put(SECTION_FOOTNOTE_SET_TABLE, 0, u32s({20, 21, 10}));
    work->put(SECTION_FOOTNOTE_SET_TABLE, 1, u32s(long_set));
    work->put(SECTION_FOOTNOTE_SET_TABLE, 2, u32s({30, 31, 32, 12}));
    work->put(SECTION_FOOTNOTE_SET_TABLE, 3, u32s({40, 41, 13}));
    work->put(SECTION_FOOTNOTE_SET_TABLE, 4, u32s({50, 14}));
    work->put(SECTION_FOOTNOTE_SET_TABLE, 5, u32s({15}));
    // An outline of two nodes; cross reference 0 names the second, 1 a path without a node.
    {
      Treference_work handle(id);
      Toutline_interface_base* outline = _create_outlint(&handle);
      outline->force_id("\\Exodus\\The crossing (14:1-31)");
      outline->create_xref("\\Exodus\\The crossing (14:1-31)");
      outline->create_xref("\\Exodus\\Nowhere");
      outline->update_xrefs();
      outline->DestroySelf();
    }
    work->put_text(SECTION_GENERAL_DATA, GD_BOOK_TEXT_TYPE, "Outline Title");
    // Questions, and the archive companion with the answer to question 2 on two lines.
    add_names(work, SECTION_QUESTION_TEXT, {"Who?", "Where?", "Who led Israel out of Egypt?"});
    const std::string companion = "Fixture" + Tkar_interface::archive_extension();
    add(companion, companion, companion)->put(SECTION_KAR_CONTENTS, 2, std::string("Moses\r\nand Aaron", 16) + '\0');
  }
  ~Renderer() override {
    if (codes_) codes_->DestroySelf();
    ParagraphTypeManager.update(false);
    ParagraphTypeManager.update(true);
    TextTypeManager.update(false);
    TextTypeManager.update(true);
  }

  Tmemory_reference_work* add(const std::string& file, const std::string& full, const std::string& brief) {
    auto* w = new Tmemory_reference_work(file);
    w->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, full);
    w->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, brief);
    ids.push_back(ReferenceWorkManager->load_cache(w, file.c_str()));
    works.push_back(w);
    return w;
  }
  uint32_t settings_id(Tmemory_reference_work* w) const {
    for (size_t i = 0; i < works.size(); ++i)
      if (works[i] == w) return ids[i];
    return NO_REFERENCE_WORK;
  }
  template <class Fill>
  static void text_type(Tmemory_reference_work* w, const std::string& name, Fill fill) {
    Ttext_type t;
    fill(t);
    add_names(w, SECTION_TEXT_TYPE_NAMES, {name});
    w->put(SECTION_TEXT_TYPES, w->string_table(SECTION_TEXT_TYPE_NAMES)->index(name.c_str()), record_of(t));
  }
  template <class Fill>
  static void paragraph_type(Tmemory_reference_work* w, const std::string& name, Fill fill) {
    Tparagraph_type p;
    fill(p);
    add_names(w, SECTION_PARAGRAPH_TYPE_NAMES, {name});
    w->put(SECTION_PARAGRAPH_TYPES, w->string_table(SECTION_PARAGRAPH_TYPE_NAMES)->index(name.c_str()),
           record_of(p));
  }

  static uint32_t tok(uint32_t range, uint32_t index) { return UintConverter->encoded(range, index); }
  static uint32_t ctl(uint32_t code) { return tok(CONTROL, code); }
  static uint32_t par(uint32_t value) { return tok(PARAMETER, value); }
  static uint32_t word(uint32_t local) { return tok(LOCAL_WORDS, local); }

  // The JSON lines of a render.
  std::string json(const std::vector<uint32_t>& codes, bool view_source, uint32_t unmerged = 0) {
    Trecording_render_interface ri;
    Trenderer renderer{Treference_work(id)};
    renderer.render(&ri, array(codes), view_source, 0, unmerged);
    return ri.lines();
  }
  // The text of a render (tabs and line ends as blanks, no markup).
  std::string text(const std::vector<uint32_t>& codes, bool view_source) {
    Tblob_base* blob = _create_blob(0, 256);
    Ttext_render_interface ri(blob);
    Trenderer renderer{Treference_work(id)};
    renderer.render(&ri, array(codes), view_source, 0, 0);
    std::string out(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
    blob->DestroySelf();
    return out;
  }
  Tnumeric_array_base* array(const std::vector<uint32_t>& codes) {
    if (codes_) codes_->DestroySelf();
    codes_ = _create_uintarray(0, 16);
    for (uint32_t c : codes) codes_->append(c);
    return codes_;
  }
  // Every "op" of the lines, in order, with the members that matter here.
  static std::vector<std::string> lines_with(const std::string& lines, const std::string& part) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = lines.substr(start, end - start);
      if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
  }

  Tengine_test_environment env;
  std::vector<Tmemory_reference_work*> works;
  std::vector<uint32_t> ids;
  Tmemory_reference_work* settings = nullptr;
  Tmemory_reference_work* work = nullptr;
  uint32_t id = NO_REFERENCE_WORK;
  Tnumeric_array_base* codes_ = nullptr;
};

// ---- the fixture records against their goldens ----

struct Trecord_case {
  const char* name;
  std::vector<uint32_t> codes;
};

std::vector<Trecord_case> record_cases() {
  auto tok = [](uint32_t range, uint32_t index) { return UintConverter->encoded(range, index); };
  auto ctl = [&](uint32_t code) { return tok(CONTROL, code); };
  auto par = [&](uint32_t value) { return tok(PARAMETER, value); };
  auto w = [&](uint32_t local) { return tok(LOCAL_WORDS, local); };
  const uint32_t john_3_16 = verse("John 3:16"), john_3_18 = verse("John 3:18");
  return {
      {"words", {w(0), w(1), w(2), par(3), tok(SHARED_WORDS, 6176), tok(INFIX, ','), tok(PREFIX, '('),
                 w(4), tok(SUFFIX, ')'), tok(STANDALONE, '-'), tok(INFIX, ' '), tok(LOCAL_WORDS_EX, 0),
                 tok(INFIX, 0), w(1)}},
      {"paragraph types", {tok(PARAGRAPH_TYPE, 2), w(0), w(1), tok(PARAGRAPH_TYPE, 1), w(2),
                           tok(PARAGRAPH_PLACEHOLDER, 1), w(4), tok(PARAGRAPH_TYPE, 0), w(3)}},
      {"text types", {w(0), tok(TEXT_TYPE, 1), tok(PRIORITY, 0), w(1), tok(PRIORITY, 0),
                      tok(TEXT_TYPE, 0), tok(PRIORITY, 1), w(2), tok(PRIORITY, 1),
                      tok(INTERNAL_TEXT_TYPE, 3), tok(PRIORITY, 2), w(3), tok(PRIORITY, 2),
                      tok(INTERNAL_TEXT_TYPE, 99), w(4), par(7)}},
      {"hypertext", {ctl(20), tok(EMBEDDING_TYPE, TOPIC), tok(TOPIC, 0), w(3), ctl(21), w(1),
                     ctl(20), tok(VERSE, john_3_16), tok(TOPIC, 1), w(2), ctl(21),
                     ctl(20), tok(EMBEDDING_TYPE, RANGE_LINK), tok(RANGE_LINK, 0), w(0), ctl(21)}},
      {"hidden text with a search flag", {w(0), ctl(18), w(5), ctl(8), par(5), w(5), ctl(9), par(5),
                                          ctl(19), w(1), ctl(19)}},
      {"popup list", {w(0), ctl(16), w(6), ctl(29), w(7), ctl(30), ctl(17), w(1), ctl(17), ctl(29),
                      w(7), ctl(30)}},
      {"chapter heading left to right", {w(0), ctl(10), par(chapter("John 3")), w(1)}},
      {"chapter heading right to left", {tok(PARAGRAPH_TYPE, 1), w(0), ctl(10), par(chapter("John 3")), w(1)}},
      {"footnotes in styles 0 to 5", {w(0), tok(RANGE_FOOTNOTE, 10), tok(RANGE_FOOTNOTE, 11),
                                       tok(RANGE_FOOTNOTE, 12), tok(RANGE_FOOTNOTE, 13),
                                       tok(RANGE_FOOTNOTE, 14), tok(RANGE_FOOTNOTE, 15),
                                       tok(RANGE_FOOTNOTE, 3)}},
      {"bible references", {tok(VERSE, john_3_16), tok(VERSE, john_3_18), tok(CHAPTER, chapter("John 4")),
                            w(1), tok(BOOK, BibleInfo.book("Jude")), par(0), tok(VERSE_RANGE, 0),
                            tok(VERSE_FORMAT, 31), tok(VERSE, john_3_18), tok(VERSE_FORMAT, 1),
                            tok(VERSE, john_3_18), tok(REFERENCE_WORK, 0), tok(VERSE, john_3_16),
                            tok(REFERENCE_WORK, 1), tok(VERSE, john_3_16), tok(VERSE, john_3_18)}},
      {"named items", {tok(TOPIC, 0), tok(HELP, 0), tok(STRONGS, Tstrongs_number(std::string("OT:7725")).as_key()),
                       tok(PHOTO, 0), tok(LOCATION, 0), tok(DATE_RANGE, 0), tok(LAUNCH, 0),
                       tok(SYMBOL, 3), tok(RANGE_MACRO, 0), tok(RANGE_SCRIPT, 0), tok(RANGE_SONG, 0),
                       tok(RANGE_LINK, 0), tok(RANGE_LINK, 5), tok(RANGE_TARGET, 0), tok(RANGE_MEDIA, 0),
                       tok(KEY, 7), tok(ERROR_TEXT, 0), tok(REFERENCE_WORK_ID, 3), tok(BITMAP, 0),
                       tok(BITMAP, 0), tok(MARKER, 0), tok(RANGE_PAGE, 1), tok(RANGE_GOTO_PAGE, 0), ctl(1),
                       tok(RANGE_GOTO_PAGE, 1), ctl(3), tok(RANGE_GOTO_PAGE, 0), tok(INFIX, 0),
                       tok(QUESTION_TEXT, 2), tok(OUTLINE, 0), tok(REFERENCE_WORK, 1), tok(TOPIC, 1)}},
      {"outline nodes and questions", {tok(OUTLINE, 0), tok(OUTLINE, 1), w(0), ctl(20), tok(EMBEDDING_TYPE, OUTLINE), tok(OUTLINE, 0),
                                        w(3), ctl(21), tok(REFERENCE_WORK, 1), tok(OUTLINE, 0),
                                        tok(QUESTION_TEXT, 2), w(1), tok(QUESTION_TEXT, 1)}},
      {"controls", {ctl(2), par(3), par(4), ctl(3), tok(PREFIX, 'a'), tok(PREFIX, 'b'),
                    tok(SUFFIX, 'c'), ctl(13), par(9), ctl(14), w(0), ctl(15), ctl(22), par(1), w(1),
                    ctl(23), par(1), ctl(24), par(50), w(7), ctl(25), ctl(26), ctl(27), ctl(28),
                    ctl(31), ctl(32), ctl(33), ctl(34), ctl(35), ctl(36), ctl(37), ctl(38), ctl(39),
                    ctl(4), par(8), ctl(45), ctl(11), w(2), w(2), ctl(12), tok(TOPIC, 0), ctl(0),
                    ctl(1), par(1), par(2), par(3), par(4), tok(TOPIC, 0), w(0), tok(TOPIC, 1), ctl(1),
                    par(5), w(1)}},
      {"codes without items", {tok(COMMON, 5), w(0), tok(EMBEDDING_TYPE, 3), tok(HIDDEN_VERSE, 1),
                               tok(NEW_ROW, 0), tok(BEGIN_TABLE, 0), tok(END_TABLE, 0), tok(INVALID, 0),
                               w(1)}},
  };
}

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

TEST_F(Renderer, ViewSourceHidesTheNormalTextType) {
  EXPECT_EQ("In the beginning ", text({word(0), tok(TEXT_TYPE, 0), tok(PRIORITY, 4), word(1),
                                      tok(PRIORITY, 4), word(2)}, true));
  EXPECT_EQ("In <BEGIN_TEXT_TYPE:Italic>the <END_TEXT_TYPE> beginning ",
            text({word(0), tok(TEXT_TYPE, 1), tok(PRIORITY, 4), word(1), tok(PRIORITY, 4), word(2)}, true));
  // A stray parameter shows in both modes.
  // (A parameter right after a word is that word's letter case.)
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
