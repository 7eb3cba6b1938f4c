/*
 * Checks the string tables on small, hand-worked cases: the order of their strings, their result
 * codes, searches, text output and copying. Most tests fill a table through add, act on it and
 * compare its contents, read back by strings_of, with a literal list. Tables, copies and words are
 * held by Owned, while arrays of hits are created by the searches and destroyed by the test. The
 * expected values also fix behaviour that differs between the sorted, unsorted and base tables, so
 * a change to one kind can show up here as a difference from another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kvutil/strtable.h"
#include "kvutil/words.h"
#include "string_objects.h"

namespace {

using Strings = std::vector<std::string>;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Takes ownership of t. The results of add are ignored, so a string the table refuses is simply
// missing from it, and a sorted table ends up in its own order and not in that of the list.
template <class Table>
Owned<Table> filled(Table* t, const Strings& strings) {
  for (const std::string& s : strings) t->add(s.c_str());
  return own(t);
}

TEST(StringTable, NewTablesAreSorted) {
  auto s = own(_create_sorttbl(0, 0));
  auto u = own(_create_unsrttbl(0, 0));
  auto b = own(_create_strtable(0, 0));
  EXPECT_TRUE(s->is_sorted());
  EXPECT_TRUE(u->is_sorted());
  EXPECT_TRUE(b->is_sorted());
  // The flag is a mark and no proof of order: at the end of this test the strings are "a", "b",
  // "0" and it is still set.
  u->set_sorted(false);
  u->add("b");
  u->add("a");
  u->sort();
  EXPECT_EQ(strings_of(*u), (Strings{"a", "b"}));
  EXPECT_TRUE(u->is_sorted());
  u->add("0");
  EXPECT_TRUE(u->is_sorted());  // appending does not clear the flag
}

TEST(StringTable, AddRefusesEmptyAndPresentStrings) {
  for (bool sorted : {true, false}) {
    Owned<Tstrtable_base> t(sorted ? static_cast<Tstrtable_base*>(_create_sorttbl(0, 0))
                                   : _create_unsrttbl(0, 0));
    TUEC r = t->add("");
    EXPECT_EQ(r.Facility, 61u);
    EXPECT_EQ(r.Code, 4u);
    EXPECT_EQ(t->add("word").Code, 0u);
    // The table is case-free, so another case form of a stored string counts as present.
    r = t->add("WORD");
    EXPECT_EQ(r.Facility, 61u);
    EXPECT_EQ(r.Code, 4u);
    EXPECT_EQ(t->count(), 1u);
    // Inserting an empty string is not checked.
    EXPECT_EQ(t->insert(0, "").Code, sorted ? 4u : 0u);
  }
  auto d = filled(_create_sorttbl(1, 1), {"x", "x"});
  EXPECT_EQ(strings_of(*d), (Strings{"x", "x"}));
}

TEST(StringTable, SortedCaseFreeOrder) {
  for (Strings order : {Strings{"apple", "Banana", "cherry"}, Strings{"cherry", "Banana", "apple"},
                        Strings{"Banana", "apple", "cherry"}}) {
    // Byte order would put "Banana" first, since 'B' (66) is less than 'a' (97). The same result
    // from three orders of adding shows that letters are folded when a string is placed.
    auto t = filled(_create_sorttbl(0, 0), order);
    EXPECT_EQ(strings_of(*t), (Strings{"apple", "Banana", "cherry"}));
    EXPECT_EQ(t->index("BANANA"), 1u);
    EXPECT_TRUE(t->includes("Cherry"));
  }
  // Two strings added into a case-free table keep the case-free order.
  auto two = filled(_create_sorttbl(0, 0), {"a", "B"});
  EXPECT_EQ(strings_of(*two), (Strings{"a", "B"}));
  // With case respected, 'B' (66) comes before 'a' (97), so the same two strings change places.
  auto cs = filled(_create_sorttbl(1, 0), {"a", "B"});
  EXPECT_EQ(strings_of(*cs), (Strings{"B", "a"}));
}

TEST(StringTable, IndexFinalCheckIsCaseFree) {
  auto one = filled(_create_sorttbl(1, 0), {"Apple"});
  EXPECT_EQ(one->index("APPLE"), kNone);  // one string: the table's own rule
  EXPECT_EQ(one->index("Apple"), 0u);
  // "APPLE" sorts before "Apple" because 'P' (80) is less than 'p' (112), so the search lands on
  // position 0, where the folded test accepts it. "zebra" sorts after "Zebra" and runs past the
  // end, where there is no string to test.
  auto two = filled(_create_sorttbl(1, 0), {"Apple", "Zebra"});
  EXPECT_EQ(two->index("APPLE"), 0u);  // larger tables: the final test folds case
  EXPECT_EQ(two->index("zebra"), kNone);  // greater than every string: not found
}

TEST(StringTable, SearchesPastTheEnd) {
  // Both searches give a position even for a missing string: "c" belongs at 1, before "d", and "z"
  // gives the count, 3. Callers have to compare the string found there; index() does so and gives
  // kNone. In an empty table all three give kNone.
  auto s = filled(_create_sorttbl(1, 0), {"b", "d", "f"});
  EXPECT_EQ(s->search_binary("z"), 3u);
  EXPECT_EQ(s->search_binary("c"), 1u);
  EXPECT_EQ(s->search_binary("a"), 0u);
  EXPECT_EQ(s->search_linear("x"), 3u);
  EXPECT_EQ(s->search_linear("d"), 1u);
  EXPECT_EQ(s->index("x"), kNone);
  auto e = own(_create_sorttbl(1, 0));
  EXPECT_EQ(e->search_binary("a"), kNone);
  EXPECT_EQ(e->search_linear("a"), kNone);
  EXPECT_EQ(e->index("a"), kNone);
}

TEST(StringTable, GetWritesSeparatedText) {
  auto t = filled(_create_unsrttbl(1, 1), {"a", "bc"});
  char buffer[32];
  // The fill of 'X' shows which bytes a call leaves alone.
  std::memset(buffer, 'X', sizeof buffer);
  char* out = buffer;
  t->get(out, ',', sizeof buffer);
  EXPECT_STREQ(buffer, ",a,bc");
  // The pointer is passed by reference and moves to the terminator, so a caller can go on writing
  // from there.
  EXPECT_EQ(out, buffer + 5);
  EXPECT_EQ(*out, 0);

  // The size includes the terminator: size 4 leaves room for three characters, ",a,". The text may
  // be cut after a separator or within a string.
  struct Case {
    uint32_t size;
    const char* text;
  } cases[] = {{1, ""}, {2, ","}, {3, ",a"}, {4, ",a,"}, {5, ",a,b"}, {6, ",a,bc"}};
  for (const Case& c : cases) {
    std::memset(buffer, 'X', sizeof buffer);
    out = buffer;
    t->get(out, ',', c.size);
    EXPECT_STREQ(buffer, c.text) << c.size;
    EXPECT_EQ(out, buffer + std::strlen(c.text));
    EXPECT_EQ(buffer[c.size], 'X');  // nothing past the given size
  }
  auto empty = own(_create_unsrttbl(1, 1));
  std::memset(buffer, 'X', sizeof buffer);
  out = buffer;
  empty->get(out, ',', sizeof buffer);
  EXPECT_EQ(out, buffer);
  EXPECT_EQ(buffer[0], 'X');  // nothing is written for an empty table

  std::memset(buffer, 'X', sizeof buffer);
  out = buffer;
  // This form writes one string without a separator and does not move the pointer, which is why
  // the next calls write to the start of the buffer again. Size 2 leaves room for one letter, and
  // an index past the end writes an empty string.
  t->get(1, out, 2);
  EXPECT_STREQ(buffer, "b");
  t->get(1, out, 8);
  EXPECT_STREQ(buffer, "bc");
  t->get(7, out, 8);
  EXPECT_STREQ(buffer, "");
}

TEST(StringTable, AsString) {
  auto t = own(_create_sorttbl(0, 0));
  EXPECT_STREQ(t->as_string('|'), "");
  t->add("red");
  t->add("green");
  EXPECT_STREQ(t->as_string('|'), "|green|red");
  auto u = filled(_create_unsrttbl(0, 0), {"red", "green"});
  EXPECT_STREQ(u->as_string('|'), "|red|green");
}

TEST(StringTable, RemoveDuplicatesKeepsTheFirst) {
  auto u = filled(_create_unsrttbl(1, 1), {"x", "y", "x"});
  EXPECT_EQ(u->remove_duplicates().Code, 0u);
  EXPECT_EQ(strings_of(*u), (Strings{"x", "y"}));
  // First means first by position, not by time of adding. "B" is placed ahead of the equal "b", so
  // the table holds a, a, B, b and "B" is the one that stays.
  auto s = filled(_create_sorttbl(0, 1), {"b", "a", "B", "a"});
  EXPECT_EQ(s->remove_duplicates().Code, 0u);
  EXPECT_EQ(strings_of(*s), (Strings{"a", "B"}));
}

TEST(StringTable, LongestShortestBestFit) {
  // The lengths are 1, 4 and 3. longest(3) takes the longest string within 3 and shortest(2) the
  // shortest of at least 2, both "abc"; kNone means no string qualifies. best_fit(9) finds nothing
  // that long and falls back to the longest, "abcd".
  auto t = filled(_create_unsrttbl(1, 1), {"a", "abcd", "abc"});
  EXPECT_EQ(t->best_fit(3), 2u);
  EXPECT_EQ(t->longest(3), 2u);
  EXPECT_EQ(t->shortest(2), 2u);
  EXPECT_EQ(t->longest(0), kNone);
  EXPECT_EQ(t->shortest(5), kNone);
  EXPECT_EQ(t->best_fit(9), 1u);
  auto u = filled(_create_unsrttbl(1, 1), {"ab", "a"});
  EXPECT_EQ(u->best_fit(0), 1u);
  auto e = own(_create_unsrttbl(1, 1));
  EXPECT_EQ(e->best_fit(3), kNone);
}

TEST(StringTable, WordLookupInCaseForms) {
  // In the last case "amen" sorts after "aMen" and lands on "x", which does not match. The
  // capitalised form "Amen" sorts before "aMen", lands on position 0 and passes the folded test.
  struct Case {
    bool case_sensitive;
    Strings strings;
    const char* word;
    uint32_t index;
    // True only where the stored string has the very letters of the word; a match through another
    // case form gives false, also in a case-free table.
    bool exact;
  } cases[] = {
      {false, {"lord"}, "Lord", 0, false},
      {true, {"Lord"}, "lord", 0, false},  // found through the capitalised form
      {true, {"Lord"}, "Lord", 0, true},
      {true, {"LORD", "amen"}, "lord", 0, false},  // LOWER tries INIT_CAP, then UPPER
      {true, {"Lord", "zion"}, "LORD", 0, false},  // the final check folds case
      {true, {"amen", "lord"}, "LORD", 1, false},
      {true, {"amen", "lord"}, "McLord", kNone, false},  // AS_IS is not retried
      {true, {"aMen", "x"}, "amen", 0, false},
  };
  for (const Case& c : cases) {
    auto t = filled(_create_sorttbl(c.case_sensitive, 0), c.strings);
    auto w = own(_create_word_charptr(c.word));
    // Starting from the opposite value makes the test fail if the call leaves the flag untouched.
    bool exact = !c.exact;
    EXPECT_EQ(t->index(w.get(), exact), c.index) << c.word;
    EXPECT_EQ(exact, c.exact) << c.word;
  }
}

TEST(StringTable, TransferSeparatorSplitsStrings) {
  // The byte B7 inside "two\xB7three" splits it into two strings of the copy. The source respects
  // case and refuses duplicates, but the copy does neither, so "ONE" can join "one" and "One" as a
  // fifth string.
  auto source = filled(_create_unsrttbl(1, 0), {"one", "two\xB7three", "One"});
  auto copy = own(_copy_unsrttbl(source.get()));
  EXPECT_EQ(strings_of(*copy), (Strings{"one", "two", "three", "One"}));
  EXPECT_FALSE(copy->is_case_sensitive());
  EXPECT_TRUE(copy->allows_duplicates());
  EXPECT_EQ(copy->add("ONE").Code, 0u);
  EXPECT_EQ(copy->count(), 5u);
}

TEST(StringTable, BaseTableRefusesChanges) {
  auto b = own(_create_strtable(1, 0));
  struct Case {
    TUEC r;
    uint32_t code;
  } cases[] = {
      {b->add("x"), 4},       {b->insert(0, "x"), 4}, {b->remove(0u), 1},
      {b->replace(0, "x"), 1}, {b->remove("x"), 2},   {b->remove_all(), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Facility, 61u);
    EXPECT_EQ(c.r.Code, c.code);
  }
  // The array is destroyed below without a test for null, so the searches must create it even
  // though they are refused or find nothing.
  Tnumeric_array_base* hits = nullptr;
  TUEC r = b->wildcard_find("*", true, hits, 10);
  EXPECT_EQ(r.Code, 3u);
  EXPECT_EQ(values_of(hits), std::vector<uint32_t>{});
  EXPECT_FALSE(b->find_wildcard("a", hits));
  hits->DestroySelf();
  EXPECT_EQ(b->count(), 0u);
  // An index outside the table gives null from address() but an empty string from the subscript,
  // so only the latter can be read without a check.
  EXPECT_EQ(b->address(0), nullptr);
  EXPECT_STREQ((*b)[0], "");
  EXPECT_EQ(b->index("x"), kNone);
  // Clearing the flag first tells a copied flag from the default, which is set in a new table.
  b->set_sorted(false);
  auto c = own(_copy_strtable(b.get()));
  EXPECT_TRUE(c->is_case_sensitive());
  EXPECT_FALSE(c->allows_duplicates());
  EXPECT_FALSE(c->is_sorted());
}

TEST(StringTable, AssignmentBetweenTables) {
  auto source = filled(_create_unsrttbl(1, 1), {"pear", "apple", "pear", "fig"});
  auto sorted = own(_create_sorttbl(0, 0));
  // The cast selects the assignment of the base class. Strings are then taken under the target's
  // rules: the second "pear" is dropped and the rest are sorted.
  static_cast<Tstrtable_base&>(*sorted) = *source;
  EXPECT_EQ(strings_of(*sorted), (Strings{"apple", "fig", "pear"}));
  EXPECT_FALSE(sorted->allows_duplicates());  // the flags of the target stay
  EXPECT_FALSE(sorted->is_case_sensitive());

  auto unsorted = own(_create_unsrttbl(0, 1));
  static_cast<Tstrtable_base&>(*unsorted) = *sorted;
  EXPECT_EQ(strings_of(*unsorted), (Strings{"apple", "fig", "pear"}));
  // Equality looks at the strings and not at the flags: these two tables differ in whether they
  // allow duplicates.
  EXPECT_TRUE(*unsorted == sorted.get());
  EXPECT_FALSE(*unsorted != sorted.get());
  unsorted->add("kiwi");
  EXPECT_FALSE(*unsorted == sorted.get());

  // Loading separated text checks nothing.
  *sorted = "|b||a|b";
  // The first character is the separator, and two in a row enclose an empty string. The empty
  // string and the second "b" stay although add would refuse both.
  EXPECT_EQ(strings_of(*sorted), (Strings{"", "a", "b", "b"}));
  *unsorted = "|b||a";
  EXPECT_EQ(strings_of(*unsorted), (Strings{"b", "", "a"}));
  *unsorted += "c";
  *unsorted -= "b";
  // From {"b", "", "a"}, "c" goes to the end and then "b" is taken out, which leaves the empty
  // string in front.
  EXPECT_EQ(strings_of(*unsorted), (Strings{"", "a", "c"}));
  *sorted += *unsorted;  // stops at the first refusal: the empty string
  // The empty string comes first in the source, so "c" is never reached and the target stays as it
  // was.
  EXPECT_EQ(strings_of(*sorted), (Strings{"", "a", "b", "b"}));
}

TEST(StringTable, SetCopiesFlagsAndStrings) {
  auto source = filled(_create_unsrttbl(1, 1), {"b", "a", "b"});
  auto target = own(_create_sorttbl(0, 0));
  // Unlike assignment, set() takes over the flags as well. Without the duplicates flag the second
  // "b" would be refused, and so would the three strings added again below to reach six.
  target->set(source.get());
  EXPECT_TRUE(target->is_case_sensitive());
  EXPECT_TRUE(target->allows_duplicates());
  EXPECT_EQ(strings_of(*target), (Strings{"a", "b", "b"}));
  TUEC r = target->add(source.get());
  EXPECT_EQ(r.Code, 0u);
  EXPECT_EQ(target->count(), 6u);
}

TEST(StringTable, UnsortedWrapperIndexSlot) {
  auto u = filled(_create_unsrttbl(0, 0), {"x", "y"});
  // The 0 is not a position, as "y" stands at 1; for an unsorted table only index() gives the
  // place of a string.
  EXPECT_EQ(u->_index("y"), 0u);  // the wrapper's own slot
  EXPECT_EQ(u->index("Y"), 1u);
  auto s = filled(_create_sorttbl(0, 0), {"x", "y"});
  EXPECT_EQ(s->_index("y"), 1u);
}

TEST(StringTable, SortedReplaceStaysInPlace) {
  auto s = filled(_create_sorttbl(0, 0), {"a", "b", "c"});
  // Replacing does not sort again, so "z" now stands before "b" and the order that binary searches
  // rely on is gone. A string already present is refused with code 1, where add uses 4.
  EXPECT_EQ(s->replace(0, "z").Code, 0u);
  EXPECT_EQ(strings_of(*s), (Strings{"z", "b", "c"}));
  TUEC r = s->replace(1, "C");
  EXPECT_EQ(r.Facility, 61u);
  EXPECT_EQ(r.Code, 1u);
}

TEST(StringTable, WildcardsInCaseSensitiveTables) {
  // The list is already in byte order: capitals, then '[' (91), then small letters. The indices
  // below therefore match the places in this list.
  auto t = filled(_create_sorttbl(1, 0), {"Lord", "Lords", "Zion", "[x]", "amen", "lord", "lordly"});
  Tnumeric_array_base* hits = nullptr;
  ASSERT_EQ(t->wildcard_find("lord*", false, hits, 100).Code, 0u);
  // With case folded, the hits lie in two separate ranges, with "Zion", "[x]" and "amen" between
  // them. A search around "lord" alone would miss 0 and 1.
  std::vector<uint32_t> both{0, 1, 5, 6};
  EXPECT_EQ(values_of(hits), both);
  t->wildcard_find("lord*", true, hits, 100);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{5, 6}));
  // The limit keeps the hits with the lowest indices, and a limit of 0, used below, empties the
  // array left by the search before.
  t->wildcard_find("lord*", false, hits, 1);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0}));
  t->wildcard_find("?ord", false, hits, 10);
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 5}));
  t->wildcard_find("[LZ]*", true, hits, 10);  // a class first scans every string
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 1, 2}));
  t->wildcard_find("lord*", false, hits, 0);
  EXPECT_EQ(values_of(hits), std::vector<uint32_t>{});
  // The prefix is given without "*" and follows the table's own case rule, so "lord" and "lordly"
  // are not found.
  EXPECT_TRUE(t->find_wildcard("Lord", hits));
  EXPECT_EQ(values_of(hits), (std::vector<uint32_t>{0, 1}));
  hits->DestroySelf();

  auto ci = filled(_create_sorttbl(0, 0), {"apple"});
  Tnumeric_array_base* one = nullptr;
  EXPECT_TRUE(ci->find_wildcard("A", one));  // a single string is found through its folded letter
  EXPECT_EQ(values_of(one), (std::vector<uint32_t>{0}));
  one->DestroySelf();
}

}  // namespace
