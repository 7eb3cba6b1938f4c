/*
 * Checks how the canon's range tables, book names and settings turn references into keys and keys
 * back into text. Books, chapters and verses have zero-based keys that run through the whole
 * canon, while chapter and verse numbers count from 1 within their book or chapter. CanonTest
 * queries the shared BibleInfo object, which has to be filled before use and keeps its first
 * tables. NamesTest builds a local object over its own settings, so edited names do not reach the
 * shared one. The CanonCheck tests give fresh objects damaged or missing tables, and the last test
 * reads plain numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/startup.h"
#include "fixture_canon.h"

namespace {

using fixture::verse_key;

class CanonTest : public ::testing::Test {
 protected:
  // The canon is shared by these tests, so a test that alters the engine's settings has to put
  // them back.
  void SetUp() override { fixture::ensure_canon(); }
};

TEST_F(CanonTest, FieldsAfterInitialize) {
  EXPECT_EQ(BibleInfo.NUMBER_OF_BOOKS, 66u);
  EXPECT_EQ(BibleInfo.NUMBER_OF_OLD_TESTAMENT, 39u);
  EXPECT_EQ(BibleInfo.NUMBER_OF_NEW_TESTAMENT, 27u);
  EXPECT_EQ(BibleInfo.NUMBER_OF_CHAPTERS, 1189u);
  // The LAST_ fields are keys, one less than the matching count: 1189 chapters end at key 1188,
  // and the 39 Old Testament books end at key 38, which makes 39 the first New Testament key.
  EXPECT_EQ(BibleInfo.LAST_CHAPTER, 1188u);
  EXPECT_EQ(BibleInfo.FIRST_NEW_TESTAMENT, 39u);
  EXPECT_EQ(BibleInfo.LAST_OLD_TESTAMENT, 38u);
  EXPECT_EQ(BibleInfo.LAST_BOOK, 65u);
  // The verse total is checked only against its neighbours, since it depends on the verse counts
  // the fixture supplies.
  EXPECT_EQ(BibleInfo.NUMBER_OF_VERSES, BibleInfo.LAST_VERSE + 1);
  EXPECT_EQ(BibleInfo.api_number_of_verses(), BibleInfo.NUMBER_OF_VERSES);
  EXPECT_EQ(BibleInfo.book_name_count(), 3u);
  EXPECT_EQ(BibleInfo.category_name(2), "Scholarly");
}

TEST_F(CanonTest, SecondInitializeKeepsTheFirstTables) {
  // These tables would describe 66 books of one chapter each. The counts below still show 1189
  // chapters, 50 of them in Genesis, so a repeated call changes nothing and raises nothing.
  BibleInfo.initialize(66, fixture::ranges_of(std::vector<uint32_t>(66, 1)),
                       fixture::ranges_of(std::vector<uint32_t>(66, 1)),
                       fixture::ranges_of(std::vector<uint32_t>(66, 1)), nullptr);
  EXPECT_EQ(BibleInfo.NUMBER_OF_CHAPTERS, 1189u);
  EXPECT_EQ(BibleInfo.chapters(0), 50u);
}

TEST_F(CanonTest, StructureAndInvalidKeys) {
  EXPECT_EQ(BibleInfo.chapters(0), 50u);
  EXPECT_EQ(BibleInfo.chapters(64), 1u);
  // Book 66 is one past the last. Counts answer 0 for a bad key, while lookups that return a key
  // answer INVALID_KEY, so a caller must test for the right one.
  EXPECT_EQ(BibleInfo.chapters(66), 0u);
  EXPECT_EQ(BibleInfo.first_chapter(INVALID_KEY), INVALID_KEY);
  EXPECT_EQ(BibleInfo.first_verse_of_book(1), verse_key(1, 1, 1));
  EXPECT_EQ(BibleInfo.last_verse_of_book(0), verse_key(0, 50, 26));
  // The chapter number comes before the book key in chapter(3, 42), the reverse of the fixture's
  // verse_key(42, 3, 16).
  EXPECT_EQ(BibleInfo.verses_of_chapter(BibleInfo.chapter(3, 42)), 36u);
  EXPECT_EQ(BibleInfo.verses_of_chapter(INVALID_KEY), 0u);
  const uint32_t john316 = verse_key(42, 3, 16);
  EXPECT_EQ(BibleInfo.book_of_verse(john316), 42u);
  EXPECT_EQ(BibleInfo.chapter_number(BibleInfo.chapter_of_verse(john316)), 3u);
  EXPECT_EQ(BibleInfo.verse_number(john316), 16u);
  EXPECT_EQ(BibleInfo.verse_number(INVALID_KEY), 0u);
  // Genesis has 50 chapters, so 51 is refused, and so is 0 because numbers start at 1. The same
  // goes for verse 37 of John 3, which has 36 verses.
  EXPECT_EQ(BibleInfo.chapter(51, 0), INVALID_KEY);
  EXPECT_EQ(BibleInfo.chapter(0, 0), INVALID_KEY);
  EXPECT_EQ(BibleInfo.verse(37, BibleInfo.chapter(3, 42)), INVALID_KEY);
  EXPECT_EQ(BibleInfo.verse(1, 1, 66), INVALID_KEY);
  EXPECT_TRUE(BibleInfo.is_old_testament(38));
  EXPECT_FALSE(BibleInfo.is_old_testament(39));
  EXPECT_TRUE(BibleInfo.is_new_testament(65));
  // A book past the canon belongs to neither testament, so a false answer from one test does not
  // imply the other.
  EXPECT_FALSE(BibleInfo.is_new_testament(66));
  EXPECT_FALSE(BibleInfo.is_valid_verse(BibleInfo.LAST_VERSE + 1));
  // Every verse key maps back to its own book, chapter and number.
  for (uint32_t v = 0; v <= BibleInfo.LAST_VERSE; v += 97) {
    // The step of 97 takes a sample of keys from the whole canon; the exact chapter ends are
    // covered by EveryChapterBoundaryMapsBack.
    const uint32_t c = BibleInfo.chapter_of_verse(v);
    EXPECT_EQ(BibleInfo.verse(BibleInfo.verse_number(v), c), v);
    EXPECT_EQ(BibleInfo.book_of_chapter(c), BibleInfo.book_of_verse(v));
  }
}

// The expected key is that of a book, a chapter or a verse, depending on which method the test
// calls. INVALID_KEY marks a text that must be refused.
struct TextCase {
  const char* text;
  uint32_t expected;
};

TEST_F(CanonTest, BookTexts) {
  // Listed names match in any case, with outer blanks and one final period ignored, so "GEN" and
  // "Gen." give 0 but "Gen.." does not. A shortened name such as "Gene" has to match in case,
  // which is why "gene" fails. "Jud" gives Jude (64) although Judges starts the same way, and
  // "Judg" is needed for Judges (6). Text longer than a name, as in "Revelations", is refused.
  const TextCase cases[] = {
      {"Genesis", 0}, {"  genesis  ", 0}, {"GEN", 0}, {"Gen.", 0}, {"Gen..", INVALID_KEY},
      {"Gene", 0},    {"Genes", 0},       {"gene", INVALID_KEY},   {"genes", INVALID_KEY},
      {"G", INVALID_KEY}, {"", INVALID_KEY}, {"   ", INVALID_KEY}, {".", INVALID_KEY},
      {"1 Kgs.", 10}, {"1 kgs", 10},      {"Jud", 64},             {"Judg", 6},
      {"Phi", 49},    {"Song of Songs", 21}, {"3 Jn", 63},         {"Revelation", 65},
      {"Revelations", INVALID_KEY},
  };
  for (const auto& c : cases) EXPECT_EQ(BibleInfo.book(c.text), c.expected) << c.text;
}

TEST_F(CanonTest, ChapterTexts) {
  const uint32_t gen = BibleInfo.first_chapter(0);
  // A book name without a number stands for a chapter only if the book has just one, so "Jude"
  // works while "Genesis" and "Song of Songs" fail. Chapter keys are consecutive, so Genesis 50 is
  // the first key plus 49.
  const TextCase cases[] = {
      {"Genesis 1", gen},
      {"Genesis 50", gen + 49},
      {"Genesis 51", INVALID_KEY},
      {"Genesis", INVALID_KEY},
      {"Jude", BibleInfo.first_chapter(64)},
      {"Jude 1", BibleInfo.first_chapter(64)},
      {"Jude 2", INVALID_KEY},
      {"Song of Songs", INVALID_KEY},
      {"Song of Songs 8", BibleInfo.chapter(8, 21)},
      {"Ps 119", BibleInfo.chapter(119, 18)},
      {"Ps 1,000", INVALID_KEY},
      {"Xyz 1", INVALID_KEY},
  };
  for (const auto& c : cases) EXPECT_EQ(BibleInfo.chapter(c.text), c.expected) << c.text;
}

TEST_F(CanonTest, VerseTexts) {
  // In a book of one chapter a single number is the verse, so "Jude 5" equals "Jude 1:5", but
  // "Genesis 1" is no verse. Blanks around the colon are accepted. Trailing letters, verse 0,
  // negative numbers and numbers too large for the chapter or for 32 bits are refused.
  const TextCase cases[] = {
      {"John 3:16", verse_key(42, 3, 16)}, {"Jude 5", verse_key(64, 1, 5)},
      {"Jude 1:5", verse_key(64, 1, 5)},   {"GEN 1 : 1", verse_key(0, 1, 1)},
      {"1 John 1:1", verse_key(61, 1, 1)}, {"Genesis 1", INVALID_KEY},
      {"Genesis 1:1a", INVALID_KEY},       {"1:1", INVALID_KEY},
      {"Genesis 1:32", INVALID_KEY},       {"Genesis 1:0", INVALID_KEY},
      {"Genesis 1:-1", INVALID_KEY},       {"Genesis 1:99999999999", INVALID_KEY},
      {"Ps 119:176", verse_key(18, 119, 176)},
  };
  for (const auto& c : cases) EXPECT_EQ(BibleInfo.verse(c.text), c.expected) << c.text;
}

TEST_F(CanonTest, TextsInEachStyle) {
  const uint32_t john3 = BibleInfo.chapter(3, 42);
  const uint32_t john316 = verse_key(42, 3, 16);
  const uint32_t john31 = verse_key(42, 3, 1);
  const uint32_t jude5 = verse_key(64, 1, 5);
  // The default style of the fixture is 1 (General).
  EXPECT_EQ(BibleInfo.book_as_string(STYLE_DEFAULT, 42), "John");
  // Styles 0, 1 and 2 pick a book's first, second or third name. Style 45 falls back to the
  // default name, whereas 7 yields an empty text.
  EXPECT_EQ(BibleInfo.book_as_string(0, 0), "Genesis");
  EXPECT_EQ(BibleInfo.book_as_string(STYLE_DEFAULT, 0), "Gen");
  EXPECT_EQ(BibleInfo.book_as_string(2, 0), "Gn");
  EXPECT_EQ(BibleInfo.book_as_string(45, 0), "Gen");
  EXPECT_EQ(BibleInfo.book_as_string(7, 0), "");  // no such name style
  EXPECT_EQ(BibleInfo.book_as_string(0, 66), "");
  EXPECT_EQ(BibleInfo.chapter_as_string(0, john3), "John 3");
  // Style 32 drops the book name from a chapter text, but style 33 keeps it.
  EXPECT_EQ(BibleInfo.chapter_as_string(32, john3), "3");
  EXPECT_EQ(BibleInfo.chapter_as_string(33, john3), "John 3");
  EXPECT_EQ(BibleInfo.chapter_as_string(5, BibleInfo.first_chapter(64)), "Jude");
  // Books of one chapter are shown without the chapter number, and the verse text below likewise
  // reads "Jude 5" instead of "Jude 1:5".
  EXPECT_EQ(BibleInfo.chapter_as_string(0, BibleInfo.first_chapter(64)), "Jude");
  EXPECT_EQ(BibleInfo.chapter_as_string(0, BibleInfo.first_chapter(63)), "3 John");
  EXPECT_EQ(BibleInfo.verse_as_string(0, john316), "John 3:16");
  EXPECT_EQ(BibleInfo.verse_as_string(2, john316), "Jn 3:16");
  EXPECT_EQ(BibleInfo.verse_as_string(0, jude5), "Jude 5");
  // Style 31 gives the verse number alone and 32 puts the chapter before it. Style 33 names the
  // chapter only at its first verse, so John 3:1 reads "3:1" and the next verse just "2".
  EXPECT_EQ(BibleInfo.verse_as_string(31, john316), "16");
  EXPECT_EQ(BibleInfo.verse_as_string(32, john316), "3:16");
  EXPECT_EQ(BibleInfo.verse_as_string(33, john31), "3:1");
  EXPECT_EQ(BibleInfo.verse_as_string(33, john31 + 1), "2");
  EXPECT_EQ(BibleInfo.verse_as_string(0, INVALID_KEY), "");
  // Style 30 follows the stored verse format; a stored value other than 31 to 33 gives the
  // number alone.
  auto& settings = fixture::settings();
  // The settings are those of the shared engine, so the old format is put back at the end. EXPECT
  // checks do not leave the function on failure, so a mismatch still reaches that line.
  const uint32_t saved = settings.verse_format;
  settings.verse_format = 32;
  EXPECT_EQ(BibleInfo.verse_as_string(30, john316), "3:16");
  settings.verse_format = 33;
  EXPECT_EQ(BibleInfo.verse_as_string(30, john31), "3:1");
  settings.verse_format = 7;
  EXPECT_EQ(BibleInfo.verse_as_string(30, john31), "1");
  settings.verse_format = saved;
}

TEST_F(CanonTest, ApiOperations) {
  char buf[64];
  BibleInfo.api_bible_verse_as_string(verse_key(42, 3, 16), 0, buf, sizeof buf);
  EXPECT_STREQ(buf, "John 3:16");
  // A short buffer gets the text cut and terminated.
  char small[5];
  // Five bytes hold four characters and the terminator, which cuts "John 3:16" to "John".
  BibleInfo.api_bible_verse_as_string(verse_key(42, 3, 16), 0, small, sizeof small);
  EXPECT_STREQ(small, "John");
  // With a size of 1 there is room for the terminator alone, so the result is an empty string.
  BibleInfo.api_bible_book_as_string(0, 0, buf, 1);
  EXPECT_STREQ(buf, "");
  BibleInfo.api_bible_book_as_string(0, 0, nullptr, 0);  // writes nothing
  // Both ends lie in the same chapter, so only the verse number is repeated after the dash.
  BibleInfo.api_bible_verse_range_as_string(verse_key(0, 1, 1), verse_key(0, 1, 5), 0, buf,
                                            sizeof buf);
  EXPECT_STREQ(buf, "Genesis 1:1-5");
  // After the book come both chapter numbers and then both verse numbers: 1, 2, 1, 3 means 1:1 to
  // 2:3. No style is passed, and the name is the default "Gen".
  BibleInfo.api_range_in_single_book_as_string(0, 1, 2, 1, 3, buf, sizeof buf);
  EXPECT_STREQ(buf, "Gen 1:1-2:3");
  BibleInfo.api_bible_category_as_string(1, buf, sizeof buf);
  EXPECT_STREQ(buf, "General");

  // The type tells how precise the text is: 1 for a whole book, 2 for a chapter, 3 for a verse, 4
  // for a range of verses. Unreadable text and a null pointer both give 0.
  EXPECT_EQ(BibleInfo.api_type_of_verse_range("Genesis"), 1u);
  EXPECT_EQ(BibleInfo.api_type_of_verse_range("Genesis 1"), 2u);
  EXPECT_EQ(BibleInfo.api_type_of_verse_range("Genesis 1:1"), 3u);
  EXPECT_EQ(BibleInfo.api_type_of_verse_range("Genesis 1:1-5"), 4u);
  EXPECT_EQ(BibleInfo.api_type_of_verse_range("nothing"), 0u);
  EXPECT_EQ(BibleInfo.api_type_of_verse_range(nullptr), 0u);

  uint32_t out[6];
  // The results come in pairs of first and last: books, then chapters, then verses. Gen 1:3 - Exod
  // 2:4 gives 0, 1, then 1, 2, then 3, 4. Books are zero-based keys here, but chapters and verses
  // are numbers.
  BibleInfo.api_bible_range_information("Gen 1:3 - Exod 2:4", out[0], out[1], out[2], out[3],
                                        out[4], out[5]);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[1], 1u);
  EXPECT_EQ(out[2], 1u);
  EXPECT_EQ(out[3], 2u);
  EXPECT_EQ(out[4], 3u);
  EXPECT_EQ(out[5], 4u);
  // The array still holds the previous answer, so this also proves that a failed call overwrites
  // all six values.
  BibleInfo.api_bible_range_information("xyz", out[0], out[1], out[2], out[3], out[4], out[5]);
  for (uint32_t v : out) EXPECT_EQ(v, INVALID_KEY);

  EXPECT_EQ(BibleInfo.api_first_key_in_range("John 3"), verse_key(42, 3, 1));
  EXPECT_EQ(BibleInfo.api_last_key_in_range("John 3"), verse_key(42, 3, 36));
  EXPECT_EQ(BibleInfo.api_first_book_number_of_range("Rev 2:1-3"), 65u);
  // The book and chapter lookups accept a longer reference and ignore its finer part, so "Jude 3"
  // still yields the key of Jude.
  EXPECT_EQ(BibleInfo.api_book_as_key("Jude 3"), 64u);
  EXPECT_EQ(BibleInfo.api_chapter_as_key("John 3:16"), BibleInfo.chapter(3, 42));
  EXPECT_EQ(BibleInfo.api_first_verse_in_book("Exod"), verse_key(1, 1, 1));
  EXPECT_EQ(BibleInfo.api_last_verse_in_book("nothing"), INVALID_KEY);
  EXPECT_TRUE(BibleInfo.api_is_whole_book("Ruth"));
  EXPECT_TRUE(BibleInfo.api_is_whole_chapter("Ruth 2"));
  EXPECT_TRUE(BibleInfo.api_is_whole_verse("Ruth 2:3"));
  EXPECT_TRUE(BibleInfo.api_is_verse_range("Ruth 2:3-4"));
  // Both verses exist, but the end comes before the start, so the range is invalid.
  EXPECT_FALSE(BibleInfo.api_is_valid_verse_range("Ruth 2:4-3"));
  EXPECT_EQ(BibleInfo.api_number_of_verses_in_range("Gen 1:1-5"), 5u);
  // This call takes a book key followed by a chapter number, not a chapter key.
  EXPECT_EQ(BibleInfo.api_number_of_verses_in_chapter(42, 3), 36u);
  EXPECT_EQ(BibleInfo.api_number_of_chapters_in_book(18), 150u);
  EXPECT_EQ(BibleInfo.api_verse_key_from_string("John 3:16"), verse_key(42, 3, 16));
  EXPECT_EQ(BibleInfo.api_first_new_testament(), 39u);
  EXPECT_EQ(BibleInfo.api_number_of_books(), 66u);
  // The one engine object ignores release requests.
  BibleInfo.api_destroy();
  BibleInfo.api_detach();
  EXPECT_TRUE(BibleInfo.is_initialized());
}

// Settings that count the reads of each book's names.
class Tcounting_bible_settings : public Tmemory_bible_settings {
 public:
  std::string book_names(uint32_t book) override {
    // The check keeps a book key outside the 66 counters from writing past the vector; such a call
    // still goes on to the base class.
    if (book < reads.size()) ++reads[book];
    return Tmemory_bible_settings::book_names(book);
  }
  uint32_t books_read() const {
    uint32_t n = 0;
    // Counts books read at least once, not the total number of reads. Repeated reads of one book
    // show up only in its own counter.
    for (uint32_t r : reads) n += r != 0;
    return n;
  }
  std::vector<uint32_t> reads = std::vector<uint32_t>(66);
};

// A local object with its own settings, so that changing names leaves the engine's alone.
class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::ensure_canon();
    // Writing the names straight into the settings does not pass through book_names, so the
    // counters are still zero when a test starts.
    for (uint32_t b = 0; b < 66; ++b) settings.books[b] = fixture::settings().books[b];
    std::vector<uint32_t> books;
    for (uint32_t b = 0; b < 66; ++b) books.push_back(fixture::CHAPTERS[b]);
    std::vector<uint32_t> verses_per_chapter;
    std::vector<uint32_t> verses_per_book;
    // One pass builds two tables that have to agree: the verse counts of all chapters in canon
    // order, and their sum for each book. initialize refuses tables whose totals differ.
    for (const auto& counts : fixture::verse_counts()) {
      uint32_t total = 0;
      for (uint32_t v : counts) {
        verses_per_chapter.push_back(v);
        total += v;
      }
      verses_per_book.push_back(total);
    }
    info.initialize(uint32_t(verses_per_chapter.size()), fixture::ranges_of(books),
                    fixture::ranges_of(verses_per_book),
                    fixture::ranges_of(verses_per_chapter), &settings);
  }
  // Declared before info and so destroyed after it, because info reads names through the pointer
  // to these settings long after initialize.
  Tcounting_bible_settings settings;
  Tbible_info info;
};

// A book's names are read once, when first shown; reading a text as a book needs them all.
TEST_F(NamesTest, BookNamesAreReadWhenFirstUsed) {
  // initialize has already run in SetUp, so a count of zero shows that it loads no names.
  EXPECT_EQ(settings.books_read(), 0u);
  EXPECT_EQ(info.verse_as_string(STYLE_DEFAULT, fixture::verse_key(42, 3, 16)), "John 3:16");
  EXPECT_EQ(info.book_as_string(0, 42), "John");
  // Two texts in different styles needed one read, since a read brings in all of the book's names.
  EXPECT_EQ(settings.books_read(), 1u);
  EXPECT_EQ(settings.reads[42], 1u);
  // A name changed in the settings before its book is first shown is the one shown.
  settings.books[65] = "|Apocalypse|Apoc|Ap";
  EXPECT_EQ(info.book_as_string(0, 65), "Apocalypse");
  EXPECT_EQ(info.book("Gn"), 0u);
  EXPECT_EQ(info.book("apoc"), 65u);
  // The search by name loaded the remaining 64 books. Books 42 and 65 were already loaded and were
  // not read again.
  EXPECT_EQ(settings.books_read(), 66u);
  for (uint32_t b = 0; b < 66; ++b) EXPECT_EQ(settings.reads[b], 1u) << b;
}

TEST_F(NamesTest, AppendWritesEveryBookBack) {
  std::string names;
  // The list starts with its separator and has one name per book in canon order, so "N5" belongs
  // to book 5 (Joshua).
  for (uint32_t b = 0; b < 66; ++b) names += std::string("|N") + std::to_string(b);
  info.api_bible_book_name_append(names.c_str());
  EXPECT_EQ(info.book_name_count(), 4u);
  // Each book had three names, so the appended one becomes style 3.
  EXPECT_EQ(info.book_as_string(3, 5), "N5");
  EXPECT_EQ(info.book("n65"), 65u);
  const std::string sep(1, char(0xB7));
  // The new names reach the settings too. What is written back uses the byte 0xB7 as separator in
  // place of the "|" that was read, and the category list is rewritten the same way.
  EXPECT_EQ(settings.books[5], sep + "Joshua" + sep + "Josh" + sep + "Jos" + sep + "N5");
  EXPECT_EQ(settings.categories, sep + "Full" + sep + "General" + sep + "Scholarly");
}

TEST_F(NamesTest, AppendedNamesMayRepeatAndEmptyNamesAreRefused) {
  // Book 0 gets a second "Gen" in another case; book 1 an empty name, which its table refuses;
  // the other books find no name j in the given table and get nothing.
  info.api_bible_book_name_append("|GEN|");
  // The count of name styles rises to 4 although only book 0 got a fourth name, so a style below
  // the count may still be empty for a given book.
  EXPECT_EQ(info.book_name_count(), 4u);
  EXPECT_EQ(info.book_as_string(3, 0), "GEN");
  EXPECT_EQ(info.book_as_string(1, 0), "Gen");
  EXPECT_EQ(info.book("gen"), 0u);
  EXPECT_EQ(info.book_as_string(3, 1), "");  // past the book's names
  const std::string sep(1, char(0xB7));
  EXPECT_EQ(settings.books[0], sep + "Genesis" + sep + "Gen" + sep + "Gn" + sep + "GEN");
  // Exodus keeps its three names but is written back all the same, as the changed separator shows.
  EXPECT_EQ(settings.books[1], sep + "Exodus" + sep + "Exod" + sep + "Ex");
}

TEST_F(NamesTest, ClearingTablesWritesNothing) {
  info.api_clear_book_name_tables();
  info.api_clear_category_name_table();
  EXPECT_EQ(info.api_bible_book_name_count(), 0u);
  EXPECT_EQ(info.book("Genesis"), INVALID_KEY);
  // Clearing affects only the tables in memory. The stored texts still have their "|" separators,
  // so nothing was rewritten.
  EXPECT_EQ(settings.books[0], fixture::settings().books[0]);
  EXPECT_EQ(settings.categories, "|Full|General|Scholarly");
}

TEST_F(NamesTest, CategoriesAndDefaultStyleAreStored) {
  // The given list replaces the old categories instead of adding to them, and is stored at once
  // with the 0xB7 separator.
  info.api_set_categories("|A|B");
  const std::string sep(1, char(0xB7));
  EXPECT_EQ(settings.categories, sep + "A" + sep + "B");
  EXPECT_EQ(info.category_name(1), "B");
  info.api_set_default_bible_abbreviation_style(2);
  EXPECT_EQ(info.api_default_bible_abbreviation_style(), 2u);
  EXPECT_EQ(settings.read_integer(true, 0, "Bible Abbreviation Style"), 2u);
  // The new default applies to the next text without another initialize: style 2 turns "Gen" into
  // "Gn".
  EXPECT_EQ(info.book_as_string(STYLE_DEFAULT, 0), "Gn");
}

TEST(CanonCheck, DamagedTablesAreRefused) {
  struct Case {
    const char* what;
    uint32_t chapter_count;
    std::vector<uint32_t> books, verses_per_book, chapters;
  };
  std::vector<uint32_t> one(66, 1);
  std::vector<uint32_t> two(66, 2);
  std::vector<uint32_t> zero_first = one;
  zero_first[0] = 0;
  std::vector<uint32_t> huge(66, 1000);
  // The first case is consistent: 66 books of one chapter with two verses each. The others each
  // break one rule. With a chapterless first book the count of 65 still matches the sum, so the
  // empty book itself is what gets refused. In the disagreeing case the books add up to 66 verses
  // and the chapters to 132. The last case has 66 times 1000 = 66000 verses, more than 16 bits can
  // number.
  const Case cases[] = {
      {"fine", 66, one, two, two},
      {"book without chapters", 65, zero_first, two, std::vector<uint32_t>(65, 2)},
      {"chapter count disagrees", 67, one, two, two},
      {"too few books", 65, std::vector<uint32_t>(65, 1), std::vector<uint32_t>(65, 2),
       std::vector<uint32_t>(65, 2)},
      {"verses of books disagree", 66, one, one, two},
      {"verse keys beyond 16 bits", 66, one, huge, huge},
  };
  for (const Case& c : cases) {
    Tbible_info info;
    const bool fine = std::string(c.what) == "fine";
    // Without this the error type left by an earlier case could satisfy the check in the catch
    // block.
    Tdll_exception::clear();
    try {
      info.initialize(c.chapter_count, fixture::ranges_of(c.books),
                      fixture::ranges_of(c.verses_per_book),
                      fixture::ranges_of(c.chapters), nullptr);
      EXPECT_TRUE(fine) << c.what;
    } catch (const Xinvalid_data&) {
      EXPECT_FALSE(fine) << c.what;
      EXPECT_EQ(Tdll_exception::error_type(), 2);
    }
    // A refused initialize leaves the object uninitialized, not half filled.
    EXPECT_EQ(info.is_initialized(), fine) << c.what;
  }
}

TEST(CanonCheck, MissingOrUnsetTablesAreRefused) {
  // A table that is missing, never filled (not valid) or of another number of ranges is
  // refused like a damaged one; the tables given are released either way (the leak check of the
  // sanitizer build sees to that).
  std::vector<uint32_t> one(66, 1);
  std::vector<uint32_t> two(66, 2);
  struct Case {
    const char* what;
    int which;  // the table replaced: 0 chapters of books, 1 verses of books, 2 verses of chapters
    // A function rather than a finished table, so that each replacement is created only when its
    // case runs and is handed over straight away.
    Trangetbl_base* (*make)();
  };
  // A table has one range more than the counts it is built from, so 66 books need 67 ranges, and
  // 67 counts give the 68 that are refused.
  const Case cases[] = {
      {"missing chapters of books", 0, [] { return static_cast<Trangetbl_base*>(nullptr); }},
      {"missing verses of chapters", 2, [] { return static_cast<Trangetbl_base*>(nullptr); }},
      {"verses of books never filled", 1, [] { return _create_rangetbl(67, nullptr); }},
      {"chapters of books with 68 ranges",
       0, [] { return fixture::ranges_of(std::vector<uint32_t>(67, 1)); }},
  };
  for (const Case& c : cases) {
    Trangetbl_base* tables[3] = {fixture::ranges_of(one), fixture::ranges_of(two),
                                 fixture::ranges_of(two)};
    // The table being replaced is never handed to initialize, so it has to be destroyed here.
    tables[c.which]->DestroySelf();
    tables[c.which] = c.make();
    Tbible_info info;
    EXPECT_THROW(info.initialize(66, tables[0], tables[1], tables[2], nullptr), Xinvalid_data)
        << c.what;
    EXPECT_FALSE(info.is_initialized()) << c.what;
  }
}

TEST_F(CanonTest, EveryChapterBoundaryMapsBack) {
  // The range tables' lookups at both ends of every chapter and book of the canon.
  uint32_t chapter = 0;
  for (uint32_t b = 0; b < 66; ++b) {
    for (uint32_t n = 1; n <= fixture::CHAPTERS[b]; ++n, ++chapter) {
      ASSERT_EQ(BibleInfo.chapter(n, b), chapter);
      ASSERT_EQ(BibleInfo.book_of_chapter(chapter), b);
      ASSERT_EQ(BibleInfo.chapter_number(chapter), n);
      // Both ends are tried because an off-by-one in the range search would show there first, by
      // putting a verse into the neighbouring chapter.
      for (uint32_t v : {BibleInfo.first_verse_of_chapter(chapter),
                         BibleInfo.last_verse_of_chapter(chapter)}) {
        ASSERT_EQ(BibleInfo.chapter_of_verse(v), chapter) << b << " " << n;
        ASSERT_EQ(BibleInfo.book_of_verse(v), b) << b << " " << n;
      }
    }
    // A book has to begin and end exactly where its first and last chapters do, which ties the
    // table of verses per book to that of verses per chapter.
    EXPECT_EQ(BibleInfo.first_verse_of_chapter(BibleInfo.first_chapter(b)),
              BibleInfo.first_verse_of_book(b));
    EXPECT_EQ(BibleInfo.last_verse_of_chapter(BibleInfo.last_chapter(b)),
              BibleInfo.last_verse_of_book(b));
  }
  EXPECT_EQ(chapter, BibleInfo.NUMBER_OF_CHAPTERS);
  EXPECT_EQ(BibleInfo.last_verse_of_book(65), BibleInfo.LAST_VERSE);
  EXPECT_EQ(BibleInfo.book_of_verse(BibleInfo.LAST_VERSE + 1), INVALID_KEY);
  EXPECT_EQ(BibleInfo.chapter_of_verse(BibleInfo.LAST_VERSE + 1), INVALID_KEY);
  EXPECT_EQ(BibleInfo.book_of_chapter(BibleInfo.NUMBER_OF_CHAPTERS), INVALID_KEY);
}

TEST(CanonCheck, TablesOfTheManagerAreTakenAsOwnCopies) {
  // The manager's tables read their values in place in its file; what the canon keeps must not
  // depend on that file staying mapped.
  uint32_t values[2] = {3, 7};
  Trangetbl_base* taken = take_range_table(_create_rangetbl(3, values), 3);
  ASSERT_NE(taken, nullptr);
  // Overwriting the source shows whether the taken table still reads from it; the checks below
  // expect the old bounds.
  values[0] = values[1] = 0xDEAD;
  EXPECT_EQ(taken->count(), 3u);
  EXPECT_EQ(taken->first(1), 3u);
  EXPECT_EQ(taken->last(1), 6u);
  EXPECT_EQ(taken->range_guess(5), 1u);
  taken->DestroySelf();

  struct Case {
    const char* what;
    Trangetbl_base* table;
  };
  // All of these are asked for with 4 ranges. The second has 3, and the third has the right number
  // but no values.
  const Case refused[] = {
      {"missing", nullptr},
      {"another number of ranges", _create_rangetbl(3, values)},
      {"never filled", _create_rangetbl(4, nullptr)},
  };
  for (const Case& c : refused) EXPECT_EQ(take_range_table(c.table, 4), nullptr) << c.what;
}

TEST(CanonCheck, UseBeforeInitializeRaises) {
  Tbible_info info;
  // Empties the stored error first, so the message checked below must come from this call.
  Tdll_exception::clear();
  EXPECT_THROW(info.book("Gen"), Xlarkmoor);
  EXPECT_STREQ(Tdll_exception::error_message(), "\nbibleinfo not initialized");
  EXPECT_THROW(info.api_number_of_books(), Xlarkmoor);
}

}  // namespace

#include "engine_refs/text.h"

namespace {

TEST(NumberText, ReadsLikeTheIntegerValue) {
  struct Case {
    const char* text;
    uint32_t value;
  };
  // Commas count only as separators of groups of three, so "1,234,567" is read but "1,23" and
  // "1234,567" are not. Unreadable or too large text gives 0xFFFFFFFF, which is also the result
  // for "-1" and for 4294967295, so that value alone does not prove an error. Negative numbers
  // wrap, as "-2" shows.
  const Case cases[] = {
      {"16", 16},           {"  1,234,567  ", 1234567}, {"12a", 0xFFFFFFFF},
      {"", 0xFFFFFFFF},     {"1,23", 0xFFFFFFFF},       {"1234,567", 0xFFFFFFFF},
      {"+5", 5},            {"-1", 0xFFFFFFFF},         {"-2", 0xFFFFFFFE},
      {"4294967295", 0xFFFFFFFF}, {"4294967296", 0xFFFFFFFF}, {"99999999999999999999", 0xFFFFFFFF},
      {"+", 0xFFFFFFFF},    {"a1", 0xFFFFFFFF},         {"0", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(refs_text::ib_value(c.text), c.value) << c.text;
}

}  // namespace
