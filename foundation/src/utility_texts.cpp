/*
 * Edits and examines short texts: replaces or strips characters, changes case, recognises words
 * for true, and splits lists. Letter tests and case changes cover ASCII letters alone, whatever
 * the locale. Two functions share one walk that tracks quotes, each passing it a visitor. The
 * positions returned count from 1, not 0.
 */
#include "foundation/utility_texts.h"

#include <cstring>

namespace foundation::utility {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Walks the text, telling for each character whether it stands outside quotes. A '"' or "'"
// opens a quoted stretch that the same character closes; the quotes themselves count as inside.
template <class Visit>
void walk_unquoted(std::string_view text, Visit visit) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool outside = false;
    if (quote) {
      // A quote left unclosed keeps the rest of the text inside.
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      outside = true;
    }
    // The visitor ends the walk early by returning false.
    if (!visit(i, c, outside)) return;
  }
}

}  // namespace

std::string Printable_Text(std::string_view text, const char* replacement) {
  const std::string_view with = replacement ? replacement : ".";
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and would be
    // replaced too.
    if (static_cast<unsigned char>(c) < 32)
      result += with;
    else
      result += c;
  }
  return result;
}

std::string Boolean_Text(bool value) { return value ? "True" : "False"; }

bool Is_True_Text(std::string_view text) {
  if (text == "1") return true;
  std::string upper_text(text);
  for (char& c : upper_text) c = upper(c);
  // Any leading part of a word counts: "y" and "Ver" are true, "yess" is not. An empty text
  // matches the first word and is true.
  for (std::string_view word : {"TRUE", "YES", "SI", "JA", "VERDAD"})
    if (word.substr(0, upper_text.size()) == upper_text) return true;
  return false;
}

std::string Delete_All(std::string_view text, std::string_view part) {
  std::string result(text);
  if (part.empty()) return result;
  // Each search starts again at the front, so a part formed by an erasure goes too: "ab" deleted
  // from "aabb" leaves nothing.
  for (size_t at; (at = result.find(part)) != std::string::npos;) result.erase(at, part.size());
  return result;
}

void Replace_All(std::string& text, std::string_view part, std::string_view replacement) {
  if (part.empty()) return;
  // Such a replacement would be found again on each pass and the loop would never end.
  if (replacement.find(part) != std::string_view::npos)
    throw std::invalid_argument("Replace_All: the replacement holds the text it replaces");
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.replace(at, part.size(), replacement);
}

std::string Capitalize_Words(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower(c);
  // Anything but a letter starts a new word: "o'neil 2nd" becomes "O'Neil 2Nd".
  for (size_t i = 0; i < result.size(); ++i)
    if (i == 0 || !ascii_letter(result[i - 1])) result[i] = upper(result[i]);
  return result;
}

std::string Underscores_To_Spaces(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == '_') c = ' ';
  return result;
}

std::string Remove_At_Signs(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  walk_unquoted(text, [&](size_t, char c, bool outside) {
    if (!(outside && c == '@')) result += c;
    return true;
  });
  return result;
}

int32_t Find_Switch(std::string_view text) {
  // Stays 0 when no '/' stands outside quotes.
  int32_t position = 0;
  walk_unquoted(text, [&](size_t i, char c, bool outside) {
    if (outside && c == '/') {
      position = static_cast<int32_t>(i + 1);
      return false;
    }
    return true;
  });
  return position;
}

int32_t Extension_Position(std::string_view file_name) {
  // Searching from the end finds the last dot, and stopping at a separator keeps a dot in a folder
  // name from counting. "a.txt" gives 2; "file", without a dot, gives 5, one past its end.
  for (size_t i = file_name.size(); i > 0; --i) {
    const char c = file_name[i - 1];
    if (c == '.') return static_cast<int32_t>(i);
    if (c == ':' || c == '\\') break;
  }
  return static_cast<int32_t>(file_name.size() + 1);
}

EStr_Count::EStr_Count()
    : std::logic_error("Not Implemented Yet: StrCount doesn't support more than one character substrings") {}

int32_t StrCount(const char* text, std::string_view character) {
  if (character.size() > 1) throw EStr_Count();
  if (character.empty() || !text) return 0;
  int32_t count = 0;
  for (const char* p = text; *p; ++p)
    if (*p == character[0]) ++count;
  return count;
}

std::vector<std::string> Split_List(std::string_view text) {
  std::vector<std::string> items;
  while (!text.empty()) {
    // An empty item between two semicolons becomes "\", while a semicolon at the very end adds no
    // item: "a;;b" gives "a\", "\" and "b\".
    const size_t end = text.find(';');
    std::string item(text.substr(0, end));
    if (item.empty() || item.back() != '\\') item += '\\';
    items.push_back(std::move(item));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

}  // namespace foundation::utility
