// Walking the shipped works with the engine's own iterators, in this process: the section
// iterator over every verse of the King James Version, both ways and paragraph by paragraph; a
// chapter shown as a text pane shows it, with its verse numbers and chapter heading merged in
// (goldens); the commentary notes found verse by verse against a brute-force look at every note's
// passage; and the paragraph mapping iterator over a lexicon entry of several paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_navigate/section_iterator.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "platform/paths.h"
#include "platform/test_support.h"
#include "probe_engine.h"
#include "testsupport/goldens.h"
#include "testsupport/recording_render_interface.h"

namespace {

using P = Titerator_position;
using V = std::vector<uint32_t>;

constexpr uint32_t KJV_VERSES = 31102;

class ShippedWalks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The fixture's installation and its settings store.
    ASSERT_TRUE(engine.start(error, platform::build_dir() + "/shipped/VAK.DAT")) << error;
  }
  // An installed work of the fixture, static or dynamic.
  Treference_work install(const std::string& name) {
    const std::string folder = platform::resolve_path("C:\\Larkmoor\\Works");
    for (const char* extension : {".KSR", ".KDR"}) {
      const std::string file = folder + "/" + name + extension;
      if (!std::filesystem::exists(file)) continue;
      Treference_work work = engine.install(file);
      EXPECT_TRUE(work.is_valid()) << file;
      return work;
    }
    ADD_FAILURE() << "no work " << name << " in " << folder;
    return Treference_work();
  }
  // The verse keys of the canon, Genesis 1:1 to Revelation 22:21.
  static V canon_verses() {
    V verses;
    for (uint32_t v = BibleInfo.verse("Gen 1:1"); v <= BibleInfo.verse("Rev 22:21"); ++v) verses.push_back(v);
    return verses;
  }
  // The keys of the KEY codes among the codes, in order.
  static V keys_in(const V& codes) {
    V keys;
    for (uint32_t c : codes) {
      uint32_t range = 0, value = 0;
      UintConverter->decode(c, range, value);
      if (range == KEY) keys.push_back(value);
    }
    return keys;
  }

  Tprobe_engine engine;
};

TEST_F(ShippedWalks, EveryVerseOfTheKjvOnceInOrderBothWays) {
  const Treference_work kjv = install("KJV");
  ASSERT_TRUE(kjv.is_valid());
  const V verses = canon_verses();
  ASSERT_EQ(verses.size(), KJV_VERSES);
  const uint32_t first = verses.front(), last = verses.back();

  // Verse by verse: paragraph-key synchronisation makes every verse a position.
  Tsection_iterator it(kjv, SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(true);
  ASSERT_TRUE(it.api_move_to_first());
  EXPECT_FALSE(it.api_move_to_prior());  // Genesis 1:1 stops a step back
  EXPECT_EQ(it.api_get_position(), P(first, 0));
  V forward{it.api_get_key()};
  while (it.api_move_to_next()) forward.push_back(it.api_get_key());
  EXPECT_EQ(forward, verses);
  EXPECT_EQ(it.api_get_position(), P(last, 0));  // Revelation 22:21 stops a step forward
  EXPECT_FALSE(it.api_move_to_next());
  EXPECT_EQ(it.api_get_position(), P(last, 0));
  V backward{it.api_get_key()};
  while (it.api_move_to_prior()) backward.push_back(it.api_get_key());
  EXPECT_EQ(V(backward.rbegin(), backward.rend()), verses);
  EXPECT_EQ(it.api_get_position(), P(first, 0));

  // Paragraph by paragraph: each verse is read once, in the paragraph it begins or continues.
  Tsection_iterator paragraphs(kjv, SECTION_BIBLE_TEXT);
  ASSERT_TRUE(paragraphs.api_move_to_first());
  EXPECT_EQ(paragraphs.api_get_position(), P(first, 0));
  std::vector<P> positions;
  V read;
  do {
    positions.push_back(paragraphs.api_get_position());
    V codes;
    uint32_t merged_start = 0, offset = 0;
    paragraphs.read(codes, merged_start, offset);
    for (uint32_t key : keys_in(codes)) read.push_back(key);
  } while (paragraphs.api_move_to_next());
  EXPECT_EQ(read, verses);
  EXPECT_GT(positions.size(), 1000u);
  EXPECT_LT(positions.size(), KJV_VERSES);
  EXPECT_EQ(paragraphs.api_get_position(), positions.back());
  EXPECT_FALSE(paragraphs.api_move_to_next());
  EXPECT_EQ(paragraphs.api_get_position(), positions.back());
  std::vector<P> back{paragraphs.api_get_position()};
  while (paragraphs.api_move_to_prior()) back.push_back(paragraphs.api_get_position());
  EXPECT_EQ(std::vector<P>(back.rbegin(), back.rend()), positions);
}

// A chapter range as the Bible pane shows it: chapter headings and verse numbers attached,
// every paragraph of the range rendered in turn.
class ShippedChapters : public ShippedWalks, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedChapters, RenderWithVerseNumbersAndChapterHeadingsMerged) {
  const std::string range = GetParam();
  const Treference_work kjv = install("KJV");
  ASSERT_TRUE(kjv.is_valid());
  const uint32_t first = BibleInfo.api_first_key_in_range(range.c_str());
  const uint32_t last = BibleInfo.api_last_key_in_range(range.c_str());
  Tsection_iterator it(kjv, SECTION_BIBLE_TEXT);
  Tchapter_attachment_list chapters(4);
  Tverse_attachment_list verses(5);
  ASSERT_TRUE(it.api_attach_list(&chapters));
  ASSERT_TRUE(it.api_attach_list(&verses));
  it.api_set_key_range(Tkey_range(first, last));
  ASSERT_TRUE(it.api_move_to_first());
  Trecording_render_interface ri;
  V keys;
  do {
    it.api_render(&ri, false);
    V codes;
    uint32_t merged_start = 0, offset = 0;
    it.read(codes, merged_start, offset);
    for (uint32_t key : keys_in(codes)) keys.push_back(key);
  } while (it.api_move_to_next());
  ri.render_complete();
  it.api_detach_list(&verses);
  it.api_detach_list(&chapters);

  // Every verse of the range once, none beyond it.
  V expected;
  for (uint32_t v = first; v <= last; ++v) expected.push_back(v);
  EXPECT_EQ(keys, expected);
  const std::string lines = ri.lines();
  // One chapter heading (both ranges start at verse 1).
  size_t headings = 0;
  for (size_t at = 0; (at = lines.find("\"op\":\"add_chapter_heading\"", at)) != std::string::npos; ++at) ++headings;
  EXPECT_EQ(headings, 1u);
  // The verse numbers: chapter and verse at verse 1, the verse alone after it.
  const std::regex first_number("\\{\"op\":\"add_text\",\"text\":\"[0-9]+:1\"\\}");
  EXPECT_TRUE(std::regex_search(lines, first_number));
  for (uint32_t v = first + 1; v <= last; ++v) {
    const std::string number = "{\"op\":\"add_text\",\"text\":\"" + std::to_string(BibleInfo.verse_number(v)) + "\"}";
    EXPECT_NE(lines.find(number), std::string::npos) << number;
  }
  // Verses of one paragraph follow one another with a blank between them, whatever the verse
  // before ends with: the text of the paragraph before each verse number after the first ends with
  // a blank.
  const std::regex verse_tag("\\{\"op\":\"add_tag\",\"type\":6,\"value\":([0-9]+),");
  const std::regex text_run("\\{\"op\":\"add_text\",\"text\":\"(.*)\"\\}");
  std::string sent;
  uint32_t tagged = 0;
  size_t numbers = 0;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.rfind("{\"op\":\"begin_paragraph\"", 0) == 0) sent.clear();
    if (std::regex_search(line, m, verse_tag)) tagged = uint32_t(std::stoul(m[1]));
    if (!std::regex_match(line, m, text_run)) continue;
    if (tagged > first && tagged <= last && m[1] == std::to_string(BibleInfo.verse_number(tagged))) {
      EXPECT_TRUE(sent.empty() || sent.back() == ' ')
          << "verse " << m[1] << " follows \"" << sent.substr(sent.size() - std::min<size_t>(sent.size(), 20)) << "\"";
      ++numbers;
      tagged = 0;
    }
    sent += m[1];
  }
  EXPECT_EQ(numbers, size_t(last - first));

  std::string name = range;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), ':', '_');
  bool written = false;
  EXPECT_EQ("", golden_difference("data/works/tests/goldens/" + name + ".jsonl", "# " + range + "\n" + lines, written));
  if (written) GTEST_SKIP() << "golden written";
}

INSTANTIATE_TEST_SUITE_P(Kjv, ShippedChapters, ::testing::Values("John 3", "Ps 119:1-8"));

// The notes of a commentary found verse by verse, stepping the Bible text with a section
// iterator, as a commentary pane that follows the Bible finds them: the range notes that the work
// lists for the verse, shown by a section iterator set to each note's key, and the chapter and
// book notes at the verse's chapter and book keys. The oracle reads every note's key and passage.
void notes_by_verse(Treference_work work, Tsection_iterator& bible, size_t expected_verses,
                    size_t& range_notes, size_t& chapter_notes, size_t& book_notes) {
  std::map<uint32_t, std::set<uint32_t>> covering;  // verse -> range notes
  std::set<uint32_t> chapters, books;
  Tsection_iterator ranges(work, SECTION_VERSE_RANGE_COMMENTARY);
  ranges.api_set_paragraph_key_synch(true);
  std::set<uint32_t> walked;
  if (work.has_section(SECTION_VERSE_RANGE_COMMENTARY)) {
    // Every note once, in the order of the passages' first verses.
    uint32_t previous_first = 0;
    ASSERT_TRUE(ranges.api_move_to_first());
    do {
      const uint32_t key = ranges.api_get_key();
      EXPECT_TRUE(walked.insert(key).second) << key;
      Tverse_range_base* passage = work.key_to_verse_range(key);
      const auto* range = static_cast<Tverse_range*>(passage);
      ASSERT_TRUE(passage->is_valid()) << key;
      EXPECT_LE(previous_first, range->first_key()) << key;
      previous_first = range->first_key();
      for (uint32_t v = range->first_key(); v <= range->last_key(); ++v) covering[v].insert(key);
      passage->DestroySelf();
    } while (ranges.api_move_to_next());
    // The brute force over the keys themselves finds no other note.
    for (uint32_t key = 0; key < 0x10000; ++key) {
      if (work.has_data(SECTION_VERSE_RANGE_COMMENTARY, key)) {
        EXPECT_EQ(walked.count(key), 1u) << key;
      }
    }
  }
  for (uint32_t key = 0; key < 0x10000; ++key) {
    if (work.has_data(SECTION_CHAPTER_COMMENTARY, key)) chapters.insert(key);
    if (work.has_data(SECTION_BOOK_COMMENTARY, key)) books.insert(key);
  }
  range_notes = walked.size();
  chapter_notes = chapters.size();
  book_notes = books.size();

  Tsection_iterator chapter_pane(work, SECTION_CHAPTER_COMMENTARY);
  Tsection_iterator book_pane(work, SECTION_BOOK_COMMENTARY);
  chapter_pane.api_set_paragraph_key_synch(true);
  book_pane.api_set_paragraph_key_synch(true);
  Tscoped_array listed;
  size_t mismatches = 0, verses = 0;
  bible.api_set_paragraph_key_synch(true);
  ASSERT_TRUE(bible.api_move_to_first());
  do {
    const uint32_t v = bible.api_get_key();
    ++verses;
    listed->reset();
    work.verse_range_index_list(v, listed.get());
    std::set<uint32_t> found;
    for (uint32_t key : values_of(listed.get())) {
      if (!work.has_data(SECTION_VERSE_RANGE_COMMENTARY, key)) continue;
      ranges.api_set_key(key);
      if (ranges.api_get_key() == key) found.insert(key);
    }
    const uint32_t chapter = BibleInfo.chapter_of_verse(v), book = BibleInfo.book_of_verse(v);
    chapter_pane.api_set_key(chapter);
    book_pane.api_set_key(book);
    const bool chapter_found = work.has_section(SECTION_CHAPTER_COMMENTARY) && chapter_pane.api_get_key() == chapter;
    const bool book_found = work.has_section(SECTION_BOOK_COMMENTARY) && book_pane.api_get_key() == book;
    const auto c = covering.find(v);
    const std::set<uint32_t> expected = c == covering.end() ? std::set<uint32_t>() : c->second;
    if (found != expected || chapter_found != (chapters.count(chapter) == 1) ||
        book_found != (books.count(book) == 1)) {
      if (++mismatches <= 10)
        ADD_FAILURE() << "verse key " << v << ": " << found.size() << " range notes (expected " << expected.size()
                      << "), chapter note " << chapter_found << ", book note " << book_found;
    }
  } while (bible.api_move_to_next());
  EXPECT_EQ(verses, expected_verses);
  EXPECT_EQ(mismatches, 0u);
}

TEST_F(ShippedWalks, ScofieldNotesCoverTheVersesTheirPassagesSay) {
  const Treference_work scofield = install("Scofield");
  const Treference_work kjv = install("KJV");
  ASSERT_TRUE(scofield.is_valid() && kjv.is_valid());
  Tsection_iterator bible(kjv, SECTION_BIBLE_TEXT);
  size_t range_notes = 0, chapter_notes = 0, book_notes = 0;
  notes_by_verse(scofield, bible, KJV_VERSES, range_notes, chapter_notes, book_notes);
  // The module has verse notes and chapter introductions, no book notes.
  EXPECT_GT(range_notes, 1000u);
  EXPECT_GT(chapter_notes, 0u);
  EXPECT_EQ(book_notes, 0u);
}

TEST_F(ShippedWalks, TreasuryOfDavidNotesCoverTheVersesTheirPassagesSay) {
  const Treference_work david = install("TDavid");
  const Treference_work kjv = install("KJV");
  ASSERT_TRUE(david.is_valid() && kjv.is_valid());
  Tsection_iterator psalms(kjv, SECTION_BIBLE_TEXT);
  psalms.api_set_key_range(Tkey_range(BibleInfo.verse("Ps 1:1"), BibleInfo.verse("Ps 150:6")));
  size_t range_notes = 0, chapter_notes = 0, book_notes = 0;
  notes_by_verse(david, psalms, 2461, range_notes, chapter_notes, book_notes);
  EXPECT_GT(range_notes, 100u);
  EXPECT_GT(book_notes, 0u);
}

// Every entry of the shipped lexicons is one paragraph of its own: stepping the text section
// paragraph by paragraph visits every key once, and each paragraph reads as its key's codes
// alone. (No entry spans several paragraphs or keys; the fixture works show those.)
TEST_F(ShippedWalks, EveryLexiconEntryIsOneParagraphOfItsOwn) {
  for (const char* name : {"StrongsGreek", "StrongsHebrew"}) {
    const Treference_work lexicon = install(name);
    ASSERT_TRUE(lexicon.is_valid()) << name;
    V entries;
    for (uint32_t key = 0; key < 0x10000; ++key)
      if (lexicon.has_data(SECTION_STRONGS_TEXT, key)) entries.push_back(key);
    Tsection_iterator it(lexicon, SECTION_STRONGS_TEXT);
    ASSERT_TRUE(it.api_move_to_first()) << name;
    V visited;
    size_t mismatches = 0;
    do {
      EXPECT_EQ(it.api_get_position().index, 0) << name;
      visited.push_back(it.api_get_key());
      V codes;
      uint32_t merged_start = 0, offset = 0;
      it.read(codes, merged_start, offset);
      if (keys_in(codes) != V{it.api_get_key()} && ++mismatches <= 5)
        ADD_FAILURE() << name << " entry " << it.api_get_key() << " reads " << keys_in(codes).size() << " keys";
    } while (it.api_move_to_next());
    EXPECT_EQ(visited, entries) << name;
    EXPECT_GT(entries.size(), 5000u) << name;
  }
}

}  // namespace
