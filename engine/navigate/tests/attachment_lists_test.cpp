// The attachment lists of Bible text over works held in memory: the ends of section hits and the
// search highlight, the Englishman's highlight mapped through a word mapping, the chapter heading
// at verse 1 and the verse number with its note icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_navigate/englishmans_attachment_list.h"
#include "engine_navigate/section_attachment_list.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "navigate_fixture.h"

namespace {

using namespace navigate_test;
using V = std::vector<uint32_t>;

uint32_t tok(uint32_t range, uint32_t value) { return UintConverter->encoded(range, value); }

// One attachment as "offset F|B index" (front or back run of the search highlight, and the hit
// index its PARAMETER code carries); any other run is written out code by code.
struct Fetched {
  uint32_t section;
  uint32_t offset;
  V codes;
};

std::vector<Fetched> fetch_all(Tattachment_list& list, uint32_t section = 0) {
  std::vector<Fetched> out;
  Fetched f{section, 0, {}};
  while (list.fetch(f.section, f.offset, f.codes) && out.size() < 100) out.push_back(f);
  return out;
}

// The search highlight's runs as the compact form "offset F|B index".
std::vector<std::string> ends(const std::vector<Fetched>& fetched, uint32_t p) {
  std::vector<std::string> out;
  for (const Fetched& f : fetched) {
    const std::string at = std::to_string(f.offset);
    if (f.codes.size() == 4 && f.codes[0] == tok(INTERNAL_TEXT_TYPE, 17) &&
        f.codes[1] == tok(PRIORITY, p) && f.codes[2] == tok(CONTROL, 8) &&
        UintConverter->range(f.codes[3]) == PARAMETER)
      out.push_back(at + " F " + std::to_string(UintConverter->offset(f.codes[3])));
    else if (f.codes.size() == 3 && f.codes[0] == tok(CONTROL, 9) &&
             UintConverter->range(f.codes[1]) == PARAMETER && f.codes[2] == tok(PRIORITY, p))
      out.push_back(at + " B " + std::to_string(UintConverter->offset(f.codes[1])));
    else
      out.push_back(at + " ?");
  }
  return out;
}

class AttachmentLists : public ::testing::Test {
 protected:
  AttachmentLists()
      : bible("C:\\Works\\Bible.kdr", "KJV"),
        notes("C:\\Works\\Veldrin.kdr", "VELdrin"),
        other("C:\\Works\\Other.kdr", "OTHER") {}

  Tengine_test_environment env;
  Installed_work bible;
  Installed_work notes;
  Installed_work other;
};

TEST_F(AttachmentLists, SearchHitEndsOfOneKeyInOffsetOrder) {
  Csection_hits hits(bible.id, SECTION_BIBLE_TEXT);
  const struct {
    uint32_t key, first, last;
  } made[] = {{5, 4, 6}, {5, 1, 2}, {7, 0, 0}, {5, 8, 8}, {5, 8, 9}};
  for (const auto& h : made) hits.hits().add(bible.id, SECTION_BIBLE_TEXT, h.key, h.first, h.last, -1);
  Tsearch_attachment_list list(2, &hits);
  const uint32_t p = 32;
  ASSERT_EQ(p, list.text_priority());

  // Hits of the list's work only: prepared for another work the list has nothing.
  EXPECT_FALSE(list.prepare(other.handle, SECTION_BIBLE_TEXT));
  ASSERT_TRUE(list.prepare(bible.handle, SECTION_BIBLE_TEXT));
  const struct {
    uint32_t key;
    std::vector<std::string> expected;
  } cases[] = {
      // A back goes behind the hit's last code; equal offsets keep the order they were made in:
      // by hit, a hit's start before its end.
      {5, {"1 F 1", "3 B 1", "4 F 0", "7 B 0", "8 F 3", "9 B 3", "8 F 4", "10 B 4"}},
      {6, {}},
      {7, {"0 F 2", "1 B 2"}},
      {8, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!c.expected.empty(), list.prepare(SECTION_BIBLE_TEXT, c.key)) << c.key;
    const std::vector<Fetched> fetched = fetch_all(list);
    EXPECT_EQ(c.expected, ends(fetched, p)) << c.key;
    for (const Fetched& f : fetched) EXPECT_EQ(uint32_t(SECTION_BIBLE_TEXT), f.section);
    // Delivered once: the key's attachments are spent until the next prepare.
    EXPECT_TRUE(fetch_all(list).empty());
  }
}

TEST_F(AttachmentLists, ChapterHeadingAtVerseOneOnly) {
  Tchapter_attachment_list list(0);
  EXPECT_TRUE(list.prepare(bible.handle, SECTION_BIBLE_TEXT));
  EXPECT_FALSE(list.prepare(bible.handle, SECTION_DICTIONARY_TEXT));
  // The heading goes behind the paragraph code that opens a verse, else in front of its first
  // code; a verse without a record has offset 1, its start and end.
  bible.put_codes(SECTION_BIBLE_TEXT, BibleInfo.verse("Gen 1:1"), {tok(PARAGRAPH_TYPE, 1), tok(LOCAL_WORDS, 0)});
  bible.put_codes(SECTION_BIBLE_TEXT, BibleInfo.verse("John 3:1"), {tok(LOCAL_WORDS, 0), tok(PARAMETER, 1)});
  const struct {
    const char* verse;
    const char* chapter;  // null: no heading
    uint32_t offset;
  } cases[] = {{"Gen 1:1", "Gen 1", 1}, {"Gen 1:2", nullptr, 0}, {"John 3:1", "John 3", 0},
               {"Rev 22:21", nullptr, 0}, {"Jude 1", "Jude 1", 1}};
  for (const auto& c : cases) {
    const uint32_t key = BibleInfo.verse(c.verse);
    EXPECT_EQ(c.chapter != nullptr, list.prepare(SECTION_BIBLE_TEXT, key)) << c.verse;
    // The caller's section stays as it was.
    const std::vector<Fetched> fetched = fetch_all(list, 99);
    if (!c.chapter) {
      EXPECT_TRUE(fetched.empty()) << c.verse;
      continue;
    }
    ASSERT_EQ(1u, fetched.size()) << c.verse;
    EXPECT_EQ(99u, fetched[0].section);
    EXPECT_EQ(c.offset, fetched[0].offset) << c.verse;
    EXPECT_EQ((V{tok(CONTROL, 10), tok(PARAMETER, BibleInfo.chapter(c.chapter))}), fetched[0].codes);
  }
  EXPECT_FALSE(list.prepare(SECTION_BIBLE_TEXT, 0xFFFFFFFFu));
  EXPECT_TRUE(fetch_all(list).empty());
}

TEST_F(AttachmentLists, VerseNumberWithTheNoteIconOfARangeNote) {
  const uint32_t gen_1_2 = BibleInfo.verse("Gen 1:2"), gen_1_3 = BibleInfo.verse("Gen 1:3");
  // A commentary with a range note on Gen 1:2 (its lookup record lists range 0).
  Installed_work commentary("C:\\Works\\Notes.kdr", "NOTES");
  commentary.work->put(SECTION_VERSE_RANGE_LOOKUP, gen_1_2, std::string(4, '\0'));

  Tverse_attachment_list list(5);
  EXPECT_EQ(notes.id, Tverse_attachment_list::icon_id);
  EXPECT_EQ(0xFFFFFFFFu, list.note_reference_work());
  EXPECT_TRUE(list.prepare(bible.handle, SECTION_BIBLE_TEXT));
  EXPECT_FALSE(list.prepare(bible.handle, SECTION_BOOK_COMMENTARY));
  auto number = [&](uint32_t key) {
    return V{tok(INTERNAL_TEXT_TYPE, 12), tok(PRIORITY, 35), tok(VERSE_FORMAT, 30), tok(VERSE, key),
             tok(PARAMETER, 0),           tok(INFIX, 0),     tok(PRIORITY, 35)};
  };
  auto with_icon = [&](uint32_t key) {
    V codes = number(key);
    codes.insert(codes.end(), {tok(CONTROL, 13), tok(PARAMETER, 0), tok(REFERENCE_WORK_ID, notes.id),
                               tok(BITMAP, 0)});
    return codes;
  };
  // Gen 1:2 opens a paragraph: the number goes behind its paragraph code. Gen 1:3 continues
  // one: the number goes in front of its first word.
  bible.put_codes(SECTION_BIBLE_TEXT, gen_1_2, {tok(PARAGRAPH_TYPE, 1), tok(LOCAL_WORDS, 0)});
  bible.put_codes(SECTION_BIBLE_TEXT, gen_1_3, {tok(LOCAL_WORDS, 0), tok(PARAMETER, 1)});
  const struct {
    uint32_t note_work;
    uint32_t key;
    V expected;
    uint32_t offset;
  } cases[] = {
      {0xFFFFFFFFu, gen_1_2, number(gen_1_2), 1},  // no note work: the number alone
      {commentary.id, gen_1_2, with_icon(gen_1_2), 1},
      {commentary.id, gen_1_3, number(gen_1_3), 0},  // no note on that verse
      {other.id, gen_1_2, number(gen_1_2), 1},       // nor in that work
  };
  for (const auto& c : cases) {
    list.note_reference_work() = c.note_work;
    EXPECT_TRUE(list.prepare(SECTION_BIBLE_TEXT, c.key));
    const std::vector<Fetched> fetched = fetch_all(list);
    ASSERT_EQ(1u, fetched.size());  // once per key
    EXPECT_EQ(uint32_t(SECTION_BIBLE_TEXT), fetched[0].section);
    EXPECT_EQ(c.offset, fetched[0].offset);
    EXPECT_EQ(c.expected, fetched[0].codes);
  }
  EXPECT_FALSE(list.prepare(SECTION_BIBLE_TEXT, 0xFFFFFFFFu));
  EXPECT_TRUE(fetch_all(list).empty());
}

// The Englishman's highlight: the Englishman's text of a verse has three words, the mapping
// gives its word 1 Bible word 1 and its word 2 Bible word 2, and leaves word 3 unmapped.
class EnglishmansList : public AttachmentLists {
 protected:
  EnglishmansList()
      : mapping("C:\\Works\\Mapping.kdr", "MAP"),
        englishmans("C:\\Works\\Englishmans.kdr", "ENGLISHMANS"),
        key(BibleInfo.verse("Gen 1:1")) {
    auto w = [](uint32_t i) { return tok(LOCAL_WORDS, i); };
    // Bible words at 1, 2, 3 and 6; the third has its letter case (a PARAMETER) behind it.
    bible.put_codes(SECTION_BIBLE_TEXT, key, {tok(CONTROL, 0), w(0), w(1), w(2), tok(PARAMETER, 1),
                                              tok(SUFFIX, ','), w(3)});
    englishmans.put_codes(SECTION_ENGLISHMANS, key, {tok(CONTROL, 0), w(10), w(11), w(12)});
    mapping.put_codes(SECTION_INTERLINEAR, key, {1, 52, 1, 53, 1});
  }
  std::vector<std::string> highlight(const std::vector<std::pair<uint32_t, uint32_t>>& runs,
                                     bool& prepared) {
    Csection_hits hits(englishmans.id, SECTION_ENGLISHMANS);
    for (const auto& r : runs) hits.hits().add(englishmans.id, SECTION_ENGLISHMANS, key, r.first, r.second, -1);
    Tenglishmans_attachment_list list(1, &hits, mapping.handle, englishmans.handle);
    // The Englishman's work's hits, whatever work is rendered.
    EXPECT_TRUE(list.prepare(other.handle, SECTION_DICTIONARY_TEXT));
    prepared = list.prepare(SECTION_BIBLE_TEXT, key);
    const std::vector<Fetched> fetched = fetch_all(list);
    for (const Fetched& f : fetched) EXPECT_EQ(uint32_t(SECTION_BIBLE_TEXT), f.section);
    return ends(fetched, 31);
  }

  Installed_work mapping;
  Installed_work englishmans;
  const uint32_t key;
};

TEST_F(EnglishmansList, HitsHighlightTheirMappedBibleWords) {
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> hits;  // first and last positions
    std::vector<std::string> expected;
  } cases[] = {
      // Ordered by where the Bible word starts; a word's run takes in its PARAMETER.
      {"two words", {{2, 2}, {1, 1}}, {"2 F 1", "3 B 1", "3 F 0", "5 B 0"}},
      {"one hit over both words", {{1, 2}}, {"2 F 0", "3 B 0", "3 F 0", "5 B 0"}},
      {"an unmapped word", {{3, 3}}, {}},
      {"an unmapped word beside a mapped one", {{3, 3}, {1, 1}}, {"2 F 1", "3 B 1"}},
  };
  for (const auto& c : cases) {
    bool prepared = false;
    EXPECT_EQ(c.expected, highlight(c.hits, prepared)) << c.name;
    EXPECT_EQ(!c.expected.empty(), prepared) << c.name;
  }
}

TEST_F(EnglishmansList, AMissingRecordGivesNothing) {
  const uint32_t sections[] = {SECTION_INTERLINEAR, SECTION_ENGLISHMANS, SECTION_BIBLE_TEXT};
  for (uint32_t section : sections) {
    Installed_work& holder = section == SECTION_INTERLINEAR ? mapping
                             : section == SECTION_ENGLISHMANS ? englishmans
                                                              : bible;
    const std::string kept = holder.work->get(section, key);
    holder.work->delete_key(section, key);
    bool prepared = true;
    EXPECT_TRUE(highlight({{1, 1}}, prepared).empty()) << section;
    EXPECT_FALSE(prepared) << section;
    holder.work->put(section, key, kept);
  }
}

}  // namespace
