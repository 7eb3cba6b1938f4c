#pragma once
// The program's bookmark list and the look-up of a bookmark by name.
//
// The list is one packed text (the form of the display library's delimited strings): its first
// character is the delimiter 0xFF and every entry follows one delimiter. An entry is itself a
// packed text with the delimiter 0xFE, whose fields are name, work name, kind, key, position and
// offset. The list starts empty (the delimiter alone); the preferences read and write it whole
// as the string value "Bookmarks".
#include <cstdint>
#include <string>
#include <string_view>

namespace app_core {

inline constexpr char BOOKMARK_LIST_DELIMITER = '\xFF';
inline constexpr char BOOKMARK_ENTRY_DELIMITER = '\xFE';

// The packed list text.
std::string& Bookmark_List();

// The index of the first entry whose name (its first field) equals the name, both in upper
// case; -1 when none. As in every packed text, an entry's first character is its delimiter.
int32_t Find_Bookmark(std::string_view name);

}  // namespace app_core
