/*
 * Sets up reference works in memory and renders lists of codes against them, giving JSON lines or
 * plain text. The constructor makes the settings work with its types first, then the work under
 * test with its names, footnotes and outline, and last an archive companion. Each work goes
 * through add(), which hands it to the manager and keeps its id for later lookups. json() and
 * text() share one code array, replaced at each call. The codes from record_cases() refer to many
 * of the constructor's entries by position, so the two have to change together.
 */
#include "testsupport/renderer_fixture.h"

#include <algorithm>
#include <string_view>

#include "engine_kvcomp/compiled_text.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/dates.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/kar_interface.h"
#include "platform/byte_order.h"
#include "testsupport/recording_render_interface.h"

namespace renderer_fixture {

// Packs each value into four bytes, low byte first, whatever the machine's own order: 1 and 258
// become 01 00 00 00 02 01 00 00.
std::string u32s(const std::vector<uint32_t>& values) {
  std::string bytes(values.size() * 4, '\0');
  for (size_t i = 0; i < values.size(); ++i) platform::put_le32(reinterpret_cast<uint8_t*>(&bytes[i * 4]), values[i]);
  return bytes;
}

// The order of the names matters, since codes refer to them by position from 0: TOPIC 1 stands for
// "Hope". New names belong at the end of a list.
void add_names(Tmemory_reference_work* work, uint32_t section, const std::vector<std::string>& names) {
  for (const std::string& name : names) work->string_table(section)->add(name.c_str());
}

Trenderer_fixture::Trenderer_fixture() {
  // The engine's Strong's numbers, also when an earlier test of the program filled the table
  // with a few of its own.
  if (Tstrongs_number::parse("OT:7725") == 0xFFFFFFFFu) {
    // The check above looks for one number, so a table filled with a few others still counts as
    // not filled and is replaced here by the full one.
    const char* strings = static_cast<const char*>(PersistentDataManager->get_strongs_number_strings());
    const auto* order = static_cast<const uint32_t*>(PersistentDataManager->get_strongs_number_indexes());
    const std::string_view separated(strings ? strings : "");
    // The first character of the table is its separator and stands before every string, so
    // counting it counts the strings: ";a;b" has two. The test for an empty table must come first,
    // as there is no first character to read then.
    const size_t count =
        separated.empty() ? 0 : size_t(std::count(separated.begin(), separated.end(), separated[0]));
    Tstrongs_number::initialize(separated, order, count);
  }
  // The settings work must be registered before its id can be looked up and put into the global
  // handle, and both come before its types are added.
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
  // This is the work that json() and text() render with. The lookup serves any added work, in
  // spite of its name.
  id = settings_id(work);
  // The work's own paragraph and text types come first.
  ReferenceWorkManager->set_publisher_view(id, true);
  // Positions 5, 6 and 7 are the words used by the hidden text and popup cases.
  add_names(work, SECTION_LOCAL_WORDS, {"In", "the", "beginning", "Faith", "Selah", "hidden", "popup", "cell"});
  // The cases pick these by position: 0 is plain, 1 runs from right to left and 2 is centred. The
  // chapter heading case for right to left depends on type 1.
  paragraph_type(work, "Normal", [](Tparagraph_type&) {});
  paragraph_type(work, "Hebrew Text", [](Tparagraph_type& p) {
    const auto rtl = Right_To_Left;
    const auto right = ALIGN_Right;
    p.set_direction(&rtl);
    p.set_alignment(&right);
    // This text type is defined in the settings work above, not among this work's own text types.
    p.set_text_type("HEBREW");
  });
  paragraph_type(work, "Heading", [](Tparagraph_type& p) {
    const auto centre = ALIGN_Center;
    p.set_alignment(&centre);
  });
  // These too are picked by position, so TEXT_TYPE 1 is the italic one. The empty function adds
  // the type without setting anything in it.
  text_type(work, "Normal", [](Ttext_type&) {});
  text_type(work, "Italic", [](Ttext_type& t) {
    const bool on = true;
    t.set_italic(&on);
  });
  text_type(work, "GREEK", [](Ttext_type& t) { t.set_font("VLDR Greek"); });
  add_names(work, SECTION_BITMAP_NAMES, {"map.bmp"});
  add_names(work, SECTION_ERROR_TEXT, {"Unknown reference"});
  add_names(work, SECTION_HELP_NAMES, {"Getting Started"});
  add_names(work, SECTION_PHOTO_NAMES, {"Jerusalem.jpg"});
  // The first entry is this work's own short name. The second belongs to no work added here, so
  // codes under REFERENCE_WORK 1 show how an unknown work is handled.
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
  // A range is one word with the first verse in the upper 16 bits and the last in the lower, so
  // verses 5 to 8 would be 0x00050008. Both numbers must fit in 16 bits.
  work->put(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY, u32s({(verse("Ps 23:1") << 16) | verse("Ps 23:4")}));
  // Footnotes 10 to 15 are in the sets 0 to 5, one set per numbering style;
  // footnote 3 is in none.
  std::vector<uint32_t> map(16, 0xFFFFFFFFu);
  // The index is the footnote and the value its set, so map[12] becomes 2.
  for (uint32_t set = 0; set < 6; ++set) map[10 + set] = set;
  work->put(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_MAP, u32s(map));
  // The index is the set and the lower 16 bits are its style. The last entry also carries 42 in
  // its upper half.
  work->put(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES, u32s({0, 1, 2, 3, 4, (42u << 16) | 5}));
  // Footnote 11 stands at the very end, in place 3999, which tries its numbering style on a large
  // number. The filler 1000 keeps it from being found any earlier.
  std::vector<uint32_t> long_set(3999, 1000);
  long_set[3998] = 11;
  // Each set must contain the footnote that the map sends to it. Their places differ: 10 is third
  // in its set, 12 fourth, 14 second and 15 first.
  work->put(SECTION_FOOTNOTE_SET_TABLE, 0, u32s({20, 21, 10}));
  work->put(SECTION_FOOTNOTE_SET_TABLE, 1, u32s(long_set));
  work->put(SECTION_FOOTNOTE_SET_TABLE, 2, u32s({30, 31, 32, 12}));
  work->put(SECTION_FOOTNOTE_SET_TABLE, 3, u32s({40, 41, 13}));
  work->put(SECTION_FOOTNOTE_SET_TABLE, 4, u32s({50, 14}));
  work->put(SECTION_FOOTNOTE_SET_TABLE, 5, u32s({15}));
  // An outline of two nodes; cross reference 0 names the second, 1 a path
  // without a node.
  {
    Treference_work handle(id);
    Toutline_interface_base* outline = _create_outlint(&handle);
    outline->force_id("\\Exodus\\The crossing (14:1-31)");
    // The order of these two calls gives the cross references their numbers, which the cases use
    // as OUTLINE 0 and OUTLINE 1.
    outline->create_xref("\\Exodus\\The crossing (14:1-31)");
    outline->create_xref("\\Exodus\\Nowhere");
    outline->update_xrefs();
    // The outline was made with a pointer to the handle, so it is destroyed while the handle still
    // exists.
    outline->DestroySelf();
  }
  // The type named here is the one with the double underline in the settings work.
  work->put_text(SECTION_GENERAL_DATA, GD_BOOK_TEXT_TYPE, "Outline Title");
  // Questions, and the archive companion with the answer to question 2 on two
  // lines.
  add_names(work, SECTION_QUESTION_TEXT, {"Who?", "Where?", "Who led Israel out of Egypt?"});
  // The companion has the same stem as Fixture.kdr and differs in its extension, and its name
  // serves as file, full and short name alike.
  const std::string companion = "Fixture" + Tkar_interface::archive_extension();
  // The text has 16 characters, counting the carriage return and line feed, and the added NUL
  // makes 17 bytes. Key 2 matches the third question above.
  add(companion, companion, companion)->put(SECTION_KAR_CONTENTS, 2, std::string("Moses\r\nand Aaron", 16) + '\0');
}

Trenderer_fixture::~Trenderer_fixture() {
  // The works themselves are not deleted here, as add() handed them to the manager.
  if (codes_) codes_->DestroySelf();
  ParagraphTypeManager.update(false);
  ParagraphTypeManager.update(true);
  TextTypeManager.update(false);
  TextTypeManager.update(true);
}

Tmemory_reference_work* Trenderer_fixture::add(const std::string& file, const std::string& full,
                                               const std::string& brief) {
  auto* w = new Tmemory_reference_work(file);
  // Both names are stored before load_cache(), so the manager receives a work that already has
  // them.
  w->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, full);
  w->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, brief);
  // ids and works grow together, one entry each per call. settings_id() relies on equal positions
  // in the two.
  ids.push_back(ReferenceWorkManager->load_cache(w, file.c_str()));
  works.push_back(w);
  return w;
}
// Finds the id by comparing pointers, so a work that did not come from add() gives
// NO_REFERENCE_WORK.
uint32_t Trenderer_fixture::settings_id(Tmemory_reference_work* w) const {
  for (size_t i = 0; i < works.size(); ++i)
    if (works[i] == w) return ids[i];
  return NO_REFERENCE_WORK;
}

// The JSON lines of a render.
std::string Trenderer_fixture::json(const std::vector<uint32_t>& codes, bool view_source, uint32_t unmerged) {
  Trecording_render_interface ri;
  // A new renderer and a new recorder for each call keep the state of one render out of the next.
  Trenderer renderer{Treference_work(id)};
  renderer.render(&ri, array(codes), view_source, 0, unmerged);
  return ri.lines();
}
// The text of a render (tabs and line ends as blanks, no markup).
std::string Trenderer_fixture::text(const std::vector<uint32_t>& codes, bool view_source) {
  Tblob_base* blob = _create_blob(0, 256);
  Ttext_render_interface ri(blob);
  Trenderer renderer{Treference_work(id)};
  renderer.render(&ri, array(codes), view_source, 0, 0);
  // The length is passed because the blob's bytes need not end with a NUL, and the copy has to be
  // made before the blob is destroyed.
  std::string out(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  blob->DestroySelf();
  return out;
}
// The fixture keeps ownership of the array. The next call destroys it, so a caller must not hold
// on to the pointer or use two arrays at once.
Tnumeric_array_base* Trenderer_fixture::array(const std::vector<uint32_t>& codes) {
  if (codes_) codes_->DestroySelf();
  codes_ = _create_uintarray(0, 16);
  for (uint32_t c : codes) codes_->append(c);
  return codes_;
}

// The codes are worked out when this is called, through the engine's global converter and Bible
// data. The Strong's number in "named items" also needs a filled table, which the fixture's
// constructor provides, so the fixture should exist first.
std::vector<Trecord_case> record_cases() {
  // A code joins a range and an index within it, and the three helpers below only fix the range.
  auto tok = [](uint32_t range, uint32_t index) { return UintConverter->encoded(range, index); };
  auto ctl = [&](uint32_t code) { return tok(CONTROL, code); };
  auto par = [&](uint32_t value) { return tok(PARAMETER, value); };
  auto w = [&](uint32_t local) { return tok(LOCAL_WORDS, local); };
  const uint32_t john_3_16 = verse("John 3:16"), john_3_18 = verse("John 3:18");
  // Some codes point past what the fixture defines, to cover the unresolved paths: footnote 3 is
  // in no set, OUTLINE 1 has no node and REFERENCE_WORK 1 has no work. Giving any of them a target
  // in the constructor would change what these cases test.
  return {
      {"words",
       {w(0), w(1), w(2), par(3), tok(SHARED_WORDS, 6176), tok(INFIX, ','), tok(PREFIX, '('), w(4), tok(SUFFIX, ')'),
        tok(STANDALONE, '-'), tok(INFIX, ' '), tok(LOCAL_WORDS_EX, 0), tok(INFIX, 0), w(1)}},
      {"paragraph types",
       {tok(PARAGRAPH_TYPE, 2), w(0), w(1), tok(PARAGRAPH_TYPE, 1), w(2), tok(PARAGRAPH_PLACEHOLDER, 1), w(4),
        tok(PARAGRAPH_TYPE, 0), w(3)}},
      {"text types",
       {w(0), tok(TEXT_TYPE, 1), tok(PRIORITY, 0), w(1), tok(PRIORITY, 0), tok(TEXT_TYPE, 0), tok(PRIORITY, 1), w(2),
        tok(PRIORITY, 1), tok(INTERNAL_TEXT_TYPE, 3), tok(PRIORITY, 2), w(3), tok(PRIORITY, 2),
        tok(INTERNAL_TEXT_TYPE, 99), w(4), par(7)}},
      {"hypertext",
       {ctl(20), tok(EMBEDDING_TYPE, TOPIC), tok(TOPIC, 0), w(3), ctl(21), w(1), ctl(20), tok(VERSE, john_3_16),
        tok(TOPIC, 1), w(2), ctl(21), ctl(20), tok(EMBEDDING_TYPE, RANGE_LINK), tok(RANGE_LINK, 0), w(0), ctl(21)}},
      {"hidden text with a search flag",
       {w(0), ctl(18), w(5), ctl(8), par(5), w(5), ctl(9), par(5), ctl(19), w(1), ctl(19)}},
      {"popup list", {w(0), ctl(16), w(6), ctl(29), w(7), ctl(30), ctl(17), w(1), ctl(17), ctl(29), w(7), ctl(30)}},
      {"chapter heading left to right", {w(0), ctl(10), par(chapter("John 3")), w(1)}},
      {"chapter heading right to left", {tok(PARAGRAPH_TYPE, 1), w(0), ctl(10), par(chapter("John 3")), w(1)}},
      {"footnotes in styles 0 to 5",
       {w(0), tok(RANGE_FOOTNOTE, 10), tok(RANGE_FOOTNOTE, 11), tok(RANGE_FOOTNOTE, 12), tok(RANGE_FOOTNOTE, 13),
        tok(RANGE_FOOTNOTE, 14), tok(RANGE_FOOTNOTE, 15), tok(RANGE_FOOTNOTE, 3)}},
      {"bible references",
       {tok(VERSE, john_3_16), tok(VERSE, john_3_18), tok(CHAPTER, chapter("John 4")), w(1),
        tok(BOOK, BibleInfo.book("Jude")), par(0), tok(VERSE_RANGE, 0), tok(VERSE_FORMAT, 31), tok(VERSE, john_3_18),
        tok(VERSE_FORMAT, 1), tok(VERSE, john_3_18), tok(REFERENCE_WORK, 0), tok(VERSE, john_3_16),
        tok(REFERENCE_WORK, 1), tok(VERSE, john_3_16), tok(VERSE, john_3_18)}},
      {"named items",
       {tok(TOPIC, 0), tok(HELP, 0), tok(STRONGS, Tstrongs_number(std::string("OT:7725")).as_key()), tok(PHOTO, 0),
        tok(LOCATION, 0), tok(DATE_RANGE, 0), tok(LAUNCH, 0), tok(SYMBOL, 3), tok(RANGE_MACRO, 0), tok(RANGE_SCRIPT, 0),
        tok(RANGE_SONG, 0), tok(RANGE_LINK, 0), tok(RANGE_LINK, 5), tok(RANGE_TARGET, 0), tok(RANGE_MEDIA, 0),
        tok(KEY, 7), tok(ERROR_TEXT, 0), tok(REFERENCE_WORK_ID, 3), tok(BITMAP, 0), tok(BITMAP, 0), tok(MARKER, 0),
        tok(RANGE_PAGE, 1), tok(RANGE_GOTO_PAGE, 0), ctl(1), tok(RANGE_GOTO_PAGE, 1), ctl(3), tok(RANGE_GOTO_PAGE, 0),
        tok(INFIX, 0), tok(QUESTION_TEXT, 2), tok(OUTLINE, 0), tok(REFERENCE_WORK, 1), tok(TOPIC, 1)}},
      {"outline nodes and questions",
       {tok(OUTLINE, 0), tok(OUTLINE, 1), w(0), ctl(20), tok(EMBEDDING_TYPE, OUTLINE), tok(OUTLINE, 0), w(3), ctl(21),
        tok(REFERENCE_WORK, 1), tok(OUTLINE, 0), tok(QUESTION_TEXT, 2), w(1), tok(QUESTION_TEXT, 1)}},
      {"controls",
       {ctl(2), par(3), par(4), ctl(3), tok(PREFIX, 'a'), tok(PREFIX, 'b'), tok(SUFFIX, 'c'), ctl(13), par(9), ctl(14),
        w(0), ctl(15), ctl(22), par(1), w(1), ctl(23), par(1), ctl(24), par(50), w(7), ctl(25), ctl(26), ctl(27),
        ctl(28), ctl(31), ctl(32), ctl(33), ctl(34), ctl(35), ctl(36), ctl(37), ctl(38), ctl(39), ctl(4), par(8),
        ctl(45), ctl(11), w(2), w(2), ctl(12), tok(TOPIC, 0), ctl(0), ctl(1), par(1), par(2), par(3), par(4),
        tok(TOPIC, 0), w(0), tok(TOPIC, 1), ctl(1), par(5), w(1)}},
      {"codes without items",
       {tok(COMMON, 5), w(0), tok(EMBEDDING_TYPE, 3), tok(HIDDEN_VERSE, 1), tok(NEW_ROW, 0), tok(BEGIN_TABLE, 0),
        tok(END_TABLE, 0), tok(INVALID, 0), w(1)}},
  };
}

}  // namespace renderer_fixture
