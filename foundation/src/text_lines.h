#pragma once
// Reading the program's small text files (language file, alias files, log switches) line by line.
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Appends the lines of a text file: a line ends at a line feed, and a carriage return just before
// it is dropped; the last line may lack its line feed. False when the file cannot be opened. A
// read error ends the reading and keeps the lines read before it.
bool Read_Text_Lines(std::string_view path, std::vector<std::string>& lines);

}  // namespace foundation
