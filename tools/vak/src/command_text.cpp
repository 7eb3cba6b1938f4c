// Command-line text routines.
#include "command_text.h"

namespace vak {

// Plain scans over command text that keep no state between calls. Find_Switch and Strip_Quotes
// share one quote rule: a stretch ends only at the character that opened it, and an unclosed one
// runs to the end of the text. So the "/" in "a'/b" is no switch, and the apostrophe there stays.
bool Command_Matches(std::string_view command, std::string_view word, size_t minimum) {
  return word.size() >= minimum && word.size() <= command.size() &&
         command.substr(0, word.size()) == word;
}

size_t Find_Switch(std::string_view text) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/') {
      return i + 1;
    }
  }
  return 0;
}

std::string Strip_Quotes(std::string_view text) {
  std::string out;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace vak
