#pragma once
// A verse file as the export converter writes it beside a Bible's source: a line "$$$NAME" names
// the verse whose text the lines after it are, up to the next such line. A verse's text is its
// lines joined by line feeds, each without the carriage return that may end it; lines before its
// first line that is not empty add nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace works {

struct Tverse_text {
  std::string name;       // as the verse line gives it
  size_t line = 0;        // the number of the verse line, from 1
  std::string_view text;  // within the file's bytes, followed there by a terminator
};

// Splits a verse file's bytes into its verses, making each text in place (the bytes are changed:
// a text is never longer than the lines it came from). False, with the number of the line, when
// text comes before the first verse line.
bool split_verse_file(std::string& bytes, std::vector<Tverse_text>& verses, size_t& bad_line);

}  // namespace works
