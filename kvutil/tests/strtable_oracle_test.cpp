// The sorted, unsorted and hashed tables against a plain model of their rules, over long seeded
// random sequences of operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kvutil/hashtable.h"
#include "kvutil/strtable.h"
#include "string_objects.h"
#include "strtable_oracle.h"

namespace {

using oracle::kNone;
using Strings = std::vector<std::string>;

// Each piece follows a separator, so {"a", "b"} with '|' gives "|a|b", an empty piece gives two
// separators in a row, and no pieces give "". The tests load tables with '|', ',' and ';' through
// the same assignment, so a table has to take its separator from the first character. None of the
// three is in the alphabet of Words, so a word is not split on loading.
std::string separated(const Strings& pieces, char sep) {
  std::string text;
  for (const std::string& p : pieces) text += sep + p;
  return text;
}

// A wildcard pattern with "*" and "?" built from random words.
std::string random_pattern(oracle::Words& w) {
  // The word may be empty in each branch, so a bare "*", "?*" and the empty pattern all turn up.
  // The last branch has no wildcard and has to match a whole string.
  switch (w.pick(5)) {
    case 0: return w.word(2) + "*";
    case 1: return "*" + w.word(2);
    case 2: {
      std::string s = w.word(3);
      if (!s.empty()) s[w.pick(s.size())] = '?';
      return s + "*";
    }
    case 3: return "?" + w.word(2) + "*";
    default: return w.word(3);
  }
}

// The result is held in r_ so that the call runs once, which matters because the arguments often
// change the table or draw from the generator. The macro reads the variable step of the calling
// loop, and a mismatch is reported without ending the run.
#define EXPECT_PAIR(r, facility, code)                    \
  do {                                                    \
    TUEC r_ = (r);                                        \
    EXPECT_EQ(r_.Facility, (facility)) << "step " << step; \
    EXPECT_EQ(r_.Code, (code)) << "step " << step;         \
  } while (0)

struct Flags {
  bool case_sensitive;
  bool allows_duplicates;
};
// All four combinations run, and the seeds add case_sensitive * 2 + allows_duplicates to a base,
// so each gets its own sequence, for example 1000 to 1003 for the sorted tables.
const Flags kFlags[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// ---------------------------------------------------------------------------------------------

struct SortedModel {
  // v stays ordered by oracle::compare under cs after each operation; the binary searches below
  // depend on it.
  bool cs, dup;
  Strings v;
  // Only the empty table differs from a plain lower bound, giving kNone where that would give 0. A
  // string greater than the last one gives the size, which is not a valid position.
  uint32_t search_binary(const std::string& s) const {
    if (v.empty()) return kNone;
    if (oracle::compare(s, v.back(), cs) > 0) return static_cast<uint32_t>(v.size());
    return oracle::lower_bound(v, s, cs);
  }
  // A table of one string is compared under its own case rule, but a larger one folds case in the
  // final test. In a case-sensitive {"Ab", "z"}, "AB" sorts before "Ab", lands on position 0 and
  // counts as found there. With "Ab" alone it would give kNone.
  uint32_t index(const std::string& s) const {
    if (v.empty()) return kNone;
    if (v.size() == 1) return oracle::equal(v[0], s, cs) ? 0 : kNone;
    uint32_t pos = search_binary(s);
    return pos < v.size() && oracle::equal(v[pos], s, false) ? pos : kNone;
  }
  // Refusal goes through index(), so the folded final test applies here too: a case-sensitive
  // table {"Ab", "z"} without duplicates refuses "AB". Where duplicates are allowed, the lower
  // bound puts a new string ahead of its equals, so adding "A" to a case-free {"a"} gives {"A",
  // "a"}.
  TUEC add(const std::string& s) {
    if (s.empty() || (!dup && index(s) != kNone)) return {61, 4};
    v.insert(v.begin() + oracle::lower_bound(v, s, cs), s);
    return {63, 0};
  }
};

// Each step draws one operation, applies it to model and table, and compares the result codes and
// then the whole contents. The array in hits starts as null, is reused by later searches and is
// destroyed once at the end.
TEST(StringTableOracle, SortedTables) {
  for (const Flags& f : kFlags) {
    SCOPED_TRACE(testing::Message() << "case " << f.case_sensitive << " dup " << f.allows_duplicates);
    auto t = own(_create_sorttbl(f.case_sensitive, f.allows_duplicates));
    SortedModel m{f.case_sensitive, f.allows_duplicates, {}};
    oracle::Words w(1000 + f.case_sensitive * 2 + f.allows_duplicates);
    Tnumeric_array_base* hits = nullptr;
    for (int step = 0; step < 4000; ++step) {
      std::string s = w.word();
      switch (w.pick(10)) {
        case 0: case 1: case 2: {
          TUEC expect = m.add(s);
          EXPECT_PAIR(t->add(s.c_str()), expect.Facility, expect.Code);
          break;
        }
        case 3: {
          // The position may lie up to one past the end, yet it has no effect on the outcome: the
          // model places the string by its order, just as add does, and an empty string is refused
          // in the same way.
          uint32_t i = w.pick(m.v.size() + 2);
          TUEC expect = (!m.dup && !s.empty() && m.index(s) != kNone) ? TUEC{61, 4} : m.add(s);
          EXPECT_PAIR(t->insert(i, s.c_str()), expect.Facility, expect.Code);
          break;
        }
        case 4: {
          // The draw includes the size itself, the first invalid position. It has to give 18/2 and
          // leave the table as it was; on an empty table it is the only position drawn.
          uint32_t i = w.pick(m.v.size() + 1);
          bool valid = i < m.v.size();
          if (valid) m.v.erase(m.v.begin() + i);
          EXPECT_PAIR(t->remove(i), valid ? 28u : 18u, valid ? 0u : 2u);
          break;
        }
        case 5:
          // This removal compares exact bytes even in a case-free table, so "ab" leaves "AB" in
          // place, unlike in the unsorted tables. It reports success even when nothing matched.
          m.v.erase(std::remove(m.v.begin(), m.v.end(), s), m.v.end());
          EXPECT_PAIR(t->remove(s.c_str()), 28u, 0u);
          break;
        case 6:
          // In a table of two or more strings index() may find a string in another case form, so
          // includes() is held to the answer of index() and not to an exact comparison.
          EXPECT_EQ(t->index(s.c_str()), m.index(s)) << "step " << step;
          EXPECT_EQ(t->includes(s.c_str()), m.index(s) != kNone) << "step " << step;
          EXPECT_EQ(t->search_binary(s.c_str()), m.search_binary(s)) << "step " << step;
          break;
        case 7: {
          std::string pattern = random_pattern(w);
          // as_typed overrides the table's own rule in both directions: true respects case even in
          // a case-free table, and false folds it even in a case-sensitive one. About a quarter of
          // the searches are cut off after one to three hits.
          bool as_typed = w.pick(2);
          uint32_t max = w.pick(4) == 0 ? 1 + w.pick(3) : 0xFFFFFFFFu;
          EXPECT_PAIR(t->wildcard_find(pattern.c_str(), as_typed, hits, max), 63u, 0u);
          EXPECT_EQ(values_of(hits), oracle::wildcard(m.v, pattern, !as_typed, max))
              << "step " << step << " pattern " << pattern << " as typed " << as_typed;
          // Here the table's own case rule decides. An empty prefix becomes "*" and finds every
          // string, so the call returns false only for an empty table; the hashed tables treat an
          // empty prefix differently.
          std::string prefix = w.word(2);
          std::vector<uint32_t> expect = oracle::wildcard(m.v, prefix + "*", !m.cs, 0xFFFFFFFFu);
          EXPECT_EQ(t->find_wildcard(prefix.c_str(), hits), !expect.empty()) << "step " << step;
          EXPECT_EQ(values_of(hits), expect) << "step " << step << " prefix " << prefix;
          break;
        }
        case 8:
          // Loading skips the checks of add, so empty and repeated strings enter even a table that
          // allows no duplicates. It happens in about one step in 200, which gives the other
          // operations time to work on such contents.
          if (w.pick(20) == 0) {
            Strings pieces;
            for (uint32_t k = w.pick(30); k > 0; --k) pieces.push_back(w.word());
            *t = separated(pieces, '|').c_str();
            m.v = pieces;
            // The sort must be stable: strings equal under the table's rule keep their order in
            // the text, so "a" before "A" stays so in a case-free table, whereas adding them one
            // by one would reverse them.
            std::stable_sort(m.v.begin(), m.v.end(), [&](const std::string& a, const std::string& b) {
              return oracle::compare(a, b, m.cs) < 0;
            });
          }
          break;
        default:
          if (w.pick(50) == 0) {
            EXPECT_PAIR(t->remove_all(), 28u, 0u);
            m.v.clear();
          }
          break;
      }
      // A difference ends the test at once, since every later step would start from contents that
      // no longer agree.
      ASSERT_EQ(strings_of(*t), m.v) << "step " << step;
    }
    if (hits) hits->DestroySelf();
  }
}

// ---------------------------------------------------------------------------------------------

struct UnsortedModel {
  // v keeps the order of insertion, and the search is linear under the table's own case rule at
  // every size, with no folded final test as in the sorted model.
  bool cs, dup;
  Strings v;
  uint32_t index(const std::string& s) const {
    for (uint32_t i = 0; i < v.size(); ++i)
      if (oracle::equal(v[i], s, cs)) return i;
    return kNone;
  }
};

TEST(StringTableOracle, UnsortedTables) {
  for (const Flags& f : kFlags) {
    SCOPED_TRACE(testing::Message() << "case " << f.case_sensitive << " dup " << f.allows_duplicates);
    auto t = own(_create_unsrttbl(f.case_sensitive, f.allows_duplicates));
    UnsortedModel m{f.case_sensitive, f.allows_duplicates, {}};
    oracle::Words w(2000 + f.case_sensitive * 2 + f.allows_duplicates);
    Tnumeric_array_base* hits = nullptr;
    for (int step = 0; step < 4000; ++step) {
      std::string s = w.word();
      // The size is taken before the operation, so the positions drawn below and their validity
      // refer to the table as the step finds it.
      uint32_t n = static_cast<uint32_t>(m.v.size());
      switch (w.pick(11)) {
        case 0: case 1: case 2: {
          // Success carries facility 64 here and 63 in the sorted tables, while refusals share
          // 61/4.
          bool refused = s.empty() || (!m.dup && m.index(s) != kNone);
          if (!refused) m.v.push_back(s);
          EXPECT_PAIR(t->add(s.c_str()), refused ? 61u : 64u, refused ? 4u : 0u);
          break;
        }
        case 3: {
          // Unlike add, insert accepts an empty string, even a second one in a table without
          // duplicates. A position past the end appends: with three strings, position 4 becomes 3.
          uint32_t i = w.pick(n + 2);
          bool refused = !m.dup && !s.empty() && m.index(s) != kNone;
          if (!refused) m.v.insert(m.v.begin() + std::min(i, n), s);
          EXPECT_PAIR(t->insert(i, s.c_str()), refused ? 61u : 64u, refused ? 4u : 0u);
          break;
        }
        case 4: {
          uint32_t i = w.pick(n + 1);
          bool valid = i < n;
          if (valid) m.v.erase(m.v.begin() + i);
          EXPECT_PAIR(t->remove(i), valid ? 28u : 18u, valid ? 0u : 2u);
          break;
        }
        case 5:
          // All strings equal under the table's rule go, so in a case-free table "ab" takes "AB"
          // with it.
          m.v.erase(std::remove_if(m.v.begin(), m.v.end(),
                                   [&](const std::string& x) { return oracle::equal(x, s, m.cs); }),
                    m.v.end());
          EXPECT_PAIR(t->remove(s.c_str()), 64u, 0u);
          break;
        case 6: {
          uint32_t i = w.pick(n + 1);
          // The duplicate test comes before the range test, so a string already present gives 61/1
          // even for an invalid position, and also when it would replace itself. An empty string
          // passes unless one is already there.
          TUEC r = t->replace(i, s.c_str());
          if (!m.dup && m.index(s) != kNone) {
            EXPECT_PAIR(r, 61u, 1u);
          } else if (i < n) {
            m.v[i] = s;
            EXPECT_PAIR(r, 28u, 0u);
          } else {
            EXPECT_PAIR(r, 18u, 2u);
          }
          break;
        }
        case 7:
          EXPECT_EQ(t->index(s.c_str()), m.index(s)) << "step " << step;
          EXPECT_EQ(t->includes(s.c_str()), m.index(s) != kNone) << "step " << step;
          break;
        case 8: {
          // The pattern is used as typed whatever the argument says.
          std::string pattern = random_pattern(w);
          uint32_t max = w.pick(4) == 0 ? 1 + w.pick(3) : 0xFFFFFFFFu;
          EXPECT_PAIR(t->wildcard_find(pattern.c_str(), w.pick(2), hits, max), 64u, 0u);
          EXPECT_EQ(values_of(hits), oracle::wildcard(m.v, pattern, false, max)) << "step " << step;
          break;
        }
        case 9:
          // Sorting is a single act: strings added afterwards are again appended at the end, and
          // equal strings keep their relative order.
          if (w.pick(10) == 0) {
            t->sort();
            std::stable_sort(m.v.begin(), m.v.end(), [&](const std::string& a, const std::string& b) {
              return oracle::compare(a, b, m.cs) < 0;
            });
          }
          break;
        default:
          // The text's order is kept as it is, with empty and repeated strings included.
          if (w.pick(20) == 0) {
            Strings pieces;
            for (uint32_t k = w.pick(30); k > 0; --k) pieces.push_back(w.word());
            *t = separated(pieces, ',').c_str();
            m.v = pieces;
          }
          break;
      }
      ASSERT_EQ(strings_of(*t), m.v) << "step " << step;
      EXPECT_STREQ(t->as_string('/'), separated(m.v, '/').c_str());
    }
    if (hits) hits->DestroySelf();
  }
}

// ---------------------------------------------------------------------------------------------

struct HashedModel {
  // logical holds the strings in the order callers see, and the physical order is worked out from
  // it on demand. No two strings in it are equal under cs, so a search has at most one answer.
  bool cs;
  Strings logical;
  uint32_t find(const std::string& s) const {
    for (uint32_t l = 0; l < logical.size(); ++l)
      if (oracle::equal(logical[l], s, cs)) return l;
    return kNone;
  }
  // Logical indices in physical (sorted) order.
  std::vector<uint32_t> order() const {
    // For logical {"b", "a"} the result is {1, 0}: physical place 0 holds logical string 1. An
    // unstable sort is enough because no two strings compare equal.
    std::vector<uint32_t> o(logical.size());
    for (uint32_t l = 0; l < o.size(); ++l) o[l] = l;
    std::sort(o.begin(), o.end(), [&](uint32_t a, uint32_t b) {
      return oracle::compare(logical[a], logical[b], cs) < 0;
    });
    return o;
  }
  Strings physical_strings() const {
    Strings out;
    for (uint32_t l : order()) out.push_back(logical[l]);
    return out;
  }
};

TEST(StringTableOracle, HashedTables) {
  for (bool cs : {false, true}) {
    SCOPED_TRACE(testing::Message() << "case " << cs);
    // The case-sensitive run uses one kind of hashed table and the case-free run the other. The
    // cast gives both branches of the conditional a common type.
    auto t = own(cs ? static_cast<Ihashed_string_table*>(_create_dystrtbl(1)) : _create_hashstrt(0));
    HashedModel m{cs, {}};
    oracle::Words w(3000 + cs);
    Tnumeric_array_base* hits = nullptr;
    for (int step = 0; step < 4000; ++step) {
      std::string s = w.word();
      uint32_t n = static_cast<uint32_t>(m.logical.size());
      switch (w.pick(10)) {
        case 0: case 1: case 2: {
          bool refused = s.empty() || m.find(s) != kNone;
          if (!refused) m.logical.push_back(s);
          EXPECT_PAIR(t->add(s.c_str()), refused ? 61u : 62u, refused ? 4u : 0u);
          break;
        }
        case 3: {
          // The position is ignored and a new string goes to the logical end. An empty string is
          // not refused, but a second one is not stored either, although the call still reports
          // 62/0.
          bool refused = !s.empty() && m.find(s) != kNone;
          if (!refused && m.find(s) == kNone) m.logical.push_back(s);
          EXPECT_PAIR(t->insert(w.pick(n + 2), s.c_str()), refused ? 61u : 62u, refused ? 4u : 0u);
          break;
        }
        case 4: {
          // The argument is a logical index, and those after it move down by one. An invalid one
          // gives 62/1, not the 18/2 of the other tables.
          uint32_t l = w.pick(n + 1);
          bool valid = l < n;
          if (valid) m.logical.erase(m.logical.begin() + l);
          EXPECT_PAIR(t->remove(l), 62u, valid ? 0u : 1u);
          break;
        }
        case 5: {
          uint32_t l = m.find(s);
          if (l != kNone) m.logical.erase(m.logical.begin() + l);
          EXPECT_PAIR(t->remove(s.c_str()), 62u, 0u);
          break;
        }
        case 6: {
          EXPECT_EQ(t->index(s.c_str()), m.find(s)) << "step " << step;
          EXPECT_EQ(t->includes(s.c_str()), m.find(s) != kNone) << "step " << step;
          Strings sorted = m.physical_strings();
          // The search runs in sorted order and its place is turned into a logical index. With
          // logical {"b", "a"}, "b" is at sorted place 1, which is logical 0. Past the end the
          // size comes back unchanged, so an empty table gives 0 and not kNone.
          uint32_t pos = oracle::lower_bound(sorted, s, cs);
          EXPECT_EQ(t->search_binary(s.c_str()), pos < n ? m.order()[pos] : pos) << "step " << step;
          EXPECT_PAIR(t->replace(0, s.c_str()), 62u, 1u);
          break;
        }
        case 7: {
          std::string pattern = random_pattern(w);
          bool as_typed = w.pick(2);
          uint32_t max = w.pick(4) == 0 ? 1 + w.pick(3) : 0xFFFFFFFFu;
          EXPECT_PAIR(t->wildcard_find(pattern.c_str(), as_typed, hits, max), 62u, 0u);
          // Hits come in physical order, and max counts in that order too, but the values handed
          // back are logical indices, so they need not ascend.
          std::vector<uint32_t> expect;
          for (uint32_t p : oracle::wildcard(m.physical_strings(), pattern, !as_typed, max))
            expect.push_back(m.order()[p]);
          EXPECT_EQ(values_of(hits), expect) << "step " << step << " pattern " << pattern;
          std::string prefix = w.word(2);
          // An empty prefix finds nothing here, while in the sorted tables it finds everything.
          std::vector<uint32_t> starts;
          if (!prefix.empty())
            for (uint32_t l : m.order())
              if (m.logical[l].size() >= prefix.size() &&
                  oracle::equal(m.logical[l].substr(0, prefix.size()), prefix, cs))
                starts.push_back(l);
          EXPECT_EQ(t->find_wildcard(prefix.c_str(), hits), !starts.empty()) << "step " << step;
          EXPECT_EQ(values_of(hits), starts) << "step " << step << " prefix " << prefix;
          break;
        }
        case 8:
          // Sorting renumbers the strings: the logical order becomes the physical one, and both
          // mappings are the identity until the next change breaks it.
          if (w.pick(10) == 0) {
            t->sort();
            m.logical = m.physical_strings();
          }
          break;
        default:
          if (w.pick(20) == 0) {
            // Loading distinct strings: their order becomes the logical order.
            Strings pieces;
            for (uint32_t k = w.pick(30); k > 0; --k) {
              std::string p = w.word();
              bool seen = false;
              for (const std::string& q : pieces) seen = seen || oracle::equal(p, q, cs);
              if (!seen) pieces.push_back(p);
            }
            *t = separated(pieces, ';').c_str();
            m.logical = pieces;
          }
          break;
      }
      ASSERT_EQ(strings_of(*t), m.logical) << "step " << step;
      // The two mappings must be inverses of each other after every step, whichever operation came
      // before.
      std::vector<uint32_t> order = m.order();
      for (uint32_t p = 0; p < order.size(); ++p) {
        ASSERT_EQ(t->logical(p), order[p]) << "step " << step;
        ASSERT_EQ(t->physical(order[p]), p) << "step " << step;
      }
      EXPECT_EQ(t->logical(n + 5), kNone);
      EXPECT_EQ(t->physical(static_cast<uint32_t>(m.logical.size())), kNone);
    }
    if (hits) hits->DestroySelf();
  }
}

}  // namespace

// A table looked up far more often than it changes, as a compile's word tables are: after a
// number of lookups they go through a hashed index that additions keep up to date, and answer as
// the model does, under both case rules, across removals, sorting and loading (after which the
// index is made anew), including words whose other case forms are in the table.
TEST(StringTableOracle, HashedTablesLookedUpOftenAnswerAlike) {
  for (bool cs : {false, true}) {
    for (bool dynamic : {false, true}) {
      SCOPED_TRACE(testing::Message() << "case " << cs << " dynamic " << dynamic);
      auto t = own(dynamic ? static_cast<Ihashed_string_table*>(_create_dystrtbl(cs))
                           : _create_hashstrt(cs));
      HashedModel m{cs, {}};
      // Seeds 4000 to 4003 give each combination of case rule and table kind its own sequence.
      oracle::Words w(4000 + 2 * cs + dynamic);
      for (int step = 0; step < 12000; ++step) {
        const std::string s = w.word(5);
        // Of 400 values, 60 add a string and one each removes, sorts and reloads; the rest look
        // up. That makes about 1800 attempted additions and some 30 of each rarer change in 12000
        // steps, with runs of lookups between them.
        const uint32_t choice = w.pick(400);
        if (choice < 60) {
          const bool refused = s.empty() || m.find(s) != kNone;
          if (!refused) m.logical.push_back(s);
          EXPECT_PAIR(t->add(s.c_str()), refused ? 61u : 62u, refused ? 4u : 0u);
        } else if (choice == 60 && !m.logical.empty()) {
          const uint32_t l = w.pick(m.logical.size());
          m.logical.erase(m.logical.begin() + l);
          EXPECT_PAIR(t->remove(l), 62u, 0u);
        } else if (choice == 61) {
          t->sort();
          m.logical = m.physical_strings();
        } else if (choice == 62) {
          // The same strings return in a new order, so the sorted order is unchanged while the
          // logical indices move. An index kept from before the load would give old positions.
          Strings pieces = m.logical;
          std::shuffle(pieces.begin(), pieces.end(), w.rng());
          *t = separated(pieces, ';').c_str();
          m.logical = pieces;
        } else {
          ASSERT_EQ(t->index(s.c_str()), m.find(s)) << "step " << step << " '" << s << "'";
          auto word = own(_create_word_charptr(s.c_str()));
          // The flag is only passed along in this test; its value is checked in the word lookup
          // cases of the plain tables.
          bool exact = false;
          const uint32_t l = t->index(word.get(), exact);
          // The word itself, else one of its case forms, else none.
          if (m.find(s) != kNone) ASSERT_EQ(l, m.find(s)) << "step " << step << " '" << s << "'";
          if (l != kNone) ASSERT_TRUE(oracle::equal(m.logical[l], s, false)) << s;
        }
      }
      // This makes sure the run did build a large table, so that the lookups above were not made
      // in a handful of strings.
      EXPECT_GT(m.logical.size(), 300u);
      ASSERT_EQ(strings_of(*t), m.logical);
    }
  }
}
