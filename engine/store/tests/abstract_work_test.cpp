// The abstract reference work: section-43 order, key comparison, common values, string-table
// lookups, the refusal of every change, and the verse-range array over item 30.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/verse_range.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/vrarray.h"
#include "fixture_canon.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

// One word of the range table: the first verse in the high 16 bits, the last in the low 16, so
// packed(2, 5) is 0x20005. A last verse above 0xFFFF would carry into the first.
uint32_t packed(uint32_t first, uint32_t last) { return (first << 16) + last; }

// GoogleTest constructs this fixture anew for each test, so a test starts with a work of its own
// and puts in the records it needs.
class AbstractWork : public ::testing::Test {
 protected:
  // Declared before the work, so it is set up first and torn down after the work is gone.
  Tengine_test_environment env;
  Tmemory_reference_work work;
  // The book counts from 0 but chapter and verse from 1: verse_key(0, 1, 5) is Gen 1:5.
  const uint32_t gen1_1 = fixture::verse_key(0, 1, 1);
  const uint32_t gen1_3 = fixture::verse_key(0, 1, 3);
  const uint32_t gen1_5 = fixture::verse_key(0, 1, 5);
  const uint32_t gen1_9 = fixture::verse_key(0, 1, 9);

  // Key 0: Gen 1:5-9, key 1: Gen 1:1-3, key 2: deleted.
  void three_ranges(bool optimized) {
    // A word's place in the record is its key. The later verses come first here, so that verse
    // order (1, 0, then the deleted 2) can be told from key order.
    work.put(SECTION_GENERAL_DATA, GD_RANGE_TABLE,
             word_bytes({packed(gen1_5, gen1_9), packed(gen1_1, gen1_3), DELETED_RANGE}));
    // Put in before the load below, so that the flag is already there when the tables are loaded.
    if (optimized) work.put(SECTION_GENERAL_DATA, GD_OPTIMIZED, std::string(1, '\1'));
    work.load_range_tables();
  }
};

TEST_F(AbstractWork, VerseRangeOrder) {
  three_ranges(false);
  EXPECT_EQ(1u, work.first_key(SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ(0u, work.verse_range_next_key(1));
  EXPECT_EQ(NO_KEY, work.verse_range_next_key(0));  // the deleted key is never returned
  // The sign follows the sorted positions, not the key numbers: key 1 starts at Gen 1:1 and so
  // comes before key 0 at Gen 1:5.
  EXPECT_LT(work.compare_keys(SECTION_VERSE_RANGE_COMMENTARY, 1, 0), 0);
  EXPECT_GT(work.compare_keys(SECTION_VERSE_RANGE_COMMENTARY, 0, 1), 0);
  EXPECT_EQ(0, work.compare_keys(SECTION_VERSE_RANGE_COMMENTARY, 2, 2));
  EXPECT_EQ(1u, work.verse_range_prior_key(0));
  EXPECT_EQ(NO_KEY, work.verse_range_prior_key(1));
  // Past the last key: the key at the last sorted position, here the deleted one.
  EXPECT_EQ(2u, work.verse_range_prior_key(PAST_LAST_KEY));
  // Key 0 is tested against the range from key 1 to key 2. Their sorted positions are 1, 0 and 2,
  // so it lies inside, though by number 0 is below 1.
  EXPECT_TRUE(work.key_is_in_range(SECTION_VERSE_RANGE_COMMENTARY, 0, 1, 2));
  EXPECT_FALSE(work.key_is_in_range(SECTION_VERSE_RANGE_COMMENTARY, 1, 0, 2));
  // Key 1 already sorts before the range's first key, so the answer is false even with an end, 7,
  // that the table does not hold.
  EXPECT_FALSE(work.key_is_in_range(SECTION_VERSE_RANGE_COMMENTARY, 1, 0, 7));
  // The table has keys 0 to 2; 3 is the first one beyond it, and comparing it throws instead of
  // giving an order.
  EXPECT_THROW(work.compare_keys(SECTION_VERSE_RANGE_COMMENTARY, 0, 3), Xout_of_bounds);
  EXPECT_NE(std::string(Tdll_exception::error_message()).find("Key out of range"),
            std::string::npos);

  // The caller owns the returned range and must release it with DestroySelf before the pointer is
  // used for the next one.
  Tverse_range_base* range = work.key_to_verse_range(0);
  EXPECT_EQ("Gen 1:5-9", std::string(range->as_string(0xFFFFFFFFu)));
  range->DestroySelf();
  // A deleted key still gives an object, one that is not valid, and it has to be released like the
  // others.
  range = work.key_to_verse_range(2);
  EXPECT_FALSE(range->is_valid());
  range->DestroySelf();
  range = work.key_to_verse_range(99);  // beyond the table
  EXPECT_FALSE(range->is_valid());
  range->DestroySelf();
}

// The same table with the optimized flag set is walked by key number: 0 comes first although its
// verses are later, and the comparison of keys 1 and 0 has the opposite sign from the test above.
TEST_F(AbstractWork, OptimizedWorkOrdersByKey) {
  three_ranges(true);
  EXPECT_EQ(0u, work.first_key(SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ(1u, work.verse_range_next_key(0));
  EXPECT_GT(work.compare_keys(SECTION_VERSE_RANGE_COMMENTARY, 1, 0), 0);
}

// Loading without a range table is no error: the key queries answer NO_KEY, even from
// PAST_LAST_KEY, where there is no last position to give.
TEST_F(AbstractWork, NoVerseRanges) {
  work.load_range_tables();
  EXPECT_EQ(NO_KEY, work.first_key(SECTION_VERSE_RANGE_COMMENTARY));
  EXPECT_EQ(NO_KEY, work.verse_range_prior_key(PAST_LAST_KEY));
  EXPECT_EQ(NO_KEY, work.verse_range_next_key(0));
  EXPECT_FALSE(work.has_section(SECTION_VERSE_RANGE_COMMENTARY));
}

TEST_F(AbstractWork, KeyComparisonIsThreeWay) {
  // As a 32-bit difference these would overflow and answer the wrong sign.
  const struct {
    // For the first pair, 0 - 0x80000001 is 0x7FFFFFFF in 32 bits, a positive number, though 0 is
    // the smaller key.
    uint32_t k1, k2;
    int sign;
  } cases[] = {{0, 0x80000001u, -1}, {0x80000001u, 0, 1}, {0xFFFFFFFEu, 0xFFFFFFFFu, -1},
               {0xFFFFFFFFu, 0, 1},  {7, 7, 0},          {0, 1, -1}};
  for (const auto& c : cases) {
    const int32_t r = work.compare_keys(SECTION_DICTIONARY_TEXT, c.k1, c.k2);
    // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 before the check.
    EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.k1 << " " << c.k2;
  }
}

// A lookup record is stored under a range's first verse and holds the key of the range starting
// there.
TEST_F(AbstractWork, VerseRangeToIndexUsesTheLookupRecord) {
  three_ranges(false);
  work.put(SECTION_VERSE_RANGE_LOOKUP, gen1_5, word_bytes({0}));
  work.put(SECTION_VERSE_RANGE_LOOKUP, gen1_1, word_bytes({1}));
  Tverse_range first_five(gen1_5, gen1_9), first_three(gen1_1, gen1_3), other(gen1_1, gen1_9);
  EXPECT_EQ(0u, work.verse_range_to_index(&first_five));
  EXPECT_EQ(1u, work.verse_range_to_index(&first_three));
  // Gen 1:1-9 starts where key 1 does but ends elsewhere, so finding a record for the first verse
  // is not enough; the whole range must match.
  EXPECT_EQ(NO_KEY, work.verse_range_to_index(&other));
  Tscoped_array list;
  work.verse_range_index_list(gen1_1, list.get());
  EXPECT_EQ(std::vector<uint32_t>{1}, list.values());
}

TEST_F(AbstractWork, ChangesAreRefused) {
  // The calls below name the base class, which turns off virtual dispatch, so the base's own
  // refusals run and not an override in the memory work.
  Tabstract_reference_work& base = work;
  Tverse_range range(gen1_1, gen1_3);
  const struct {
    const char* text;
    std::function<void()> change;
  } cases[] = {
      {"You can't add a verse range in a static reference work!",
       [&] { base.Tabstract_reference_work::add_verse_range(&range); }},
      {"You can't delete a key in a static reference work!",
       [&] { base.Tabstract_reference_work::delete_key(7, 1); }},
      {"You can't flush_string_tables in a static reference work!",
       [&] { base.Tabstract_reference_work::flush_string_tables(); }},
      {"You can't write to a static reference work!",
       [&] { base.Tabstract_reference_work::write(7, 1, "x", 1); }},
      {"You can't define a footnote set in a static reference work!",
       [&] { base.Tabstract_reference_work::define_footnote_set("A", 0); }},
      {"You can't define a footnote link in a static reference work!",
       [&] { base.Tabstract_reference_work::link_footnote_to_set(0, 0); }},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that an error left by the one before cannot satisfy the checks.
    Tdll_exception::clear();
    EXPECT_THROW(c.change(), Xio) << c.text;
    EXPECT_EQ(ENGINE_ERROR_IO, Tdll_exception::error_type()) << c.text;
    EXPECT_EQ(std::string("\n") + c.text, Tdll_exception::error_message());
  }
  Tdll_exception::clear();
  // This refusal has another exception type, Xinvalid_operation, so it stands outside the table of
  // Xio cases.
  EXPECT_THROW(base.Tabstract_reference_work::rebuild_histogram(7), Xinvalid_operation);
  EXPECT_EQ(std::string("\nCannot rebuild a histogram for this type of reference work"),
            Tdll_exception::error_message());
  EXPECT_TRUE(base.Tabstract_reference_work::read_only());
  // The answer is still true when asked to turn read-only off.
  EXPECT_TRUE(base.Tabstract_reference_work::set_read_only(false));
}

// A code below the number of common values stands for the value at that position, and other codes
// pass through unchanged. With 5000 and 7000 loaded, deoptimize turns 0 and 1 into those two and
// leaves 2 and 149; optimize turns them back.
TEST_F(AbstractWork, CommonValues) {
  Tscoped_array codes;
  codes.assign({0, 1, 2, 149});
  work.deoptimize(codes.get());  // no common values yet: nothing changes
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 149}), codes.values());

  work.put(SECTION_GENERAL_DATA, GD_COMMON_VALUES, word_bytes({5000, 7000}));
  work.load_common_values();
  work.deoptimize(codes.get());
  EXPECT_EQ((std::vector<uint32_t>{5000, 7000, 2, 149}), codes.values());
  work.optimize(codes.get());
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 149}), codes.values());
  EXPECT_EQ(7000u, work.deoptimized(1));
  EXPECT_EQ(2u, work.deoptimized(2));

  // Only the 150 one-byte codes can name a common value: a longer list is cut there.
  std::vector<uint32_t> many;
  // Value i is 10000 + i, so a result shows which position it came from: code 149 gives 10149,
  // while 150 comes back as itself although the record holds 10150 there.
  for (uint32_t i = 0; i < 200; ++i) many.push_back(10000 + i);
  work.put(SECTION_GENERAL_DATA, GD_COMMON_VALUES, word_bytes(many));
  work.load_common_values();
  EXPECT_EQ(10149u, work.deoptimized(149));
  EXPECT_EQ(150u, work.deoptimized(150));

  // A read that fails leaves the values as they were.
  work.delete_key(SECTION_GENERAL_DATA, GD_COMMON_VALUES);
  // The 10000 expected below comes from the list of 200 loaded before, which the missing record
  // has not cleared.
  work.load_common_values();
  EXPECT_EQ(10000u, work.deoptimized(0));
}

TEST_F(AbstractWork, GeneralDataDefaults) {
  EXPECT_FALSE(work.is_optimized());
  EXPECT_STREQ("", work.group_name());
  work.put_text(SECTION_GENERAL_DATA, GD_GROUP_NAME, "Lexicons");
  EXPECT_STREQ("Lexicons", work.group_name());
  work.put(SECTION_GENERAL_DATA, GD_OPTIMIZED, std::string(1, '\0'));
  // The byte's value decides, not the record's presence: 0 means not optimized, and 2 counts as
  // well as 1. The answer follows each put with no load between.
  EXPECT_FALSE(work.is_optimized());
  work.put(SECTION_GENERAL_DATA, GD_OPTIMIZED, std::string(1, '\2'));
  EXPECT_TRUE(work.is_optimized());
  EXPECT_STREQ("memory.kdr", work.file_name());
}

// Keys in such a section are the string table's indexes. The section counts as present once its
// table holds a string, and an unknown string gives -1, not NO_KEY.
TEST_F(AbstractWork, StringTableSections) {
  EXPECT_FALSE(work.has_section(SECTION_DICTIONARY_ENTRIES));
  EXPECT_EQ(NO_KEY, work.first_key(SECTION_DICTIONARY_ENTRIES));
  work.string_table(SECTION_DICTIONARY_ENTRIES)->add("Aaron");
  work.string_table(SECTION_DICTIONARY_ENTRIES)->add("Abel");
  EXPECT_TRUE(work.has_section(SECTION_DICTIONARY_ENTRIES));
  EXPECT_EQ(0u, work.first_key(SECTION_DICTIONARY_ENTRIES));
  EXPECT_EQ(0, work.index(SECTION_DICTIONARY_ENTRIES, "Aaron"));
  EXPECT_EQ(1, work.index(SECTION_DICTIONARY_ENTRIES, "Abel"));
  EXPECT_EQ(-1, work.index(SECTION_DICTIONARY_ENTRIES, "Cain"));
}

// The first key is the lowest one stored, not the first one written: 3 gives way to 0 when that is
// added later.
TEST_F(AbstractWork, FirstKeyOfOtherSections) {
  EXPECT_EQ(NO_KEY, work.first_key(SECTION_BIBLE_TEXT));
  work.put(SECTION_BIBLE_TEXT, 3, "x");
  EXPECT_EQ(3u, work.first_key(SECTION_BIBLE_TEXT));
  work.put(SECTION_BIBLE_TEXT, 0, "y");
  EXPECT_EQ(0u, work.first_key(SECTION_BIBLE_TEXT));
  EXPECT_TRUE(work.has_section(SECTION_BIBLE_TEXT));
}

TEST_F(AbstractWork, VerseRangeArrayKeepsItem30) {
  Tverse_range_array_base* array = work.verse_range_array();
  Tverse_range a(gen1_1, gen1_3), b(gen1_5, gen1_9);
  EXPECT_EQ(0u, array->add(&a));
  EXPECT_EQ(1u, array->add(&b));
  // Adding an equal range again returns its existing index, so the flushed record below has two
  // words, in the order of adding.
  EXPECT_EQ(0u, array->add(&a));
  // The record is compared only after this flush, which brings the added ranges into the work.
  array->flush();
  EXPECT_EQ(word_bytes({packed(gen1_1, gen1_3), packed(gen1_5, gen1_9)}),
            work.get(SECTION_GENERAL_DATA, GD_VERSE_RANGE_ARRAY));

  // A second array over the same work reads the stored table.
  Tverse_range_array_base* again = _create_vrarray(&work);
  ASSERT_NE(again, nullptr);
  // The stored ranges are loaded before the lookup, which then finds b at the index the first
  // array gave it.
  again->load();
  EXPECT_EQ(1u, again->index(&b));
  delete again;
}

}  // namespace
