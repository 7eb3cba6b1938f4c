#include "word_list.h"

#include <cstring>

namespace lmspell {

namespace {

// Position (from 1) of the first CR at or after p; length + 1 when there is none.
size_t Line_End(std::string_view text, size_t p) {
  if (p > text.size()) return text.size() + 1;
  const void* cr = std::memchr(text.data() + p - 1, '\r', text.size() - (p - 1));
  return cr ? size_t(static_cast<const char*>(cr) - text.data()) + 1 : text.size() + 1;
}

}  // namespace

size_t Search_Position(std::string_view text, std::string_view word) {
  const size_t length = text.size();
  if (length < 2) return 0;
  auto at = [&](size_t p) { return text[p - 1]; };
  size_t low = 1, high = length, mid = 1;
  while (low < high) {
    const size_t half = (high - low) / 2;
    mid = low + half > 1 ? low + half - 1 : 1;
    while (mid > 1 && at(mid) != '\n') --mid;
    if (at(mid) == '\n') ++mid;
    // In a well-formed text low is a line start, so the snapped position never falls behind
    // it; a damaged text (lines ended by LF alone) could, and the search must still advance.
    if (mid < low) mid = low;
    size_t end = Line_End(text, mid);
    if (mid == low) {
      mid = end + 2;
      end = mid > length - 2 ? length - 1 : Line_End(text, mid);
    }
    if (mid >= high) break;
    std::string_view line = end > mid ? text.substr(mid - 1, end - mid) : std::string_view();
    const int order = word.compare(line);
    if (order == 0) break;
    if (order < 0)
      high = mid;
    else
      low = mid;
  }
  return mid > length + 1 ? length + 1 : mid;
}

namespace {

// Whether the text at position at (from 1) begins with the word followed by CR.
bool Found_At(std::string_view text, size_t at, std::string_view word) {
  if (at == 0 || at - 1 + word.size() >= text.size()) return false;
  return text.compare(at - 1, word.size(), word) == 0 && text[at - 1 + word.size()] == '\r';
}

}  // namespace

bool In_Word_List(std::string_view text, std::string_view word) {
  return Found_At(text, Search_Position(text, word), word);
}

bool Insert_Word(std::string& text, std::string_view word) {
  std::string line;
  line.reserve(word.size() + 2);
  line.append(word).append("\r\n");
  if (text.empty()) {
    text = "\r\n" + line;
    return true;
  }
  const size_t at = Search_Position(text, word);
  if (at == 0) {  // a damaged one-byte text: keep it and start a list after it
    text += "\r\n" + line;
    return true;
  }
  if (Found_At(text, at, word)) return false;
  text.insert(at - 1, line);
  return true;
}

}  // namespace lmspell
