/*
 * Keeps the bookmarks as one packed string and edits them by index. The list is a delimiter
 * followed by entries that the same delimiter separates, and an entry packs its fields in the same
 * way with a delimiter of its own, so one splitter serves both levels. An edit changes the list in
 * memory; it reaches the option store with Save_Bookmarks, which then runs the observers. Deleting
 * an entry moves the later ones down by one, so an index found earlier must be looked up again.
 */
#include "app_core/bookmarks.h"

#include <charconv>
#include <map>

#include "app_core/application_errors.h"
#include "app_core/option_store.h"
#include "foundation/text_filter.h"

namespace app_core {

std::string& Bookmark_List() {
  // A list without bookmarks is the lone delimiter and not an empty string; Has_Bookmarks counts
  // on this when it asks for more than one character.
  static std::string list(1, BOOKMARK_LIST_DELIMITER);
  return list;
}

namespace {

// The fields of a packed text: each follows one delimiter (the text's first character).
std::vector<std::string_view> split_packed(std::string_view text) {
  // The fields are views into the given text and become invalid as soon as that text changes. With
  // ';' as delimiter, ";a;;b" gives "a", "" and "b", and ";a;" gives "a" and "", while ";" alone
  // gives nothing.
  std::vector<std::string_view> items;
  if (text.size() < 2) return items;
  const char delimiter = text.front();
  size_t start = 1;
  while (start <= text.size()) {
    size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) end = text.size();
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// The first field of a packed entry.
std::string_view entry_name(std::string_view entry) {
  if (entry.empty()) return entry;
  const char delimiter = entry.front();
  entry.remove_prefix(1);
  return entry.substr(0, entry.find(delimiter));
}

bool parse_number(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  // from_chars does not accept a leading plus sign, so it is stepped over here. The whole text
  // must be used up: "12x" is refused.
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string pack(const std::vector<std::string_view>& items, char delimiter) {
  std::string text(1, delimiter);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += delimiter;
    text += items[i];
  }
  return text;
}

std::map<int32_t, std::function<void()>>& observers() {
  static std::map<int32_t, std::function<void()>> list;
  return list;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int32_t Find_Bookmark(std::string_view name) {
  // The comparison ignores case, and among entries of the same name the first is found.
  const std::string wanted = foundation::Upper_Text(name);
  const std::vector<std::string_view> entries = split_packed(Bookmark_List());
  for (size_t i = 0; i < entries.size(); ++i)
    if (foundation::Upper_Text(entry_name(entries[i])) == wanted) return int32_t(i);
  return -1;
}

std::string Bookmark_Entry(const TBookmark& bookmark) {
  // The delimiter goes before each field, the first included, which is the form split_packed
  // reads. The fields are not checked for delimiters here, so names must have passed
  // Valid_Bookmark_Name.
  std::string entry;
  for (const std::string& field :
       {bookmark.Name, bookmark.Work_Name, std::to_string(bookmark.Kind), std::to_string(bookmark.Key),
        std::to_string(bookmark.Position), std::to_string(bookmark.Offset)}) {
    entry += BOOKMARK_ENTRY_DELIMITER;
    entry += field;
  }
  return entry;
}

bool Parse_Bookmark(std::string_view entry, TBookmark& bookmark) {
  const std::vector<std::string_view> fields = split_packed(entry);
  if (fields.size() < 4) return false;
  // Reading goes into a local bookmark, so the caller's stays untouched when a field fails.
  // Position and offset may be missing and then keep their defaults; fields after the sixth are
  // ignored.
  TBookmark read;
  read.Name = std::string(fields[0]);
  read.Work_Name = std::string(fields[1]);
  if (!parse_number(fields[2], read.Kind) || !parse_number(fields[3], read.Key)) return false;
  if (fields.size() > 4 && !parse_number(fields[4], read.Position)) return false;
  if (fields.size() > 5 && !parse_number(fields[5], read.Offset)) return false;
  bookmark = read;
  return true;
}

std::vector<std::string> Bookmark_Entries() {
  std::vector<std::string> entries;
  for (std::string_view entry : split_packed(Bookmark_List())) entries.emplace_back(entry);
  return entries;
}

std::string Bookmark_Entry_At(int32_t index) {
  const std::vector<std::string_view> entries = split_packed(Bookmark_List());
  return index >= 0 && size_t(index) < entries.size() ? std::string(entries[index]) : std::string();
}

bool Add_Bookmark_Entry(std::string_view entry) {
  // An entry holding the list's delimiter would later be read back as two entries.
  if (entry.find(BOOKMARK_LIST_DELIMITER) != std::string_view::npos) return false;
  std::string& list = Bookmark_List();
  if (list.empty()) list.assign(1, BOOKMARK_LIST_DELIMITER);
  // The opening delimiter already stands before the first entry; a further one is needed just
  // between entries.
  if (list.size() > 1) list += list.front();
  list += entry;
  return true;
}

bool Set_Bookmark_Entry(int32_t index, std::string_view entry) {
  if (entry.find(BOOKMARK_LIST_DELIMITER) != std::string_view::npos) return false;
  std::vector<std::string_view> entries = split_packed(Bookmark_List());
  if (index < 0 || size_t(index) >= entries.size()) return false;
  entries[index] = entry;
  // The views still point into the old list, so the new text is built completely before it
  // replaces that list.
  Bookmark_List() = pack(entries, BOOKMARK_LIST_DELIMITER);
  return true;
}

void Delete_Bookmark_Entry(int32_t index) {
  std::vector<std::string_view> entries = split_packed(Bookmark_List());
  if (index < 0 || size_t(index) >= entries.size()) return;
  entries.erase(entries.begin() + index);
  Bookmark_List() = pack(entries, BOOKMARK_LIST_DELIMITER);
}

std::string Trim_Bookmark_Name(std::string_view name) {
  while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
  return std::string(name);
}

bool Valid_Bookmark_Name(std::string_view name) {
  if (Trim_Bookmark_Name(name).empty()) return false;
  // The name is tested as given, not trimmed, so a tab at either end is refused although trimming
  // would remove it. The cast keeps characters above 127 from turning negative and passing for
  // control characters.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == BOOKMARK_LIST_DELIMITER || c == BOOKMARK_ENTRY_DELIMITER) return false;
  return true;
}

bool Has_Bookmarks() { return Bookmark_List().size() > 1; }

void Load_Bookmarks(TOption_Store& store) {
  int32_t type = 0;
  std::string bytes;
  if (store.Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, BOOKMARKS_VALUE, type, bytes) && type == STORED_TEXT &&
      !bytes.empty() && bytes.front() == BOOKMARK_LIST_DELIMITER)
    Bookmark_List() = bytes;
  else
    Bookmark_List().assign(1, BOOKMARK_LIST_DELIMITER);
  // An entry whose numbers do not parse stays stored but is never shown; it is logged here, once.
  TBookmark bookmark;
  for (std::string_view entry : split_packed(Bookmark_List()))
    if (!entry.empty() && !Parse_Bookmark(entry, bookmark))
      Log_Error("Bookmark skipped, its fields do not parse: " + std::string(entry_name(entry)));
}

void Load_Bookmarks() { Load_Bookmarks(Option_Store()); }

void Save_Bookmarks(TOption_Store& store) {
  store.Write_String(APPLICATION_OPTIONS, APPLICATION_WORK, BOOKMARKS_VALUE, Bookmark_List());
  // A copy: an observer may add or remove observers.
  const std::map<int32_t, std::function<void()>> told = observers();
  // Since the copy is walked, an observer removed during this round is still called in it, and one
  // added has to wait for the next save.
  for (const auto& [number, observer] : told)
    if (observer) observer();
}

void Save_Bookmarks() { Save_Bookmarks(Option_Store()); }

int32_t Add_Bookmarks_Observer(std::function<void()> observer) {
  static int32_t next = 0;
  // Numbers start at 1 and are not handed out again after a removal, so an old number cannot
  // remove a newer observer.
  observers()[++next] = std::move(observer);
  return next;
}

void Remove_Bookmarks_Observer(int32_t number) { observers().erase(number); }

}  // namespace app_core
