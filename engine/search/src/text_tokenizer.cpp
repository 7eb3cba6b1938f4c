/*
 * Splits text into numbers, words and single delimiters, moving one position, _index, forward
 * through a private copy. next_token() is the general step; the other methods move or read from
 * the same position, so calls can be mixed.
 */
#include "engine_search/text_tokenizer.h"

#include <algorithm>
#include <limits>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_white(char c) { return c == ' ' || c == '\r' || c == '\t' || c == '\n'; }

}  // namespace

Ttokenizer::Ttokenizer(std::string_view delimiters) { set_delimiters(delimiters); }

// Text beyond the largest int32_t is cut off, so that positions and the length fit that type.
Ttokenizer::Ttokenizer(std::string_view text, std::string_view delimiters)
    : _buffer(text.substr(0, size_t(std::numeric_limits<int32_t>::max()))),
      _len(int32_t(_buffer.size())) {
  set_delimiters(delimiters);
}

// Clears all slots first, so a shorter set leaves no old delimiters behind; characters beyond
// DELIMITERS are ignored.
void Ttokenizer::set_delimiters(std::string_view delimiters) {
  std::fill(std::begin(_token_delimiters), std::end(_token_delimiters), '\0');
  std::copy_n(delimiters.begin(), std::min<size_t>(DELIMITERS, delimiters.size()),
              _token_delimiters);
}

void Ttokenizer::move_pointer(int32_t n) {
  // Added in 64 bits so that a large step cannot overflow before it is limited.
  int64_t position = int64_t(_index) + n;
  if (position > _len) position = _len - 1;
  if (position < 0) position = 0;
  _index = int32_t(position);
}

void Ttokenizer::move_past_whitespace() {
  while (inside() && is_white(at())) ++_index;
}

std::string Ttokenizer::parse_out_number() {
  const int32_t start = _index;
  while (inside() && is_digit(at())) ++_index;
  return _buffer.substr(size_t(start), size_t(_index - start));
}

std::string Ttokenizer::parse_out_string() {
  const int32_t start = _index;
  while (inside() && is_letter(at())) ++_index;
  return _buffer.substr(size_t(start), size_t(_index - start));
}

// Stops on c without consuming it: "ab,c" up to ',' gives "ab" and leaves the position on the
// comma. If c is missing, the token holds the rest and the result is false.
bool Ttokenizer::get_until_char(char c, std::string& token) {
  if (!inside()) return false;
  const int32_t start = _index;
  while (inside() && at() != c) ++_index;
  token = _buffer.substr(size_t(start), size_t(_index - start));
  return inside();
}

// The position of the first occurrence of c among the delimiters; unset (0) slots never match.
int32_t Ttokenizer::delimiter_type(char c) const {
  for (int32_t i = 0; i < DELIMITERS; ++i)
    if (_token_delimiters[i] != '\0' && _token_delimiters[i] == c) return i;
  return -1;
}

int32_t Ttokenizer::next_token(bool& found, std::string& token) {
  found = false;
  token.clear();
  if (!inside()) return TYPE_NONE;
  move_past_whitespace();
  if (!inside()) return TYPE_NONE;
  const char c = at();
  // The first two slots are passed over, so a character found only there is not returned as a
  // delimiter token.
  for (int32_t i = 2; i < DELIMITERS; ++i) {
    if (_token_delimiters[i] != '\0' && _token_delimiters[i] == c) {
      token = std::string(1, c);
      found = true;
      ++_index;
      return delimiter_type(c);
    }
  }
  if (is_digit(c)) {
    token = parse_out_number();
    found = true;
    return TYPE_NUMBER;
  }
  if (is_letter(c)) {
    token = parse_out_string();
    found = true;
    return TYPE_WORD;
  }
  // An unknown character is reported with found false and is not consumed; the caller must move
  // on, or the next call returns it again.
  token = std::string(1, c);
  return TYPE_NONE;
}
