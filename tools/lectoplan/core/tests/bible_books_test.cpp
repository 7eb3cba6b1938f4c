/*
 * Checks the Bible book tables, the exact matching of book names, the tree of categories and the
 * expansion of chosen entries into books. The first test adds up every chapter and verse and then
 * probes single rows. The later ones use small tables of cases, each with a label that names the
 * failing row. Book numbers and tree item numbers start at 1, and 0 is the answer for an unknown
 * book.
 */
#include <gtest/gtest.h>

#include "lectoplan/bible_books.h"

using namespace lectoplan;

// The generator's own King James tables, row by row where they are telling.
TEST(BibleBooks, KingJamesTables) {
  // The running chapter sum doubles as the expected value of Chapters_Before: it is compared
  // before the book's own chapters are added, so book 1 must give 0 and book 2 must give the 50 of
  // Genesis.
  int32_t verses = 0, chapters = 0;
  for (int32_t b = 1; b <= kBook_Count; ++b) {
    EXPECT_EQ(Chapters_Before(b), chapters) << b;
    chapters += Chapters_In(b);
    for (int32_t c = 1; c <= Chapters_In(b); ++c) verses += Verses_In(b, c);
  }
  EXPECT_EQ(chapters, kChapter_Count);
  // The grand total catches a wrong verse count in a row that the cases below do not list, unless
  // two errors cancel out.
  EXPECT_EQ(verses, 31102);

  // Chapter 0 switches a row from Verses_In to Chapters_In. Malachi has 4 chapters, so asking for
  // its chapter 5 must give 0 verses, as must chapter -1 of Genesis.
  struct Case {
    const char* book;
    int32_t chapter;  // 0: the number of chapters
    int32_t count;
  } cases[] = {
      {"Genesis", 0, 50},  {"Genesis", 1, 31},  {"Genesis", 4, 26},   {"Genesis", 50, 26},
      {"Psalms", 0, 150},  {"Psalms", 117, 2},  {"Psalms", 119, 176}, {"Obadiah", 1, 21},
      {"Philemon", 1, 25}, {"2 John", 1, 13},   {"3 John", 1, 14},    {"Jude", 1, 25},
      {"Malachi", 4, 6},   {"Revelation", 0, 22}, {"Revelation", 22, 21},
      // Outside the tables: nothing.
      {"Malachi", 5, 0},   {"Genesis", -1, 0},
  };
  for (const Case& c : cases) {
    const int32_t book = Book_Number(c.book);
    // Stops the test at a misspelt name, since going on with book 0 would only produce misleading
    // counts.
    ASSERT_NE(book, 0) << c.book;
    EXPECT_EQ(c.chapter == 0 ? Chapters_In(book) : Verses_In(book, c.chapter), c.count)
        << c.book << " " << c.chapter;
  }
  // Obadiah, Philemon, 2 John, 3 John and Jude.
  for (int32_t one_chapter : {31, 57, 63, 64, 65}) EXPECT_EQ(Chapters_In(one_chapter), 1);
}

// Case, a trailing blank and Roman numerals each break the match, and a category such as "Old
// Testament" is not a book. In the other direction, numbers just outside 1 to 66 give an empty
// name.
TEST(BibleBooks, NamesAreExact) {
  struct Case {
    const char* name;
    int32_t number;
  } cases[] = {{"Genesis", 1},  {"Joshua", 6},         {"1 Samuel", 9},   {"Song of Solomon", 22},
               {"Malachi", 39}, {"Matthew", 40},       {"Revelation", 66}, {"genesis", 0},
               {"Genesis ", 0}, {"I Samuel", 0},       {"", 0},            {"Old Testament", 0}};
  for (const Case& c : cases) EXPECT_EQ(Book_Number(c.name), c.number) << c.name;
  EXPECT_EQ(Book_Name(22), "Song of Solomon");
  EXPECT_EQ(Book_Name(0), "");
  EXPECT_EQ(Book_Name(67), "");
}

TEST(BibleBooks, TreeAndTestaments) {
  // Item numbers count from 1 but the vector from 0, hence the - 1.
  EXPECT_EQ(Book_Tree()[kOld_Testament_Item - 1].text, "Old Testament");
  // 66 books plus 15 categories.
  EXPECT_EQ(Book_Tree().size(), 66u + 15u);
  // A node counts as being under itself, so "Old Testament" is true, while its parent "The Bible"
  // is false. A name not in the tree, such as "Hezekiah", is false too.
  struct Case {
    const char* name;
    bool under_old_testament;
  } cases[] = {{"Genesis", true},  {"Malachi", true},    {"Pentateuch", true}, {"Minor", true},
               {"Old Testament", true}, {"Matthew", false}, {"Acts", false},   {"Epistles", false},
               {"The Bible", false}, {"Hezekiah", false}};
  for (const Case& c : cases)
    EXPECT_EQ(Is_Under_Node(c.name, kOld_Testament_Item), c.under_old_testament) << c.name;
  EXPECT_TRUE(Is_Under_Node("Jude", Find_Tree_Item("General Epistles")));
  EXPECT_FALSE(Is_Under_Node("Hebrews", Find_Tree_Item("General Epistles")));
}

// Categories become their books in tree order, books stay, duplicates stay, unknown names go.
TEST(BibleBooks, ExpandBooks) {
  // John followed by Gospels lists John twice, because the category adds its books without looking
  // at what is already there. In the row with "Hezekiah" the unknown name vanishes and its
  // neighbours still expand.
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::string> books;
  } cases[] = {
      {{"Pentateuch"}, {"Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy"}},
      {{"John", "Gospels"}, {"John", "Matthew", "Mark", "Luke", "John"}},
      {{"The Prophets"}, {"Isaiah", "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel",
                          "Amos", "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah",
                          "Haggai", "Zechariah", "Malachi"}},
      {{"History", "Prophecy", "Hezekiah"}, {"Acts", "Revelation"}},
      {{"Historical Books"}, {"Joshua", "Judges", "Ruth", "1 Samuel", "2 Samuel", "1 Kings",
                              "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra", "Nehemiah", "Esther"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand_Books(c.entries), c.books) << c.entries[0];
  const std::vector<std::string> bible = Expand_Books({"The Bible"});
  // The size must hold before the loop indexes up to element 65.
  ASSERT_EQ(bible.size(), 66u);
  for (int32_t b = 1; b <= kBook_Count; ++b) EXPECT_EQ(bible[b - 1], Book_Name(b));
  // 14 rather than 13 because Hebrews is counted here, in line with its not being under General
  // Epistles above.
  EXPECT_EQ(Expand_Books({"Pauline Epistles"}).size(), 14u);
}
