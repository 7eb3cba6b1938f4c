/*
 * Answers questions about the books of the Bible from constant tables: names, chapter and verse
 * counts, and a tree of categories with their books. Books and tree items are numbered from 1, and
 * 0 or an empty name means no match. The tree is laid out once, in preorder, on first use; lookup
 * of an item by name, the climb to a parent and the expansion of a category all work on that one
 * list.
 */
#include "lectoplan/bible_books.h"

#include <array>

namespace lectoplan {
namespace {

#include "kjv_counts.inc"

constexpr std::array<std::string_view, kBook_Count> kBook_Names = {
    "Genesis",       "Exodus",          "Leviticus",       "Numbers",         "Deuteronomy",
    "Joshua",        "Judges",          "Ruth",            "1 Samuel",        "2 Samuel",
    "1 Kings",       "2 Kings",         "1 Chronicles",    "2 Chronicles",    "Ezra",
    "Nehemiah",      "Esther",          "Job",             "Psalms",          "Proverbs",
    "Ecclesiastes",  "Song of Solomon", "Isaiah",          "Jeremiah",        "Lamentations",
    "Ezekiel",       "Daniel",          "Hosea",           "Joel",            "Amos",
    "Obadiah",       "Jonah",           "Micah",           "Nahum",           "Habakkuk",
    "Zephaniah",     "Haggai",          "Zechariah",       "Malachi",         "Matthew",
    "Mark",          "Luke",            "John",            "Acts",            "Romans",
    "1 Corinthians", "2 Corinthians",   "Galatians",       "Ephesians",       "Philippians",
    "Colossians",    "1 Thessalonians", "2 Thessalonians", "1 Timothy",       "2 Timothy",
    "Titus",         "Philemon",        "Hebrews",         "James",           "1 Peter",
    "2 Peter",       "1 John",          "2 John",          "3 John",          "Jude",
    "Revelation"};

static_assert(sizeof kKjvBookChapters == kBook_Count);
static_assert(sizeof kKjvChapterVerses == kChapter_Count);

// The categories of the tree with their depth and the range of books directly under them
// (first and last book number; 0 for a category whose children are categories).
struct Category {
  std::string_view text;
  int32_t depth;
  int32_t first_book, last_book;
};
// Row order fixes the item numbers: The Bible is 1, Old Testament 2, Pentateuch 3, Genesis 4. A
// row put in ahead shifts the later items, so fixed numbers such as kOld_Testament_Item must
// follow.
constexpr Category kCategories[] = {
    {"The Bible", 0, 0, 0},
    {"Old Testament", 1, 0, 0},
    {"Pentateuch", 2, 1, 5},
    {"Historical Books", 2, 6, 17},
    {"Poetical Books", 2, 18, 22},
    {"The Prophets", 2, 0, 0},
    {"Major", 3, 23, 27},
    {"Minor", 3, 28, 39},
    {"New Testament", 1, 0, 0},
    {"Gospels", 2, 40, 43},
    {"History", 2, 44, 44},
    {"Epistles", 2, 0, 0},
    {"Pauline Epistles", 3, 45, 58},
    {"General Epistles", 3, 59, 65},
    {"Prophecy", 2, 66, 66},
};

std::vector<TBook_Tree_Item> make_tree() {
  std::vector<TBook_Tree_Item> items;
  std::vector<int32_t> open;  // item numbers of the categories on the path, by depth
  auto add = [&](std::string_view text, int32_t depth) {
    // Cuts the path back to the new item's ancestors. Depth may grow by only one per item; a
    // larger step would fill the path with zeros, which number no item.
    open.resize(static_cast<size_t>(depth));
    const int32_t number = static_cast<int32_t>(items.size()) + 1;
    items.push_back({text, open.empty() ? 0 : open.back(), number});
    // Deuteronomy, item 8, thus leaves Pentateuch with last = 8, while a book's last stays its own
    // number.
    for (int32_t ancestor : open) items[static_cast<size_t>(ancestor) - 1].last = number;
    open.push_back(number);
  };
  for (const Category& c : kCategories) {
    add(c.text, c.depth);
    // Without the test for 0 a category of categories would read ahead of the name table.
    for (int32_t b = c.first_book; b != 0 && b <= c.last_book; ++b) {
      add(kBook_Names[static_cast<size_t>(b) - 1], c.depth + 1);
    }
  }
  return items;
}

}  // namespace

std::string_view Book_Name(int32_t book) {
  return book >= 1 && book <= kBook_Count ? kBook_Names[static_cast<size_t>(book) - 1]
                                          : std::string_view();
}

int32_t Book_Number(std::string_view name) {
  for (size_t i = 0; i < kBook_Names.size(); ++i)
    if (kBook_Names[i] == name) return static_cast<int32_t>(i) + 1;
  return 0;
}

int32_t Chapters_In(int32_t book) {
  return book >= 1 && book <= kBook_Count ? kKjvBookChapters[book - 1] : 0;
}

int32_t Chapters_Before(int32_t book) {
  int32_t chapters = 0;
  for (int32_t b = 1; b < book && b <= kBook_Count; ++b) chapters += kKjvBookChapters[b - 1];
  return chapters;
}

int32_t Verses_In(int32_t book, int32_t chapter) {
  // An unknown book has 0 chapters, so this test rejects it too.
  if (chapter < 1 || chapter > Chapters_In(book)) return 0;
  // The verse counts of all books lie in one row: with 50 chapters in Genesis, Exodus 3 is at
  // index 50 + 3 - 1 = 52.
  return kKjvChapterVerses[Chapters_Before(book) + chapter - 1];
}

const std::vector<TBook_Tree_Item>& Book_Tree() {
  static const std::vector<TBook_Tree_Item> tree = make_tree();
  return tree;
}

int32_t Find_Tree_Item(std::string_view text) {
  const std::vector<TBook_Tree_Item>& tree = Book_Tree();
  for (size_t i = 0; i < tree.size(); ++i)
    if (tree[i].text == text) return static_cast<int32_t>(i) + 1;
  return 0;
}

// Climbs from the named item to the root comparing texts, so an item counts as under itself; an
// unknown name or item number gives false.
bool Is_Under_Node(std::string_view name, int32_t item) {
  const std::vector<TBook_Tree_Item>& tree = Book_Tree();
  if (item < 1 || item > static_cast<int32_t>(tree.size())) return false;
  const std::string_view wanted = tree[static_cast<size_t>(item) - 1].text;
  for (int32_t at = Find_Tree_Item(name); at != 0; at = tree[static_cast<size_t>(at) - 1].parent)
    if (tree[static_cast<size_t>(at) - 1].text == wanted) return true;
  return false;
}

bool Is_Book_Or_Category(std::string_view name) {
  return Book_Number(name) != 0 || Find_Tree_Item(name) != 0;
}

// Keeps the order of the entries and drops unknown ones, but not repeats: "Ruth" with "Historical
// Books" gives Ruth twice.
std::vector<std::string> Expand_Books(const std::vector<std::string>& entries) {
  const std::vector<TBook_Tree_Item>& tree = Book_Tree();
  std::vector<std::string> books;
  for (const std::string& entry : entries) {
    if (Book_Number(entry) != 0) {
      books.push_back(entry);
      continue;
    }
    const int32_t item = Find_Tree_Item(entry);
    if (item == 0) continue;
    for (int32_t at = item; at <= tree[static_cast<size_t>(item) - 1].last; ++at) {
      const TBook_Tree_Item& leaf = tree[static_cast<size_t>(at) - 1];
      // Only a book ends at its own number; categories inside the range are passed over and their
      // books follow.
      if (leaf.last == at) books.emplace_back(leaf.text);
    }
  }
  return books;
}

}  // namespace lectoplan
