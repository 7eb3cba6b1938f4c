/*
 * Finds a switch among the command line's words: one "-" or "/", then the whole word, letter case
 * ignored.
 */
#include "app_kavrel/command_line_switch.h"

#include <strings.h>

namespace kavrel {

bool Command_Line_Switch(const std::vector<std::string>& words, const std::string& word) {
  for (const std::string& w : words)
    if (w.size() == word.size() + 1 && (w[0] == '-' || w[0] == '/') && ::strcasecmp(w.c_str() + 1, word.c_str()) == 0)
      return true;
  return false;
}

}  // namespace kavrel
