#pragma once
// The switches of the program's command line that the option parser does not read: a word
// introduced by "-" or "/" (REGSERVER, UNREGSERVER).
#include <string>
#include <vector>

namespace kavrel {

// True when one of the words is the word after "-" or "/", letter case ignored ("/regserver",
// "-RegServer"); the bare word is no switch.
bool Command_Line_Switch(const std::vector<std::string>& words, const std::string& word);

}  // namespace kavrel
