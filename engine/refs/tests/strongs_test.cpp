#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/strongs.h"
#include "ref_helpers.h"

namespace {

// A small table: logical order OT:1, OT:1234, OT:1234a, OT:9999, NT:1, NT:25.
void fill_table() {
  refs_test::set_strongs_names({"OT:1", "OT:1234", "OT:1234a", "OT:9999", "NT:1", "NT:25"});
}

class StrongsTest : public ::testing::Test {
 protected:
  void SetUp() override { fill_table(); }
};

TEST_F(StrongsTest, TextsToKeys) {
  struct Case {
    const char* text;
    uint32_t key;
  };
  const Case cases[] = {
      {"OT:1", 0},        {"ot:1", 0},          {"oT:1", 0},         {"OT:1234", 1},
      {"OT:1234a", 2},    {"OT:1234A", 2},      {"ot:1234a", 2},     {"OT:9999", 3},
      {"NT:1", 4},        {"nt:25", 5},         {" N T : 2 5 ", 5},  {"NT:25", 5},
      {"OT:12c", 0xFFFFFFFF}, {"OT12", 0xFFFFFFFF}, {"XT:12", 0xFFFFFFFF}, {"G25", 0xFFFFFFFF},
      {"NT:", 0xFFFFFFFF},  {"NT:2", 0xFFFFFFFF}, {"NT:2x5", 0xFFFFFFFF}, {"", 0xFFFFFFFF},
      {"NT:25b", 0xFFFFFFFF}, {"Nt;25", 0xFFFFFFFF}, {"OT:1234ab", 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(Tstrongs_number::parse(c.text), c.key) << c.text;
}

TEST_F(StrongsTest, KeysToTexts) {
  struct Case {
    uint32_t key;
    const char* full;
    const char* number;
  };
  const Case cases[] = {{0, "OT:1", "1"},         {1, "OT:1234", "1234"},
                        {2, "OT:1234a", "1234a"}, {3, "OT:9999", "9999"},
                        {4, "NT:1", "1"},         {5, "NT:25", "25"},
                        {0xFFFFFFFF, "", ""}};
  for (const Case& c : cases) {
    Tstrongs_number n(c.key);
    EXPECT_STREQ(n.as_string(0), c.full);
    EXPECT_STREQ(n.as_string(1), c.number);
    char buffer[16];
    n.api_as_string(buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, c.full);
    if (c.key != 0xFFFFFFFF) EXPECT_EQ(Tstrongs_number::parse(c.full), c.key);
  }
  char small[4];
  Tstrongs_number(1u).api_as_string(small, sizeof small, 0);
  EXPECT_STREQ(small, "OT:");
}

TEST_F(StrongsTest, InvalidFormatRaises) {
  Tstrongs_number invalid;
  Tdll_exception::clear();
  EXPECT_THROW(invalid.as_string(2), Xlarkmoor);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nInvalid Strong's format");
  EXPECT_STREQ(invalid.as_string(0), "");
}

TEST_F(StrongsTest, TestamentsAndStepping) {
  Tstrongs_number n;
  EXPECT_EQ(n.get_highest_hebrew_number(), 3u);
  EXPECT_EQ(n.get_lowest_greek_number(), 4u);
  EXPECT_EQ(n.get_highest_greek_number(), 5u);
  for (uint32_t k = 0; k <= 5; ++k) {
    n.set(k);
    EXPECT_EQ(n.is_old_testament(), k <= 3) << k;
    EXPECT_EQ(n.is_new_testament(), k >= 4) << k;
  }
  n.set(6u);
  EXPECT_FALSE(n.is_valid());
  n.set(5u);
  ++n;
  EXPECT_FALSE(n.is_valid());
  ++n;  // from invalid: key 0
  EXPECT_EQ(n.as_key(), 0u);
  --n;
  EXPECT_FALSE(n.is_valid());
  n.decrement(1);
  EXPECT_FALSE(n.is_valid());
  n.set("NT:1");
  n.increment(1);
  EXPECT_EQ(n.as_key(), 5u);
  EXPECT_TRUE(n.has_dictionary_text());
  // The api's release operations do nothing; the number ends with DestroySelf.
  Tstrongs_number_api_base* made = _create_strongs_pchar("nt:25");
  EXPECT_EQ(made->api_as_key(), 5u);
  made->api_destroy();
  made->api_detach();
  EXPECT_TRUE(made->api_is_new_testament());
  Tstrongs_number_api_base* other = _create_strongs_default();
  EXPECT_FALSE(other->api_is_valid());
  EXPECT_TRUE(*made != *other);
  *other = "NT:25";
  EXPECT_TRUE(*made == *other);
  made->DestroySelf();
  other->DestroySelf();
}

TEST_F(StrongsTest, TheNamesAreTheEngineWideHashedTable) {
  Tstrongs_number a, b;
  Ihashed_string_table* names = a.get_names();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names, b.get_names());
  EXPECT_TRUE(names->is_case_sensitive());
  ASSERT_EQ(names->count(), 6u);
  // Numbered in logical order, searched in bytewise order.
  const char* logical[] = {"OT:1", "OT:1234", "OT:1234a", "OT:9999", "NT:1", "NT:25"};
  for (uint32_t key = 0; key < 6; ++key) {
    EXPECT_STREQ((*names)[key], logical[key]) << key;
    EXPECT_EQ(names->index(logical[key]), key) << key;
  }
  EXPECT_EQ(names->index("nt:25"), 0xFFFFFFFFu);
  EXPECT_EQ(names->physical(5), 1u);  // "NT:25" sorts second
}

// The table is made from the checked text when it is first read: threads that read it first
// together each see it whole, and filling it again replaces what was waiting.
TEST(StrongsTable, ThreadsThatReadTheNewTableFirstSeeItWhole) {
  for (int round = 0; round < 20; ++round) {
    fill_table();
    std::vector<std::string> failures(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < failures.size(); ++t)
      threads.emplace_back([&failures, t] {
        // Half the threads reach the table first through the bounds, half through a text.
        const bool bounds = t % 2 == 0
                                ? Tstrongs_number(std::string("OT:1234a")).is_old_testament()
                                : Tstrongs_number::parse("nt:25") == 5u;
        if (!bounds || !Tstrongs_number(std::string("NT:1")).is_new_testament() ||
            Tstrongs_number::parse("nt:25") != 5u || Tstrongs_number(5).text(0) != "NT:25" ||
            Tstrongs_number().get_highest_greek_number() != 5u)
          failures[t] = "thread " + std::to_string(t);
      });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "") << "round " << round;
  }
  refs_test::set_strongs_names({"OT:9999", "NT:7"});
  refs_test::set_strongs_names({"OT:5", "OT:9999", "NT:8"});
  EXPECT_EQ(Tstrongs_number::parse("NT:7"), 0xFFFFFFFFu);
  EXPECT_EQ(Tstrongs_number::parse("NT:8"), 2u);
  EXPECT_EQ(Tstrongs_number().get_highest_hebrew_number(), 1u);
  fill_table();
}

// Tables of many sizes (below, at and above the index's blocks of 16, and beyond what two-byte
// positions hold), with the logical order shuffled: every number reads back to its text and its
// text to it, as the engine's hashed string table made from the same data answers, and texts
// that fall before, between or after the table's strings are not found.
TEST(StrongsTable, LargeTablesAgreeWithTheHashedTable) {
  for (const uint32_t greek : {0u, 14u, 15u, 16u, 31u, 5624u, 70000u}) {
    std::vector<std::string> logical;
    for (uint32_t n = 1; n <= 30; ++n) logical.push_back("OT:" + std::to_string(n));
    logical.push_back("OT:9999");
    for (uint32_t n = 1; n <= greek; ++n) logical.push_back("NT:" + std::to_string(n));
    std::shuffle(logical.begin(), logical.end(), std::mt19937(greek));
    const uint32_t count = uint32_t(logical.size());
    std::vector<uint32_t> order(count);
    for (uint32_t l = 0; l < count; ++l) order[l] = l;
    std::sort(order.begin(), order.end(),
              [&logical](uint32_t a, uint32_t b) { return logical[a] < logical[b]; });
    std::string text;
    for (const uint32_t l : order) text += '\xB7' + logical[l];
    Tstrongs_number::initialize(text, order.data(), order.size());
    Tstrongs_number number;
    ASSERT_EQ(number.get_highest_greek_number() + 1, count) << greek;
    Ihashed_string_table* names = number.get_names();
    ASSERT_EQ(names->count(), count);
    uint32_t failures = 0;
    for (uint32_t key = 0; key < count; ++key) {
      const std::string text = Tstrongs_number(key).text(0);
      if (text != logical[key] || text != (*names)[key] || Tstrongs_number::parse(text) != key ||
          names->index(text.c_str()) != key)
        ++failures;
    }
    EXPECT_EQ(failures, 0u) << greek;
    const uint32_t hebrew_end = uint32_t(std::find(logical.begin(), logical.end(), "OT:9999") -
                                         logical.begin());
    EXPECT_EQ(number.get_highest_hebrew_number(), hebrew_end);
    EXPECT_EQ(number.get_lowest_greek_number(), hebrew_end + 1);
    for (const char* absent :
         {"NT:0", "NT:1a", "NT:99999", "OT:0", "OT:10b", "OT:99999", "NT:10000000"})
      EXPECT_EQ(Tstrongs_number::parse(absent), 0xFFFFFFFFu) << greek << " " << absent;
  }
  fill_table();
}

// The count and the bounds come before any text is looked up, and stay the same after.
TEST(StrongsTable, NumbersCheckedBeforeAndAfterTheFirstLookup) {
  struct Case {
    bool look_up_first;
    uint32_t key;
    bool valid;
    bool old_testament;
    bool new_testament;
  };
  const Case cases[] = {
      {false, 0, true, true, false},   {false, 3, true, true, false},
      {false, 4, true, false, true},   {false, 5, true, false, true},
      {false, 6, false, false, false}, {false, 0xFFFFFFFE, false, false, false},
      {true, 0, true, true, false},    {true, 3, true, true, false},
      {true, 4, true, false, true},    {true, 6, false, false, false},
  };
  for (const Case& c : cases) {
    fill_table();
    if (c.look_up_first) {
      ASSERT_EQ(Tstrongs_number::parse("OT:1234a"), 2u);
    }
    Tstrongs_number n(c.key);
    EXPECT_EQ(n.is_valid(), c.valid) << c.key;
    EXPECT_EQ(n.is_old_testament(), c.old_testament) << c.key;
    EXPECT_EQ(n.is_new_testament(), c.new_testament) << c.key;
    EXPECT_EQ(n.get_highest_greek_number(), 5u);
    EXPECT_EQ(Tstrongs_number(std::string("nt:25")).as_key(), 5u);
    EXPECT_EQ(Tstrongs_number(1u).text(1), "1234");
  }
}

// The table keeps its own copy of the text it is given: the caller's text may go at once.
TEST(StrongsTable, GivenTextIsNotNeededAfterwards) {
  {
    std::string text = "\xB7NT:3\xB7OT:2\xB7OT:9999";
    std::vector<uint32_t> order = {2, 0, 1};
    Tstrongs_number::initialize(text, order.data(), order.size());
    std::fill(text.begin(), text.end(), 'x');
    std::fill(order.begin(), order.end(), 7u);
  }
  EXPECT_EQ(Tstrongs_number(2u).text(0), "NT:3");
  EXPECT_EQ(Tstrongs_number::parse("OT:2"), 0u);
  EXPECT_EQ(Tstrongs_number().get_highest_hebrew_number(), 1u);
  fill_table();
}

TEST(StrongsTable, DamagedDataIsRefused) {
  struct Case {
    std::string text;
    std::vector<uint32_t> order;
  };
  const Case cases[] = {
      {"|NT:1|OT:1|OT:9999", {1, 0}},                // order too short
      {"|NT:1|OT:1|OT:9999", {1, 1, 2}},             // not a permutation
      {"|NT:1|OT:1|OT:9999", {1, 0, 7}},             // beyond the table
      {"|OT:1|NT:1|OT:9999", {0, 2, 1}},             // not in order
      {"|NT:1|OT:1", {1, 0}},                        // no OT:9999
      {"|NT:1|NT:1|OT:9999", {0, 1, 2}},             // a string twice
      {"", {}},                                      // no strings
  };
  for (const Case& c : cases) {
    // A table made and looked up before is emptied by the damaged one.
    fill_table();
    ASSERT_EQ(Tstrongs_number::parse("NT:25"), 5u);
    EXPECT_THROW(Tstrongs_number::initialize(c.text, c.order.data(), c.order.size()),
                 Xinvalid_data)
        << c.text;
    EXPECT_FALSE(Tstrongs_number::is_initialized());
    EXPECT_EQ(Tstrongs_number::parse("OT:1"), 0xFFFFFFFFu);
    EXPECT_FALSE(Tstrongs_number(0u).is_valid());
    EXPECT_EQ(Tstrongs_number(0u).text(0), "");
    EXPECT_EQ(Tstrongs_number().get_highest_greek_number(), 0u);
    EXPECT_EQ(Tstrongs_number().get_names()->count(), 0u);
  }
  fill_table();
  EXPECT_TRUE(Tstrongs_number::is_initialized());
}

}  // namespace
