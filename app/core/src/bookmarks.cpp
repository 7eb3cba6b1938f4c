#include "app_core/bookmarks.h"

#include "foundation/text_filter.h"

namespace app_core {

std::string& Bookmark_List() {
  static std::string list(1, BOOKMARK_LIST_DELIMITER);
  return list;
}

namespace {

// The first field of a packed entry: the text between its first character (its delimiter) and
// the next one.
std::string_view entry_name(std::string_view entry) {
  if (entry.empty()) return entry;
  const char delimiter = entry.front();
  entry.remove_prefix(1);
  return entry.substr(0, entry.find(delimiter));
}

}  // namespace

int32_t Find_Bookmark(std::string_view name) {
  const std::string& list = Bookmark_List();
  const std::string wanted = foundation::Upper_Text(name);
  // Items of the list: each follows one delimiter (the list's first character).
  if (list.size() < 2) return -1;
  const char delimiter = list.front();
  int32_t index = 0;
  size_t start = 1;
  while (start <= list.size()) {
    size_t end = list.find(delimiter, start);
    if (end == std::string::npos) end = list.size();
    const std::string_view entry(list.data() + start, end - start);
    if (foundation::Upper_Text(entry_name(entry)) == wanted) return index;
    ++index;
    start = end + 1;
  }
  return -1;
}

}  // namespace app_core
