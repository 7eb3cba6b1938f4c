/*
 * Cuts a text into words in a single scan, with one flag for an open quote and one for a word
 * begun.
 */
#include "command_words.h"

namespace foundation {

std::vector<std::string> Split_Command_Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // Set here too, so "" gives an empty word.
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace foundation
