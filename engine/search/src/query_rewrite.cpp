#include "engine_search/query_rewrite.h"

#include <cstdint>
#include <vector>

namespace {

// Positions of the trailing blank of every occurrence of `op` in the lower-cased text, each
// search continuing after the previous match.
std::vector<size_t> operator_positions(const std::string& lowered, std::string_view op) {
  std::vector<size_t> positions;
  for (size_t at = lowered.find(op); at != std::string::npos; at = lowered.find(op, at + op.size()))
    positions.push_back(at + op.size() - 1);
  return positions;
}

bool ends_word(char c) {
  switch (c) {
    case '&': case '(': case ')': case '+': case '/': case '|': case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string prepare_string(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  const std::vector<size_t> and_at = operator_positions(lowered, " and ");
  const std::vector<size_t> or_at = operator_positions(lowered, " or ");
  size_t next_and = 0;
  size_t next_or = 0;

  std::string out;
  out.reserve(text.size() * 3);
  std::string word;
  bool quote = false;
  bool special = false;
  bool is_operator = false;
  bool include_last = false;
  int64_t brackets = 0;

  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == VERBATIM_MARK) {
      special = true;
      continue;
    }
    if (c == ' ') {
      // A blank inside quotes consumes no operator position, so an operator word inside quotes
      // holds back every later one of its kind.
      if (!quote) {
        if (next_and < and_at.size() && and_at[next_and] == i) {
          word = "&";
          is_operator = true;
          ++next_and;
        } else if (next_or < or_at.size() && or_at[next_or] == i) {
          word = "|";
          is_operator = true;
          ++next_or;
        }
      }
    } else if (c == '"') {
      if (!quote) {
        out += c;
        quote = true;
        continue;
      }
    } else if (!ends_word(c)) {
      if (i + 1 < text.size()) {
        word += c;
        continue;
      }
      include_last = true;
    }

    // The word ends on c.
    if (is_operator || special || quote || c == '*' || c == '?') {
      out += word;
      out += c;
      is_operator = false;
      if (c == '"') quote = false;
      if (c == '(') ++brackets;
      if (c == ')') --brackets;
      if (brackets == 0) special = false;
    } else {
      if (include_last) word += c;
      if (!word.empty()) out += "(" + word + "| " + word + "-*)";
      if (include_last)
        include_last = false;
      else
        out += c;
    }
    word.clear();
  }
  return out;
}
