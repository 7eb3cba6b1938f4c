/*
 * Keeps a list of strings packed into one text whose first character is the delimiter: ",a,b"
 * holds a and b, and "," alone is an empty list. Reading splits the text afresh, while an edit
 * appends to it or splits, changes and repacks it. The delimiter is not stored apart but read back
 * from the text.
 */
#include "app_display/delimited_string.h"

#include <algorithm>
#include <vector>

#include "platform/paths.h"

namespace display {

namespace {

// Splits from the second character on: ",a,,b" gives a, an empty item and b, and a trailing
// delimiter gives an empty last item.
std::vector<std::string> items_of(const std::string& text, char delimiter) {
  std::vector<std::string> items;
  if (text.size() < 2) return items;
  size_t start = 1;
  while (true) {
    const size_t next = text.find(delimiter, start);
    items.emplace_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  return items;
}

std::string packed(const std::vector<std::string>& items, char delimiter) {
  std::string text(1, delimiter);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += delimiter;
    text += items[i];
  }
  return text;
}

}  // namespace

TDelimited_String::TDelimited_String() : Text(1, DEFAULT_DELIMITER) {}

char TDelimited_String::Delimiter() const { return Text.empty() ? DEFAULT_DELIMITER : Text[0]; }

int32_t TDelimited_String::Item_Count() const {
  if (Text.size() < 2) return 0;
  // One delimiter stands before each item, so counting delimiters counts items: ",a,b" has two.
  return int32_t(std::count(Text.begin(), Text.end(), Delimiter()));
}

std::string TDelimited_String::Get_Item(int32_t n) const {
  if (n < 0) throw EDelimited_String("Delimited string subscript out of range: " + std::to_string(n));
  const std::vector<std::string> items = items_of(Text, Delimiter());
  return size_t(n) < items.size() ? items[size_t(n)] : std::string();
}

void TDelimited_String::Set_Item(int32_t n, std::string_view text) {
  if (n < 0) throw EDelimited_String("Delimited string subscript out of range");
  std::vector<std::string> items = items_of(Text, Delimiter());
  if (size_t(n) >= items.size()) {
    // Get_Item already reads an item past the end as empty, so the list need not grow for this.
    if (text.empty()) return;
    // Fills the gap with empty items: setting item 4 of a two-item list adds 2 and 3 as empty
    // ones.
    items.resize(size_t(n) + 1);
  }
  items[size_t(n)] = std::string(text);
  Text = packed(items, Delimiter());
}

void TDelimited_String::Add(std::string_view text) {
  const char delimiter = Delimiter();
  if (text.find(delimiter) != std::string_view::npos)
    throw EDelimited_String("Delimiter conflict on TDelimited_String.Add");
  // The first item replaces the lone delimiter's emptiness; an empty first item leaves the
  // list as it was.
  if (Item_Count() == 0) Text = std::string(1, delimiter);
  else Text += delimiter;
  Text += text;
}

void TDelimited_String::Delete(int32_t n) {
  std::vector<std::string> items = items_of(Text, Delimiter());
  if (n < 0 || size_t(n) >= items.size()) return;
  items.erase(items.begin() + n);
  Text = packed(items, Delimiter());
}

// Upper-cases the items but not the text sought, so a match needs the text in upper case. The
// first match wins.
int32_t TDelimited_String::Index_Of(std::string_view text) const {
  const std::vector<std::string> items = items_of(Text, Delimiter());
  for (size_t i = 0; i < items.size(); ++i)
    if (platform::ascii_upper(items[i]) == text) return int32_t(i);
  return -1;
}

void TDelimited_String::Set_Delimiter(std::string_view delimiter) {
  if (delimiter.size() != 1) throw EDelimited_String("Delimiter length must be 1");
  const char old_delimiter = Delimiter();
  const char new_delimiter = delimiter[0];
  if (new_delimiter == old_delimiter) return;
  // Checked before the text is touched, so a refusal leaves the list as it was. A new delimiter
  // inside an item would split that item in two.
  for (const std::string& item : items_of(Text, old_delimiter))
    if (item.find(new_delimiter) != std::string::npos) throw EDelimited_String("Delimiter duplicates existing data");
  std::replace(Text.begin(), Text.end(), old_delimiter, new_delimiter);
}

}  // namespace display
