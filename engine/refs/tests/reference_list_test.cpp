/*
 * Checks how reference lists are read from text, printed in several styles, edited, and stored in
 * blobs. A fixed table and a seeded random generator supply lists as pairs of first and last verse
 * keys; these are printed, read back and compared as keys, because different texts can mean the
 * same passage. Sorting, merging, removal and lookup are tested on small lists, and merging also
 * against a plain reference walk. The storage tests cover the exact bytes, the refusal of damaged
 * or unsuitable input, and a full round trip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/text.h"
#include "fixture_canon.h"
#include "ref_helpers.h"

namespace {

using namespace refs_test;

class ReferenceListTest : public ::testing::Test {
 protected:
  // Text parsing and the key helpers both depend on the canon, and reference_table calls those
  // helpers while it is being built.
  void SetUp() override { fixture::ensure_canon(); }
};

// Book keys of the fixture canon used below.
enum : uint32_t {
  // These are book keys counted from 0, used as the first argument of the key helpers. They are
  // not the book's position counted from 1.
  GEN = 0, EXO = 1, LEV = 2, DEU = 4, RUT = 7, SA1 = 8, KI1 = 10, EST = 16, PSA = 18, SNG = 21,
  ISA = 22, JOE = 28, OBA = 30, NAH = 33, HAB = 34, ZEP = 35, MAL = 38, MAT = 39, MAR = 40,
  LUK = 41, JOH = 42, ACT = 43, ROM = 44, EPH = 48, PHI = 49, TI2 = 54, TIT = 55, PHM = 56,
  HEB = 57, JAS = 58, PE1 = 59, PE2 = 60, JO1 = 61, JO2 = 62, JO3 = 63, JUD = 64, REV = 65,
};

// Empty keys mean that the whole text must be refused. A null general skips only the check of the
// exact spelling; the printed text is still read back and compared.
struct RefCase {
  std::string text;
  std::vector<Keys> keys;
  // The text in the default style (General), or null where the table does not spell it out.
  const char* general;
};

std::vector<RefCase> reference_table() {
  // Single-byte dashes as in Windows-1252, not UTF-8 sequences. Both are expected to work like a
  // hyphen between the ends of a range.
  const std::string en = "\x96";
  const std::string em = "\x97";
  // A bare number depends on what stands before it. After a verse, a comma continues with verses
  // and a semicolon with chapters: "Gen 1:1,,3" gives verse 1:3 but "Gen 1:1;;3" gives all of
  // chapter 3. In a one-chapter book "Jude 5" is a verse while "Jude 1" is the whole book, so the
  // first verse alone prints as "Jude 1:1". One bad part empties the list: "Gen 1:1; xyz" does not
  // keep Gen 1:1.
  return {
      {"Gen 1:1-5; 3:2, 7; Exo 4",
       {R(GEN, 1, 1, 1, 5), VV(GEN, 3, 2), VV(GEN, 3, 7), C(EXO, 4)},
       "Gen 1:1-5; 3:2,7; Exod 4"},
      {"GEN 1 : 1", {VV(GEN, 1, 1)}, "Gen 1:1"},
      {"John 3:16a", {VV(JOH, 3, 16)}, "John 3:16"},
      {"Gen 1:1b; 2:3a", {VV(GEN, 1, 1), VV(GEN, 2, 3)}, "Gen 1:1; 2:3"},
      {"Gen 1:1" + en + "2:3", {R(GEN, 1, 1, 2, 3)}, "Gen 1:1-2:3"},
      {"Gen 1:1 " + en + " 5", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"Gen 1:1 " + em + " 5", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"Matt 1:1 " + en + " Mark 1:1", {X(MAT, 1, 1, MAR, 1, 1)}, "Matt 1:1 - Mark 1:1"},
      {"Genesis", {B(GEN)}, "Gen"},
      {"Genesis 1", {C(GEN, 1)}, "Gen 1"},
      {"Gen 1-3", {CC(GEN, 1, 3)}, "Gen 1-3"},
      {"Genesis 1-2", {CC(GEN, 1, 2)}, "Gen 1-2"},
      {"Gen 1 - Exo 2", {X(GEN, 1, 1, EXO, 2, 25)}, "Gen 1:1 - Exod 2:25"},
      {"Gen 1-3:5", {R(GEN, 1, 1, 3, 5)}, "Gen 1:1-3:5"},
      {"Gen - Deut", {{V(GEN, 1, 1), BibleInfo.last_verse_of_book(DEU)}}, nullptr},
      {"Genesis - Exodus", {{V(GEN, 1, 1), BibleInfo.last_verse_of_book(EXO)}}, nullptr},
      {"Ruth - Esther", {{V(RUT, 1, 1), BibleInfo.last_verse_of_book(EST)}}, nullptr},
      {"Jude 1-5", {R(JUD, 1, 1, 1, 5)}, "Jude 1-5"},
      {"Jude", {B(JUD)}, "Jude"},
      {"Jude 1", {B(JUD)}, "Jude"},
      {"Jude 5", {VV(JUD, 1, 5)}, "Jude 5"},
      {"Jude 3, 5", {VV(JUD, 1, 3), VV(JUD, 1, 5)}, "Jude 3,5"},
      {"Jude 3; Jude", {VV(JUD, 1, 3), B(JUD)}, "Jude 3; Jude"},
      {"Jude 2-4; Rev 1:1", {R(JUD, 1, 2, 1, 4), VV(REV, 1, 1)}, "Jude 2-4; Rev 1:1"},
      {"Gen 1:1, 3", {VV(GEN, 1, 1), VV(GEN, 1, 3)}, "Gen 1:1,3"},
      {"Gen 1, 3", {C(GEN, 1), C(GEN, 3)}, "Gen 1; 3"},
      {"Gen 1:1;;3", {VV(GEN, 1, 1), C(GEN, 3)}, "Gen 1:1; 3"},
      {"Gen 1:1,,3", {VV(GEN, 1, 1), VV(GEN, 1, 3)}, "Gen 1:1,3"},
      {";Gen 1:1", {VV(GEN, 1, 1)}, "Gen 1:1"},
      {"Gen 1:1-5;", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"Gen 1:1; xyz", {}, ""},
      {"1 John 1:1", {VV(JO1, 1, 1)}, "1 John 1:1"},
      {"Gen.", {B(GEN)}, "Gen"},
      {"Gen 1:1.", {}, ""},
      {"John 3:16ab", {}, ""},
      {"Gen 1:5-1:1", {}, ""},
      {"Gen 2-1", {}, ""},
      {"Gen 1-Exo", {}, ""},
      {"", {}, ""},
      {"Ps 119:1-176", {C(PSA, 119)}, "Ps 119"},
      {"Psalm 117", {C(PSA, 117)}, "Ps 117"},
      {"Ps 117:1-2", {C(PSA, 117)}, "Ps 117"},
      {"Ps 23; 24:1; 25", {C(PSA, 23), VV(PSA, 24, 1), C(PSA, 25)}, "Ps 23; 24:1; 25"},
      {"Obadiah", {B(OBA)}, "Obad"},
      {"Obad 3-5", {R(OBA, 1, 3, 1, 5)}, "Obad 3-5"},
      {"Phlm 1:25", {VV(PHM, 1, 25)}, "Phlm 25"},
      {"2 John 13; 3 John 14", {VV(JO2, 1, 13), VV(JO3, 1, 14)}, "2 John 13; 3 John 14"},
      {"Titus 1; Phlm", {C(TIT, 1), B(PHM)}, "Titus 1; Phlm"},
      {"Rev 22:5", {VV(REV, 22, 5)}, "Rev 22:5"},
      {"Rev", {B(REV)}, "Rev"},
      {"Rev 1 - 3", {CC(REV, 1, 3)}, "Rev 1-3"},
      {"Matt 5:3-10; 6:9-10", {R(MAT, 5, 3, 5, 10), R(MAT, 6, 9, 6, 10)}, "Matt 5:3-10; 6:9-10"},
      {"Mark 1:1,3,5", {VV(MAR, 1, 1), VV(MAR, 1, 3), VV(MAR, 1, 5)}, "Mark 1:1,3,5"},
      {"Luke 2:1-7, 8-9", {R(LUK, 2, 1, 2, 7), R(LUK, 2, 8, 2, 9)}, "Luke 2:1-7,8-9"},
      {"Acts 2:1; Rom 8:8", {VV(ACT, 2, 1), VV(ROM, 8, 8)}, "Acts 2:1; Rom 8:8"},
      {"Acts 1-2, 4", {CC(ACT, 1, 2), C(ACT, 4)}, "Acts 1-2; 4"},
      {"John 3:16, 18; 4", {VV(JOH, 3, 16), VV(JOH, 3, 18), C(JOH, 4)}, "John 3:16,18; 4"},
      {"John 3, 5", {C(JOH, 3), C(JOH, 5)}, "John 3; 5"},
      {"John 3, 5:2", {C(JOH, 3), VV(JOH, 5, 2)}, "John 3; 5:2"},
      {"John 3; 3:5", {C(JOH, 3), VV(JOH, 3, 5)}, "John 3; 3:5"},
      {"John 3:5; 3", {VV(JOH, 3, 5), C(JOH, 3)}, "John 3:5; 3"},
      {"Jn 3:16", {VV(JOH, 3, 16)}, "John 3:16"},
      {"Gen 1:1; Exo 4", {VV(GEN, 1, 1), C(EXO, 4)}, "Gen 1:1; Exod 4"},
      {"Gen 1:1; Exo", {VV(GEN, 1, 1), B(EXO)}, nullptr},
      {"Gen 50:26 - Exo 1:5", {X(GEN, 50, 26, EXO, 1, 5)}, "Gen 50:26 - Exod 1:5"},
      {"Gen 50:26-Exo 1:5", {X(GEN, 50, 26, EXO, 1, 5)}, "Gen 50:26 - Exod 1:5"},
      {"Gen 1:1 - 2:3", {R(GEN, 1, 1, 2, 3)}, "Gen 1:1-2:3"},
      {"Gen 1:1-Gen 1:5", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"gen 1:1-5", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"  Gen 1:1-5  ", {R(GEN, 1, 1, 1, 5)}, "Gen 1:1-5"},
      {"Gen 1:1\t;\t2:3", {VV(GEN, 1, 1), VV(GEN, 2, 3)}, "Gen 1:1; 2:3"},
      {"Gen 1:1-5, 7-9; 2:1", {R(GEN, 1, 1, 1, 5), R(GEN, 1, 7, 1, 9), VV(GEN, 2, 1)},
       "Gen 1:1-5,7-9; 2:1"},
      {"Gen 3:10-4:2", {R(GEN, 3, 10, 4, 2)}, "Gen 3:10-4:2"},
      {"Gen 1:1-5; 3:2, 7, 9; 3:10-4:2",
       {R(GEN, 1, 1, 1, 5), VV(GEN, 3, 2), VV(GEN, 3, 7), VV(GEN, 3, 9), R(GEN, 3, 10, 4, 2)},
       "Gen 1:1-5; 3:2,7,9; 3:10-4:2"},
      {"Gen 1:1; Exod 2:3", {VV(GEN, 1, 1), VV(EXO, 2, 3)}, "Gen 1:1; Exod 2:3"},
      {"Gen 1:1 , Gen 1:3", {VV(GEN, 1, 1), VV(GEN, 1, 3)}, "Gen 1:1,3"},
      {"Gen 1:3, Gen 1:1", {VV(GEN, 1, 3), VV(GEN, 1, 1)}, "Gen 1:3,1"},
      {"Gen 1:1; Gen 1:1", {VV(GEN, 1, 1), VV(GEN, 1, 1)}, "Gen 1:1,1"},
      {"Gen 2; Gen 1:5", {C(GEN, 2), VV(GEN, 1, 5)}, "Gen 2; 1:5"},
      {"Gen 1:1; Rev 22:1; Gen 50", {VV(GEN, 1, 1), VV(REV, 22, 1), C(GEN, 50)},
       "Gen 1:1; Rev 22:1; Gen 50"},
      {"Gen 1:1-5 ; Gen 1:3", {R(GEN, 1, 1, 1, 5), VV(GEN, 1, 3)}, "Gen 1:1-5,3"},
      {"1 Sam 3:4", {VV(SA1, 3, 4)}, "1 Sam 3:4"},
      {"1 Kgs. 2:3", {VV(KI1, 2, 3)}, "1 Kgs 2:3"},
      {"Song of Songs 2:1-3", {R(SNG, 2, 1, 2, 3)}, "Song 2:1-3"},
      {"Song 8", {C(SNG, 8)}, "Song 8"},
      {"Is 53", {C(ISA, 53)}, "Isa 53"},
      {"Mt 5-7", {CC(MAT, 5, 7)}, "Matt 5-7"},
      {"Joel 2:10-3:1", {R(JOE, 2, 10, 3, 1)}, "Joel 2:10-3:1"},
      {"Hab 3:1-3; Zeph 1", {R(HAB, 3, 1, 3, 3), C(ZEP, 1)}, "Hab 3:1-3; Zeph 1"},
      {"Mal 4 ; Matt 1:1", {C(MAL, 4), VV(MAT, 1, 1)}, "Mal 4; Matt 1:1"},
      {"Heb 11:1, 6; 12:1-2", {VV(HEB, 11, 1), VV(HEB, 11, 6), R(HEB, 12, 1, 12, 2)},
       "Heb 11:1,6; 12:1-2"},
      {"Jas 1:2-4; 2:1", {R(JAS, 1, 2, 1, 4), VV(JAS, 2, 1)}, "Jas 1:2-4; 2:1"},
      {"1 Pet 1:3; 2 Pet 1:3", {VV(PE1, 1, 3), VV(PE2, 1, 3)}, "1 Pet 1:3; 2 Pet 1:3"},
      {"Eph 2:8-9", {R(EPH, 2, 8, 2, 9)}, "Eph 2:8-9"},
      {"Phil 4:3", {VV(PHI, 4, 3)}, "Phil 4:3"},
      {"2 Tim 3:16-17", {R(TI2, 3, 16, 3, 17)}, "2 Tim 3:16-17"},
      {"Deut 6:4-5; Lev 19:8", {R(DEU, 6, 4, 6, 5), VV(LEV, 19, 8)}, "Deut 6:4-5; Lev 19:8"},
      {"Nahum", {B(NAH)}, "Nah"},
      {"Jude 1:1", {VV(JUD, 1, 1)}, "Jude 1:1"},
      {"Jude 1:1, 3; 1:1", {VV(JUD, 1, 1), VV(JUD, 1, 3), VV(JUD, 1, 1)}, "Jude 1:1,3; 1:1"},
      {"2 Kgs", {B(11)}, "2 Kgs"},
      {"1 Cor 13; 2 Cor", {C(45, 13), B(46)}, nullptr},
      {"Ruth 1:6-7", {R(RUT, 1, 6, 1, 7)}, "Ruth 1:6-7"},
  };
}

// Both ends of each range are compared with the book of the first key, so a range that starts in
// the book and runs out of it counts as a second book.
bool single_book(const std::vector<Keys>& keys) {
  for (const Keys& k : keys)
    if (BibleInfo.book_of_verse(k.first) != BibleInfo.book_of_verse(keys[0].first) ||
        BibleInfo.book_of_verse(k.second) != BibleInfo.book_of_verse(keys[0].first))
      return false;
  return true;
}

// Reads keys[0] before the loop, so the list must not be empty; the table test skips empty rows
// before it gets here.
bool single_chapter(const std::vector<Keys>& keys) {
  const uint32_t c = BibleInfo.chapter_of_verse(keys[0].first);
  for (const Keys& k : keys)
    if (BibleInfo.chapter_of_verse(k.first) != c || BibleInfo.chapter_of_verse(k.second) != c)
      return false;
  return true;
}

// Styles 32 and 33 leave out the book (and 33 the chapter of most verses): they are read back
// as a reader who knows the passage's book and chapter would read them.
std::string with_context(const std::string& text, uint32_t style, uint32_t first_key) {
  // A text that does not start with a digit already names its book, or is empty, and needs no
  // help.
  if (text.empty() || !refs_text::is_digit(text[0])) return text;
  // A text that begins with a book name of its own ("2 Kgs") needs no context.
  if (!Tbible_reference_list(text).is_empty()) return text;
  const uint32_t book = BibleInfo.book_of_verse(first_key);
  const std::string book_name = BibleInfo.book_as_string(STYLE_DEFAULT, book);
  // For a one-chapter book the name is enough even under style 33, since a lone number after it is
  // read as a verse: "5" becomes "Jude 5".
  if (style == 32 || BibleInfo.chapters(book) == 1) return book_name + " " + text;
  // Only the first item decides what is missing, because later items take book and chapter from
  // it. If none of the separators occurs, find_first_of gives npos and substr takes the whole
  // text.
  const size_t end = text.find_first_of(",;-");
  if (text.substr(0, end).find(':') != std::string::npos) return book_name + " " + text;
  // With no colon in the first item the number is a verse. "16-18,20" from John 3 is cut to "16"
  // for the test and then becomes "John 3:16-18,20".
  return BibleInfo.chapter_as_string(STYLE_DEFAULT, BibleInfo.chapter_of_verse(first_key)) +
         ":" + text;
}

TEST_F(ReferenceListTest, TableOfReferenceTexts) {
  const auto table = reference_table();
  // Guards against a table that has lost rows, since the loop below would pass quietly over a
  // short or empty one.
  ASSERT_GE(table.size(), 80u);
  for (const RefCase& c : table) {
    SCOPED_TRACE("text: " + c.text);
    Tbible_reference_list list(c.text);
    ASSERT_EQ(keys_of(list), c.keys) << describe(keys_of(list)) << " vs " << describe(c.keys);
    if (c.general) EXPECT_EQ(list.as_string(STYLE_DEFAULT), c.general);
    // The first two styles print book names and can be read back as they are; 32 and 33 need the
    // context put back first.
    for (uint32_t style : {STYLE_DEFAULT, 0u, 32u, 33u}) {
      const std::string printed = list.as_string(style);
      SCOPED_TRACE("style " + std::to_string(int32_t(style)) + ": " + printed);
      if (c.keys.empty()) {
        EXPECT_EQ(printed, "");
        continue;
      }
      std::string readable = printed;
      if (style == 32 || style == 33) {
        // Only where the style keeps what is needed to tell the passage.
        if (style == 32 && !single_book(c.keys)) continue;
        if (style == 33 && !single_chapter(c.keys)) continue;
        readable = with_context(printed, style, c.keys[0].first);
      }
      // The comparison is on keys, not text: "Jude 1" prints as "Jude", which differs as a text
      // but names the same verses.
      Tbible_reference_list back(readable);
      EXPECT_EQ(keys_of(back), c.keys) << describe(keys_of(back)) << " from " << readable;
    }
  }
}

TEST_F(ReferenceListTest, BookLessStylesSpelledOut) {
  Tbible_reference_list list("Gen 1:1-5; 3:2, 7; 3:10-4:2");
  EXPECT_EQ(list.as_string(0), "Genesis 1:1-5; 3:2,7; 3:10-4:2");
  EXPECT_EQ(list.as_string(32), "1:1-5; 3:2,7; 3:10-4:2");
  // This list runs over chapters 1 to 4 and keeps its chapter numbers under style 33 too. The John
  // list below lies wholly in chapter 3 and loses its "3:".
  EXPECT_EQ(list.as_string(33), "1:1-5; 3:2,7; 3:10-4:2");
  Tbible_reference_list john("John 3:16-18, 20");
  EXPECT_EQ(john.as_string(32), "3:16-18,20");
  EXPECT_EQ(john.as_string(33), "16-18,20");
  EXPECT_EQ(john.as_string(2), "Jn 3:16-18,20");
}

TEST_F(ReferenceListTest, FlagsFollowTheCountRule) {
  Tbible_reference_list list("Gen 1:1");
  // A list of one item counts as sorted and collapsed without either operation having been run.
  EXPECT_TRUE(list.is_sorted());
  EXPECT_TRUE(list.is_collapsed());
  // Verse 1:5 comes after 1:1, so the list is still in order, yet append drops both flags. A false
  // flag therefore means "not known", not "out of order".
  list.append(Tverse_range(V(GEN, 1, 5), V(GEN, 1, 5)));
  EXPECT_FALSE(list.is_sorted());
  EXPECT_FALSE(list.is_collapsed());
  list.sort();
  EXPECT_TRUE(list.is_sorted());
}

TEST_F(ReferenceListTest, SortAndCollapse) {
  // Sorted, the items are 1:1-4, 1:5-10, 1:8-20 and 1:8-20. The first two adjoin and give 1:1-10,
  // the overlap with 1:8-20 stretches that to 1:1-20, and the last item already lies inside.
  Tbible_reference_list list("Gen 1:5-10; 1:1-4; 1:8-20; 1:8-20");
  list.collapse();
  EXPECT_EQ(keys_of(list), (std::vector<Keys>{R(GEN, 1, 1, 1, 20)}));
  EXPECT_TRUE(list.is_collapsed());

  // Verse 1:4 is missing between the items, so they neither overlap nor adjoin and both must
  // survive.
  Tbible_reference_list gap("Gen 1:1-3; 1:5");
  gap.collapse();
  EXPECT_EQ(gap.count(), 2);
  EXPECT_TRUE(gap.is_collapsed());

  // Two items start at 1:5; the tie is settled by the last key, so the shorter range comes first.
  Tbible_reference_list order("Gen 1:5-7; 1:5-6; 1:1");
  order.sort();
  EXPECT_EQ(keys_of(order),
            (std::vector<Keys>{VV(GEN, 1, 1), R(GEN, 1, 5, 1, 6), R(GEN, 1, 5, 1, 7)}));
}

// Collapsing merges the sorted items as the step-by-step walk does: item i against item i + 1,
// dropping the second when they are equal, overlap or adjoin, and comparing the grown item with
// the next again.
TEST_F(ReferenceListTest, CollapseMergesLikeTheStepByStepWalk) {
  // The fixed seed makes each run draw the same lists, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 rng(1189);
  const uint32_t base = V(GEN, 1, 1);
  for (int round = 0; round < 2000; ++round) {
    std::vector<Keys> items;
    for (int n = int(rng() % 12); n > 0; --n) {
      // About one item in ten is invalid. Two invalid pairs are equal, so the walk below folds
      // them into one like any other duplicates.
      if (rng() % 10 == 0) {
        items.push_back({INVALID_KEY, INVALID_KEY});
        continue;
      }
      // Starts are drawn from only 40 neighbouring keys and ranges cover one to six verses, which
      // makes duplicates, overlaps and adjoining items frequent.
      const uint32_t first = base + rng() % 40;
      items.push_back({first, first + rng() % 6});
    }
    Tbible_reference_list list;
    for (const Keys& k : items) list.append(Tverse_range(k.first, k.second));
    list.collapse();

    std::stable_sort(items.begin(), items.end(), [](const Keys& a, const Keys& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    // Written as i + 1 < size because size() is unsigned: size() - 1 would wrap to a huge number
    // for an empty list.
    for (size_t i = 0; i + 1 < items.size();) {
      // a is a reference so that the item grows in place, and erasing the element after it leaves
      // it valid.
      Keys& a = items[i];
      const Keys b = items[i + 1];
      // Equal items need no change to a; the empty branch goes straight to the erase below.
      if (a == b) {
      } else if (a.first <= b.first && b.first <= a.second) {
        // The later item may end inside the earlier one, as 1:3-4 does in 1:1-6, so taking its end
        // without max would shorten the range.
        a.second = std::max(a.second, b.second);
      } else if (a.second + 1 == b.first) {
        a.second = b.second;
      } else {
        // The index moves on only when nothing was merged, so a grown item meets its new neighbour
        // before it is left behind.
        ++i;
        continue;
      }
      items.erase(items.begin() + ptrdiff_t(i + 1));
    }
    ASSERT_EQ(keys_of(list), items) << "round " << round;
    ASSERT_TRUE(list.is_collapsed());
  }
}

TEST_F(ReferenceListTest, RemoveCutsRanges) {
  Tbible_reference_list list("Gen 1:1-10");
  // A cut from the middle leaves two items, so remove can make the list longer.
  list.remove(Tverse_range("Gen 1:3-4"));
  EXPECT_EQ(keys_of(list), (std::vector<Keys>{R(GEN, 1, 1, 1, 2), R(GEN, 1, 5, 1, 10)}));

  Tbible_reference_list whole("Gen 1:1-10");
  whole.remove(Tverse_range("Gen 1:1-10"));
  EXPECT_TRUE(whole.is_empty());

  Tbible_reference_list partial("Gen 1:1-10");
  // The range reaches past 1:10, so it is not wholly inside the item and nothing is cut, not even
  // verses 9 and 10 that they share.
  partial.remove(Tverse_range("Gen 1:9-12"));
  EXPECT_EQ(keys_of(partial), (std::vector<Keys>{R(GEN, 1, 1, 1, 10)}));

  // Cuts at either end shorten an item without splitting it: 1:1-10 becomes 1:4-10 and then 1:4-9
  // once verse 10 goes, while 2:1-5 becomes 2:1-3.
  Tbible_reference_list ends("Gen 1:1-10; 2:1-5");
  ends -= Tverse_range("Gen 1:1-3");
  ends -= Tverse_range("Gen 2:4-5");
  ends -= Tbible_verse(V(GEN, 1, 10));
  ends -= Tverse_range();  // nothing for an invalid range
  EXPECT_EQ(keys_of(ends), (std::vector<Keys>{R(GEN, 1, 4, 1, 9), R(GEN, 2, 1, 2, 3)}));
}

TEST_F(ReferenceListTest, FindRange) {
  Tbible_reference_list list("Gen 1:1-10; 2:1-5");
  // Both variables are outputs of find_range. They start with values other than those the first
  // call must give, so a call that left them alone would be noticed.
  int index = 0;
  bool whole = true;
  EXPECT_TRUE(list.find_range(Tverse_range("Gen 2:2-3"), index, whole));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(whole);
  EXPECT_TRUE(list.find_range(Tverse_range("Gen 1:1-10"), index, whole));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(whole);
  // The range starts in the first item and ends in the second. It must lie within a single item to
  // be found, so this fails, and index comes back with all bits set.
  EXPECT_FALSE(list.find_range(Tverse_range("Gen 1:9-2:1"), index, whole));
  EXPECT_EQ(uint32_t(index), 0xFFFFFFFFu);
}

TEST_F(ReferenceListTest, IndexUnderOffset) {
  // Offsets count characters of the printed text. The semicolon at 9 and the comma at 14 already
  // belong to the item after them, and offset 16, just past the end, gives 3, the item count. An
  // empty list gives 0 by the same rule.
  Tbible_reference_list list("Gen 1:1-5; 3:2, 7");  // "Gen 1:1-5; 3:2,7"
  EXPECT_EQ(list.index(STYLE_DEFAULT, 0), 0u);
  EXPECT_EQ(list.index(STYLE_DEFAULT, 8), 0u);
  EXPECT_EQ(list.index(STYLE_DEFAULT, 9), 1u);
  EXPECT_EQ(list.index(STYLE_DEFAULT, 14), 2u);
  EXPECT_EQ(list.index(STYLE_DEFAULT, 16), 3u);
  EXPECT_EQ(Tbible_reference_list().index(STYLE_DEFAULT, 0), 0u);
}

TEST_F(ReferenceListTest, ListOperations) {
  Tbible_reference_list a("Gen 1:1; 2:1");
  Tbible_reference_list b("Exod 1:1");
  Tbible_reference_list sum = a + b;
  EXPECT_EQ(sum.count(), 3);
  EXPECT_EQ(a.count(), 2);
  // verses() counts verses and count() counts items; they agree here because each item is a single
  // verse.
  EXPECT_EQ(sum.verses(), 3);
  EXPECT_TRUE(a != b);
  Tbible_reference_list copy(a);
  EXPECT_TRUE(copy == a);
  // The second argument is the position the new item takes; the item that stood there moves back
  // by one, and nothing is sorted.
  copy.insert(Tbible_verse(V(GEN, 1, 3)), 1);
  EXPECT_EQ(keys_of(copy),
            (std::vector<Keys>{VV(GEN, 1, 1), VV(GEN, 1, 3), VV(GEN, 2, 1)}));
  Tbible_reference_list one(GEN, 50, 26);
  EXPECT_EQ(keys_of(one), (std::vector<Keys>{VV(GEN, 50, 26)}));
  Tbible_reference_list owned(new Tverse_range("Jude 3"));
  EXPECT_EQ(owned.as_string(STYLE_DEFAULT), "Jude 3");
  // Being valid is not enough for storing: an empty list is valid, but the stored form has no
  // empty list.
  EXPECT_TRUE(Tbible_reference_list().is_valid());
}

TEST_F(ReferenceListTest, StoredForm) {
  Tbible_reference_list one("Gen 1:1-5");
  Blob blob;
  one.store(blob.get());
  // The first four bytes are the little-endian word 0x0C000001: count 1 in the low 26 bits, with
  // the sorted and collapsed flags in bits 26 and 27. Then comes the range in two 16-bit halves,
  // last key before first: 4 and 0 for Gen 1:1-5.
  const std::vector<uint8_t> expected = {0x01, 0x00, 0x00, 0x0C, 0x04, 0x00, 0x00, 0x00};
  EXPECT_EQ(blob.bytes(), expected);
  Tbible_reference_list loaded;
  EXPECT_EQ(loaded.load(blob.get()), (TUEC{34, 0}));
  EXPECT_TRUE(loaded == one);
  EXPECT_TRUE(loaded.is_sorted());
  EXPECT_TRUE(loaded.is_collapsed());

  Blob empty;
  // Storing an empty list adds no bytes, not even a zero count, and such a blob cannot be loaded
  // again.
  Tbible_reference_list().store(empty.get());
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_THROW(loaded.load(empty.get()), Xinvalid_data);
  EXPECT_EQ(Tdll_exception::error_type(), 2);
  EXPECT_EQ(loaded.count(), 1);  // unchanged: the blob was refused before anything was read
}

TEST_F(ReferenceListTest, DamagedStoredListsAreRefused) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The cases break the head word first and the ranges after it. A count of 3 with one range
  // present is refused before any range is used, and a bit above the two flags, as in 0x40, is not
  // ignored but makes the count too large. In the last case the halves read last 0 and first 5.
  const Case cases[] = {
      {{1, 0, 0, 0}, "Blob is not big enough."},
      {{0, 0, 0, 0x0C, 4, 0, 0, 0}, "Trying to read a zero length list."},
      {{3, 0, 0, 0, 4, 0, 0, 0}, "Blob is not big enough for stored count."},
      {{0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0}, "Blob is not big enough for stored count."},
      {{0, 0, 0, 0x40, 4, 0, 0, 0}, "Blob is not big enough for stored count."},
      {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "Loaded list is not valid."},
      {{1, 0, 0, 0, 0, 0, 5, 0}, "Loaded list is not valid."},  // first after last
  };
  for (const Case& c : cases) {
    Blob blob;
    blob->append(c.bytes.data(), uint32_t(c.bytes.size()));
    Tbible_reference_list list("Gen 1:1");
    // The message is compared as a whole, so text left from an earlier case has to be cleared
    // first.
    Tdll_exception::clear();
    try {
      list.load(blob.get());
      // Reached only when load throws nothing; an exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << c.message;
    } catch (const Xinvalid_data&) {
      EXPECT_EQ(std::string(Tdll_exception::error_message()), std::string("\n") + c.message);
    }
  }
}

TEST_F(ReferenceListTest, StoreRefusals) {
  Tbible_reference_list list("Gen 1:1");
  EXPECT_THROW(list.store(nullptr), Xinvalid_operation);
  Tblob_base* fixed = _create_blob(16, 0);  // cannot grow
  Tdll_exception::clear();
  EXPECT_THROW(list.store(fixed), Xinvalid_operation);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nBlob cannot receive list.");
  fixed->DestroySelf();
  Tbible_reference_list broken;
  // insert accepts an invalid range, so a list can hold one; the check comes when the list is
  // stored, and the blob that could grow is not the reason for the refusal.
  broken.insert(new Tverse_range(), 0);
  Blob blob;
  Tdll_exception::clear();
  EXPECT_THROW(broken.store(blob.get()), Xinvalid_operation);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nInvalid list.");
}

// Random lists: each item kind, often in the book or chapter of the item before.
struct RandomLists {
  explicit RandomLists(uint32_t seed) : rng(seed) {}

  // Both bounds are included, so pick(0, 9) < 4 is true in four draws out of ten.
  uint32_t pick(uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); }

  // book and chapter are passed by reference and carry over from one item to the next. That
  // produces neighbours in the same book or chapter, where the printed text leaves out names and
  // numbers and is hardest to read back.
  Keys item(uint32_t& book, uint32_t& chapter) {
    if (pick(0, 9) < 4) book = pick(0, 65);
    const uint32_t chapters = BibleInfo.chapters(book);
    // A new chapter is also forced when the old number does not fit, as at the start, where it is
    // 0, or after a move from a long book to a shorter one.
    if (pick(0, 9) < 5 || chapter < 1 || chapter > chapters) chapter = pick(1, chapters);
    const uint32_t verses = BibleInfo.verses_of_chapter(BibleInfo.chapter(chapter, book));
    switch (pick(0, 7)) {
      // Two of the eight equally likely draws lead here, so single verses come up twice as often
      // as the other kinds.
      case 0:
      case 1: {
        const uint32_t v = pick(1, verses);
        return VV(book, chapter, v);
      }
      case 2: {
        const uint32_t a = pick(1, verses);
        // Drawn from a upwards, so the range cannot run backwards; a equal to b gives a single
        // verse.
        const uint32_t b = pick(a, verses);
        return R(book, chapter, a, chapter, b);
      }
      case 3: {
        const uint32_t c2 = pick(chapter, chapters);
        const uint32_t v2 = pick(1, BibleInfo.verses_of_chapter(BibleInfo.chapter(c2, book)));
        const uint32_t v1 = pick(1, verses);
        // When c2 is the same chapter, v1 may lie after v2. That would be a backwards range, so a
        // single verse is returned instead.
        if (V(book, chapter, v1) > V(book, c2, v2)) return VV(book, chapter, v1);
        return R(book, chapter, v1, c2, v2);
      }
      case 4:
        return C(book, chapter);
      case 5: {
        const uint32_t c2 = pick(chapter, chapters);
        chapter = c2;
        return CC(book, chapter, c2);
      }
      case 6:
        return B(book);
      default: {
        const uint32_t first = V(book, chapter, pick(1, verses));
        // Verse keys run on across books, so any key from first onwards makes a proper range,
        // often over several books.
        const uint32_t last = pick(first, BibleInfo.LAST_VERSE);
        // The place moves to the end of the range, because a text continues from the last book and
        // chapter it named. chapter_of_verse gives a key for the whole canon, which chapter_number
        // turns into the number within the book.
        book = BibleInfo.book_of_verse(last);
        chapter = BibleInfo.chapter_number(BibleInfo.chapter_of_verse(last));
        return {first, last};
      }
    }
  }

  std::vector<Keys> list() {
    std::vector<Keys> keys;
    uint32_t book = pick(0, 65);
    uint32_t chapter = 0;
    const uint32_t n = pick(1, 5);
    for (uint32_t i = 0; i < n; ++i) keys.push_back(item(book, chapter));
    return keys;
  }

  std::mt19937 rng;
};

TEST_F(ReferenceListTest, RandomListsPrintReadAndStoreAlike) {
  RandomLists random(20261213);
  // Only styles that print book names are used; 32 and 33 would need a context to be read back.
  const uint32_t styles[] = {STYLE_DEFAULT, 0, 1, 2};
  for (int round = 0; round < 10000; ++round) {
    const std::vector<Keys> keys = random.list();
    Tbible_reference_list list;
    for (const Keys& k : keys) list.append(Tverse_range(k.first, k.second));
    // append must keep the items as drawn, with duplicates and disorder, or the later comparisons
    // would test another list.
    ASSERT_EQ(keys_of(list), keys);
    // Sorting, collapsing and the style follow the round number with steps of 3, 7 and 4. These
    // share no factor, so each combination comes up within 84 rounds, and many lists stay
    // unsorted.
    if (round % 3 == 0) list.sort();
    if (round % 7 == 0) list.collapse();
    const uint32_t style = styles[round % 4];
    const std::string text = list.as_string(style);
    Tbible_reference_list back(text);
    // Compared with the list as it is now, not with the drawn keys, since sorting or collapsing
    // may have changed it.
    ASSERT_EQ(keys_of(back), keys_of(list))
        << "round " << round << " style " << int32_t(style) << ": " << text << " read as "
        << describe(keys_of(back));

    // Each range alone, printed and read back.
    for (int i = 0; i < list.count(); ++i) {
      Tverse_range& range = *list.at(i);
      Tverse_range read(range.as_text(style));
      ASSERT_TRUE(read.equals(range)) << range.as_text(style);
      Blob one;
      range.store(one.get());
      // A range takes four bytes, two for each key, the same form it has inside a stored list.
      ASSERT_EQ(one->size(), 4u);
      Tverse_range loaded;
      loaded.load(one.get());
      ASSERT_TRUE(loaded.equals(range));
    }

    Blob blob;
    list.store(blob.get());
    ASSERT_EQ(blob->size(), list.stored_size());
    const std::vector<uint8_t> bytes = blob.bytes();
    // Put together byte by byte, so the check holds for the stored byte order whatever the order
    // of the machine.
    const uint32_t word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 |
                          uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    ASSERT_EQ(word & 0x3FFFFFF, uint32_t(list.count()));
    ASSERT_EQ((word & LIST_SORTED_FLAG) != 0, list.is_sorted());
    ASSERT_EQ((word & LIST_COLLAPSED_FLAG) != 0, list.is_collapsed());
    // Bits 28 to 31 lie above count and flags and must stay clear.
    ASSERT_EQ(word >> 28, 0u);
    Tbible_reference_list loaded;
    loaded.load(blob.get());
    ASSERT_TRUE(loaded == list);
    // The flags are checked on their own: they are stored with the list, and the loaded list must
    // report them as they were without being sorted again.
    ASSERT_EQ(loaded.is_sorted(), list.is_sorted());
    ASSERT_EQ(loaded.is_collapsed(), list.is_collapsed());
    Blob again;
    loaded.store(again.get());
    // Storing the loaded list must give the same bytes, so nothing is lost or added on the way
    // through a blob.
    ASSERT_EQ(again.bytes(), bytes);
  }
}

}  // namespace
