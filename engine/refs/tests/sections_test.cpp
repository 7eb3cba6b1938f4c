/*
 * Compares the section table, ids 0 to 88, with a second copy of it written out here as kRows. The
 * tests go through the rows and ask for names, kinds and id sets, both from Tsection objects and
 * from the interface objects that the factory functions return. The tables behind them are shared,
 * so the fixture fills them before each test. Id 64 is the one gap: it has a placeholder name,
 * belongs to no kind and is stepped over. 0xFFFFFFFF stands for no section, both as a failed
 * lookup and as the place before id 0.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine_refs/sections.h"

namespace {

class SectionsTest : public ::testing::Test {
 protected:
  // Runs before each test, so in one process the tables can be filled many times; the fill has to
  // be repeatable.
  void SetUp() override { Tsection::initialize_tables(); }
};

struct Row {
  uint32_t id;
  const char* name;
  // The answers of is_binary, is_text, is_string_table, is_case_sensitive and can_sort are all
  // expected to follow from this one value.
  Tsection_type kind;
};

// Every used id with its name text and storage kind.
const Row kRows[] = {
    {0, "BIBLE_FOOTNOTES", TEXT}, {1, "BIBLE_TEXT", TEXT},
    {2, "BITMAP_NAMES", CASE_INSENSITIVE}, {3, "BITMAPS", BINARY},
    {4, "BOOK_COMMENTARY", TEXT}, {5, "CHAPTER_COMMENTARY", TEXT},
    {6, "DICTIONARY_ENTRIES", CASE_INSENSITIVE}, {7, "DICTIONARY_TEXT", TEXT},
    {8, "ENGLISHMANS", TEXT}, {9, "ERROR_TEXT", CASE_INSENSITIVE},
    {10, "GENERAL_DATA", BINARY}, {11, "GENERAL_TEXT", TEXT},
    {12, "HELP_NAMES", CASE_INSENSITIVE}, {13, "HELP_TEXT", TEXT},
    {14, "INSTALL_INFORMATION", BINARY}, {15, "INTERLINEAR", BINARY},
    {16, "LOCAL_WORDS", CASE_SENSITIVE}, {17, "MAP_DATA", TEXT},
    {18, "MAP_NAMES", CI_UNSORTED}, {19, "MAP_TEXT", TEXT},
    {20, "MARKER_NAMES", CASE_INSENSITIVE}, {21, "OUTLINE_NODES", BINARY},
    {22, "OUTLINE_TEXT", TEXT}, {23, "OUTLINE_TITLES", CASE_INSENSITIVE},
    {24, "OUTLINE_XREFS", CASE_INSENSITIVE}, {25, "PARAGRAPH_TYPE_NAMES", CASE_INSENSITIVE},
    {26, "PARAGRAPH_TYPES", BINARY}, {27, "PHOTO_DATA", TEXT},
    {28, "PHOTO_NAMES", CI_UNSORTED}, {29, "PHOTO_TEXT", TEXT},
    {30, "REFERENCE_WORKS", CASE_INSENSITIVE}, {31, "STRING_TABLE_SUPPORT", BINARY},
    {32, "STRONGS_TEXT", TEXT}, {33, "TEXT_TYPE_NAMES", CASE_INSENSITIVE},
    {34, "TEXT_TYPES", BINARY}, {35, "TOKEN_FREQUENCY", BINARY},
    {36, "TOKENS", BINARY}, {37, "TOPIC_EQUALITY", TEXT},
    {38, "TOPIC_INCLUDES", TEXT}, {39, "TOPIC_LIST", TEXT},
    {40, "TOPIC_NAMES", CASE_INSENSITIVE}, {41, "TOPIC_TEXT", TEXT},
    {42, "TREASURY", TEXT}, {43, "VERSE_RANGE_COMMENTARY", TEXT},
    {44, "VERSE_RANGE_LOOKUP", BINARY}, {45, "QUESTION_TEXT", CASE_INSENSITIVE},
    {46, "KAR_CONTENTS", BINARY}, {47, "EMBEDDED_CONTENT", TEXT},
    {48, "KAR_OUTLINE_TITLES", CASE_INSENSITIVE}, {49, "KAR_OUTLINE_NODES", BINARY},
    {50, "LOCATIONS", CASE_INSENSITIVE}, {51, "TIMELINE_DATA", TEXT},
    {52, "TIMELINE_NAMES", CI_UNSORTED}, {53, "MAP_SCALE", BINARY},
    {54, "LAUNCH_PROGRAM_NAMES", CASE_INSENSITIVE}, {55, "SYMBOL_NAMES", CI_UNSORTED},
    {56, "SYMBOLS", BINARY}, {57, "LOCAL_WORDS_EX", CASE_SENSITIVE},
    {58, "SECTION_METRICS", BINARY}, {59, "BITMAP_FILE_NAMES", CI_UNSORTED},
    {60, "ANSWERS", TEXT}, {61, "FOOTNOTE_TEXT", TEXT},
    {62, "FOOTNOTE_SET_NAMES", CI_UNSORTED}, {63, "FOOTNOTE_SET_TABLE", BINARY},
    {65, "GENEALOGY_NAMES", CI_UNSORTED}, {66, "HARMONY", BINARY},
    {67, "MACRO_NAMES", CI_UNSORTED}, {68, "MACRO_SOURCE", BINARY},
    {69, "PAGES", CASE_SENSITIVE}, {70, "REMARKS", CASE_SENSITIVE},
    {71, "SCRIPT_CODE", BINARY}, {72, "SCRIPT_NAMES", CI_UNSORTED},
    {73, "SCRIPT_SOURCE", BINARY}, {74, "SONG_MUSIC", BINARY},
    {75, "SONG_NAMES", CI_UNSORTED}, {76, "SONG_NOTATION", BINARY},
    {77, "SONG_TEXT", TEXT}, {78, "SECTION_VOLUME_NAMES", CI_UNSORTED},
    {79, "SECTION_VOLUMES", BINARY}, {80, "SECTION_MEDIA", BINARY},
    {81, "SECTION_MEDIA_NAMES", CI_UNSORTED}, {82, "TARGET_NAMES", CI_UNSORTED},
    {83, "INDIRECTION_NAMES", CI_UNSORTED}, {84, "INDIRECT", BINARY},
    {85, "HTML", BINARY}, {86, "HTML_NAMES", CI_UNSORTED},
    {87, "ADDITIONAL_NAMES", CI_UNSORTED}, {88, "ADDITIONAL_TEXT", TEXT},
};

TEST_F(SectionsTest, EveryIdHasItsNameAndKind) {
  // 89 ids less the gap at 64; a row lost from kRows would otherwise just go untested.
  ASSERT_EQ(std::size(kRows), 88u);
  Tsection section;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The calls without an id below answer for the id set here, while id(name) and the static kind
    // do not depend on it.
    section.api_set_id(row.id);
    EXPECT_STREQ(section.as_string(), row.name);
    EXPECT_EQ(section.id(row.name), row.id);
    EXPECT_TRUE(section.is_valid());
    EXPECT_EQ(Tsection::kind(row.id), row.kind);
    // A string table is whatever is neither binary nor text, which covers the sorted and unsorted
    // kinds of either case rule.
    const bool string_table = row.kind != BINARY && row.kind != TEXT;
    EXPECT_EQ(section.is_binary(), row.kind == BINARY);
    EXPECT_EQ(section.is_text(), row.kind == TEXT);
    EXPECT_EQ(section.is_string_table(), string_table);
    EXPECT_EQ(section.is_case_sensitive(), row.kind == CASE_SENSITIVE || row.kind == CS_UNSORTED);
    // Sorting is ruled out by the two unsorted kinds alone, so binary and text sections are
    // expected to answer true as well.
    EXPECT_EQ(section.can_sort(), row.kind != CS_UNSORTED && row.kind != CI_UNSORTED);
    // Exactly one of binary, string table or text.
    EXPECT_EQ(int(section.is_binary()) + int(section.is_text()) + int(string_table), 1);
    char buffer[SECTION_NAME_SIZE];
    section.api_as_string(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, row.name);
    // Strictly less, because the buffer also holds the terminator; a longer name would be cut in
    // the copy above.
    EXPECT_LT(std::string(row.name).size(), size_t(SECTION_NAME_SIZE));
  }
}

TEST_F(SectionsTest, TheNamesTableHoldsEveryIdsName) {
  Tsection section;
  Iunsorted_string_table* names = section.names();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names, Tsection::_names);
  // One more than the used ids: the gap needs an entry too, or the ids from 65 on would be off by
  // one.
  EXPECT_EQ(names->count(), 89u);
  EXPECT_TRUE(names->is_case_sensitive());
  EXPECT_TRUE(names->allows_duplicates());
  EXPECT_STREQ((*names)[64], "*");
  for (const Row& row : kRows) EXPECT_STREQ((*names)[row.id], row.name) << row.id;
  // The table keeps the order of the ids, not the order of the texts.
  EXPECT_STREQ((*names)[0], "BIBLE_FOOTNOTES");
  EXPECT_STREQ((*names)[88], "ADDITIONAL_TEXT");
  // The index found is the id, and a text in another case is a miss, reported as 0xFFFFFFFF.
  EXPECT_EQ(names->index("BIBLE_TEXT"), 1u);
  EXPECT_EQ(names->index("bible_text"), 0xFFFFFFFFu);
}

TEST_F(SectionsTest, EachSetHoldsTheIdsOfItsKinds) {
  Tsection section;
  struct SetCase {
    const char* name;
    Tuintset_base* set;
    // Tells from a row's kind whether the set should hold its id; the lambdas capture nothing, so
    // they convert to this pointer.
    bool (*holds)(Tsection_type);
  };
  const SetCase cases[] = {
      {"used", section.used(), [](Tsection_type) { return true; }},
      {"binary", section.binary(), [](Tsection_type k) { return k == BINARY; }},
      {"text", section.text(), [](Tsection_type k) { return k == TEXT; }},
      {"string_table", section.string_table(),
       [](Tsection_type k) { return k != BINARY && k != TEXT; }},
      {"case_sensitive", section.case_sensitive(),
       [](Tsection_type k) { return k == CASE_SENSITIVE || k == CS_UNSORTED; }},
      {"unsorted_table", section.unsorted_table(),
       [](Tsection_type k) { return k == CS_UNSORTED || k == CI_UNSORTED; }},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.set, nullptr);
    uint32_t expected = 0;
    for (const Row& row : kRows) {
      EXPECT_EQ(c.set->contains(row.id), c.holds(row.kind)) << row.id;
      expected += c.holds(row.kind) ? 1 : 0;
    }
    // The loop only looks at ids in kRows; the equal count shows that the set holds nothing else.
    EXPECT_EQ(c.set->count(), expected);
    for (uint32_t id : {64u, 89u, 90u, 0xFFFFFFFFu}) EXPECT_FALSE(c.set->contains(id)) << id;
  }
  // The counts of the section table: 88 used, of which 27 binary, 26 text and 35 string tables.
  EXPECT_EQ(section.used()->count(), 88u);
  EXPECT_EQ(section.binary()->count(), 27u);
  EXPECT_EQ(section.text()->count(), 26u);
  EXPECT_EQ(section.string_table()->count(), 35u);
  // Ids 16, 57, 69 and 70 are the only case-sensitive tables, and all are sorted.
  Tnumeric_array_base* members = _create_uintarray(0, 16);
  // The members are expected in ascending order, which the indexed checks below rely on.
  section.case_sensitive()->get(*members);
  ASSERT_EQ(members->count(), 4u);
  EXPECT_EQ((*members)[0], 16u);
  EXPECT_EQ((*members)[1], 57u);
  EXPECT_EQ((*members)[2], 69u);
  EXPECT_EQ((*members)[3], 70u);
  members->DestroySelf();
}

TEST_F(SectionsTest, NamesAndTheUnusedId) {
  Tsection_api_base* topic = _create_section_pchar("TOPIC_TEXT");
  EXPECT_EQ(topic->id(), 41u);
  EXPECT_EQ(topic->id("topic_text"), 0xFFFFFFFFu);
  EXPECT_EQ(topic->id("SECTION_METRICS"), 58u);
  EXPECT_EQ(topic->id("METRICS"), 0xFFFFFFFFu);
  EXPECT_EQ(topic->id(nullptr), 0xFFFFFFFFu);
  // Calls that take an id answer for that id and ignore the object's own, which is 41 here.
  EXPECT_FALSE(topic->is_valid(64u));
  // A name that is not empty does not prove a valid id: the gap returns its placeholder.
  EXPECT_STREQ(topic->as_string(64u), "*");
  EXPECT_FALSE(topic->is_binary(64u));
  EXPECT_FALSE(topic->is_text(64u));
  EXPECT_FALSE(topic->is_string_table(64u));
  // Ids outside the table name nothing and belong to no kind.
  for (uint32_t id : {89u, 90u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(topic->is_valid(id));
    EXPECT_FALSE(topic->is_binary(id));
    EXPECT_FALSE(topic->is_case_sensitive(id));
    EXPECT_STREQ(topic->as_string(id), "");
    // Filled beforehand, so that a call that leaves the buffer alone fails the check.
    char buffer[8] = "xxxxxxx";
    topic->as_string(id, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
  }
  // An unknown name still yields an object, which must be released like the others; its id tells
  // of the failure.
  Tsection_api_base* bad = _create_section_pchar("NO_SUCH_SECTION");
  EXPECT_EQ(bad->id(), 0xFFFFFFFFu);
  EXPECT_FALSE(bad->api_is_valid());
  // A short buffer gets the name cut and terminated.
  char small[6];
  // Six bytes hold five characters and the terminator, so TOPIC_TEXT becomes TOPIC.
  topic->api_as_string(small, sizeof small);
  EXPECT_STREQ(small, "TOPIC");
  topic->DestroySelf();
  bad->DestroySelf();
}

// Steps go from used id to used id and stop one place beyond each end: 89 above, 0xFFFFFFFF below.
TEST_F(SectionsTest, Stepping) {
  Tsection s(63u);
  ++s;
  EXPECT_EQ(s.id(), 65u);
  --s;
  EXPECT_EQ(s.id(), 63u);
  s = 88u;
  ++s;
  EXPECT_EQ(s.id(), 89u);
  ++s;
  EXPECT_EQ(s.id(), 89u);
  s = 0u;
  --s;
  EXPECT_EQ(s.id(), 0xFFFFFFFFu);
  --s;
  EXPECT_EQ(s.id(), 0xFFFFFFFFu);
  ++s;
  EXPECT_EQ(s.id(), 0u);
  // From past the end a step down lands on the last used id, 88, not on 89.
  s = 90u;
  --s;
  EXPECT_EQ(s.id(), 88u);
  // A walk from 0 visits every used id once, in order.
  std::set<uint32_t> seen;
  Tsection walk;
  for (walk = 0u; walk.id() <= SECTION_LAST; walk.api_advance()) seen.insert(walk.id());
  EXPECT_EQ(seen.size(), 88u);
  EXPECT_EQ(seen.count(64), 0u);
}

TEST_F(SectionsTest, FactoriesAndComparisons) {
  Tsection_api_base* d = _create_section_default();
  Tsection_api_base* u = _create_section_uint(200);
  Tsection_api_base* i = _create_section_id(SECTION_STRONGS_TEXT);
  Tsection_api_base* c = _copy_section(i);
  // The default is id 0, a used section (BIBLE_FOOTNOTES), so a default object is not a mark for
  // no section.
  EXPECT_EQ(d->id(), 0u);
  EXPECT_EQ(u->id(), 200u);  // unchecked
  EXPECT_FALSE(u->is_valid());
  EXPECT_TRUE(*c == *i);
  EXPECT_TRUE(*c == 32u);
  EXPECT_TRUE(*c != *d);
  EXPECT_EQ(Tsection_id(*i), SECTION_STRONGS_TEXT);
  EXPECT_EQ((unsigned int)(*i), 32u);
  *d = "GENERAL_DATA";
  EXPECT_EQ(d->api_id(), 10u);
  EXPECT_TRUE(d->api_is_binary());
  *d = *i;
  EXPECT_TRUE(d->api_is_text());
  EXPECT_EQ(d->names()->count(), 89u);
  EXPECT_EQ(d->used()->count(), 88u);
  // Filling the tables again leaves them as they were.
  d->initialize();
  EXPECT_EQ(d->names()->count(), 89u);
  EXPECT_EQ(d->used()->count(), 88u);
  for (Tsection_api_base* s : {d, u, i, c}) s->DestroySelf();
}

}  // namespace
