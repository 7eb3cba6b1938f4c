#pragma once
// The program's bookmark list and the look-up of a bookmark by name.
//
// The list is one packed text (the form of the display library's delimited strings): its first
// character is the delimiter 0xFF and every entry follows one delimiter. An entry is itself a
// packed text with the delimiter 0xFE, whose fields are name, work name, kind, key, position and
// offset. The list starts empty (the delimiter alone); the preferences read and write it whole
// as the string value "Bookmarks" of the application options.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app_core {

class TOption_Store;

inline constexpr char BOOKMARK_LIST_DELIMITER = '\xFF';
inline constexpr char BOOKMARK_ENTRY_DELIMITER = '\xFE';
inline constexpr const char* BOOKMARKS_VALUE = "Bookmarks";

// The packed list text.
std::string& Bookmark_List();

// The index of the first entry whose name (its first field) equals the name, both in upper
// case; -1 when none. As in every packed text, an entry's first character is its delimiter.
int32_t Find_Bookmark(std::string_view name);

// One bookmark's fields.
struct TBookmark {
  std::string Name;
  std::string Work_Name;
  int32_t Kind = 0;
  int32_t Key = 0;
  int32_t Position = 0;
  int32_t Offset = 0;
};

// The packed entry of a bookmark: 0xFE before each of the six fields, numbers in decimal.
std::string Bookmark_Entry(const TBookmark& bookmark);
// The fields of a packed entry; false when it has fewer than four fields or a number field that
// is not a decimal integer (missing position and offset read as 0).
bool Parse_Bookmark(std::string_view entry, TBookmark& bookmark);
// The entries of the list in order, empty ones included (callers skip them when showing).
std::vector<std::string> Bookmark_Entries();
// The entry at index; an empty text past the end.
std::string Bookmark_Entry_At(int32_t index);
// Appends an entry; false (nothing stored) when it holds the list's delimiter.
bool Add_Bookmark_Entry(std::string_view entry);
// Replaces the entry at index in place; false for an index outside the list or an entry holding
// the list's delimiter.
bool Set_Bookmark_Entry(int32_t index, std::string_view entry);
// Removes the entry at index; an index outside the list changes nothing.
void Delete_Bookmark_Entry(int32_t index);
// Whether a name can be stored: not blank once trimmed, and no control character and neither
// delimiter in it.
bool Valid_Bookmark_Name(std::string_view name);
// The name with leading and trailing blanks removed.
std::string Trim_Bookmark_Name(std::string_view name);
// Whether the list holds any entry (its text is longer than the delimiter).
bool Has_Bookmarks();

// Reads the stored list (the empty list when absent, empty or not starting with its delimiter);
// each entry whose fields do not parse is logged under Errors.
void Load_Bookmarks(TOption_Store& store);
void Load_Bookmarks();
// Writes the whole list back as the text value "Bookmarks" (the store commits each write), then
// tells every observer, in the order they were added.
void Save_Bookmarks(TOption_Store& store);
void Save_Bookmarks();
// Observers of Save_Bookmarks (the bookmark menu, the navigation panel's list). The number
// given back removes it again.
int32_t Add_Bookmarks_Observer(std::function<void()> observer);
void Remove_Bookmarks_Observer(int32_t number);

}  // namespace app_core
