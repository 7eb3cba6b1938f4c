// Finding text in a paragraph: its characters read in order (codes skipped, the characters of
// nested displays read through them), matched case-sensitively or upper-cased, anywhere or as
// whole words.
#include <algorithm>
#include <cstring>

#include "app_display/display.h"
#include "app_display/paragraph.h"

namespace display {

namespace {

constexpr const char* kWordCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890abcdefghijklmnopqrstuvwxyz";

bool is_word_character(uint8_t c) { return c != 0 && std::strchr(kWordCharacters, c) != nullptr; }

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

}  // namespace

int32_t TParagraph::Find_Text(const std::string& text, int32_t start, int32_t flags) {
  if (text.empty()) return -1;
  const bool backwards = (flags & 1) != 0, case_sensitive = (flags & 2) != 0, anywhere = (flags & 4) != 0;
  // The characters with their logical offsets.
  std::vector<uint8_t> chars;
  std::vector<int32_t> offsets;
  int32_t offset = 0;
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    const uint8_t c = buffer_->Byte_At(p);
    if (c != 0) {
      chars.push_back(c);
      offsets.push_back(offset);
    } else if (TDisplay* block = buffer_->Display_At(p)) {
      const std::string inner = block->Plain_Text();
      for (size_t i = 0; i < inner.size(); ++i) {
        chars.push_back(uint8_t(inner[i]));
        offsets.push_back(offset + 1 + block->Text_Offset_Of_Character(int32_t(i)));
      }
      offset += block->Size();
    }
    ++offset;
  }
  const size_t n = text.size();
  auto matches = [&](size_t at) {
    if (at + n > chars.size()) return false;
    for (size_t k = 0; k < n; ++k) {
      const uint8_t a = chars[at + k], b = uint8_t(text[k]);
      if (case_sensitive ? a != b : upper(a) != upper(b)) return false;
    }
    if (anywhere) return true;
    if (at > 0 && is_word_character(chars[at - 1])) return false;
    if (at + n < chars.size() && is_word_character(chars[at + n])) return false;
    return true;
  };
  // Each start is tried in turn, so that a match that begins inside a failed partial match is
  // found as well.
  if (!backwards) {
    for (size_t at = 0; at < chars.size(); ++at)
      if (offsets[at] >= start && matches(at)) return offsets[at];
  } else {
    for (size_t at = chars.size(); at-- > 0;)
      if (offsets[at] < start && matches(at)) return offsets[at];
  }
  return -1;
}

}  // namespace display
