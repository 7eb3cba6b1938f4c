#pragma once
// The Bible as the reading-plan generator counts it: the 66 books of the Protestant canon by
// their English names, the King James Version's chapters and verses (31,102 verses in 1,189
// chapters, made at build time from data/canon/kjv_versification.txt; this program's own
// tables, apart from notemill's), and the fixed book tree of the "Book" page whose categories a
// user may choose in place of books.
//
// Book tree, items numbered from 1 in display order (item 2 is "Old Testament"):
//   The Bible
//     Old Testament
//       Pentateuch (Genesis to Deuteronomy), Historical Books (Joshua to Esther),
//       Poetical Books (Job to Song of Solomon),
//       The Prophets: Major (Isaiah to Daniel), Minor (Hosea to Malachi)
//     New Testament
//       Gospels (Matthew to John), History (Acts),
//       Epistles: Pauline Epistles (Romans to Hebrews), General Epistles (James to Jude),
//       Prophecy (Revelation)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lectoplan {

constexpr int32_t kBook_Count = 66;
constexpr int32_t kChapter_Count = 1189;
// The tree item of "Old Testament".
constexpr int32_t kOld_Testament_Item = 2;

// The name of book 1 to 66; empty for another number.
std::string_view Book_Name(int32_t book);
// The number of a book name (exact, case-sensitive comparison); 0 for a text that names none.
int32_t Book_Number(std::string_view name);
// Chapters of a book; 0 for a number that is no book.
int32_t Chapters_In(int32_t book);
// Verses of a chapter; 0 for a chapter or book that does not exist.
int32_t Verses_In(int32_t book, int32_t chapter);
// The chapters of books 1 to book - 1.
int32_t Chapters_Before(int32_t book);

struct TBook_Tree_Item {
  std::string_view text;
  int32_t parent;  // item number of the parent; 0 for the root
  int32_t last;    // item number of the item's last descendant (itself for a book)
};
// The items in display order; item n is element n - 1.
const std::vector<TBook_Tree_Item>& Book_Tree();
// The number of the first item whose text is the name; 0 when none.
int32_t Find_Tree_Item(std::string_view text);
// True when the item whose text is the name, or one of its ancestors, has the text of the given
// item. False when no item has the name.
bool Is_Under_Node(std::string_view name, int32_t item);
// True for a name that is a book or an item of the tree (what a list of books to read may hold).
bool Is_Book_Or_Category(std::string_view name);

// A list of books to read made into a list of books: a category stands for all books under it in
// tree order; a book stays; duplicates stay; a name that is neither is left out.
std::vector<std::string> Expand_Books(const std::vector<std::string>& entries);

}  // namespace lectoplan
