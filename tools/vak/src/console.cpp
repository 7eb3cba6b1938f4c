// The terminal under vak.
#include "console.h"

#include <cstdio>
#include <iostream>

#include "platform/cp1252.h"

namespace vak {

Terminal_Console::Terminal_Console() { std::ios::sync_with_stdio(false); }

Terminal_Console::~Terminal_Console() { std::cout.flush(); }

void Terminal_Console::Write(std::string_view text) { std::cout << platform::cp1252_to_utf8(text); }

bool Terminal_Console::Read_Line(std::string& line) {
  std::cout.flush();
  line.clear();
  if (!std::getline(std::cin, line)) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // A line with a character that Windows-1252 lacks is refused: it reads as an empty line.
  std::string bytes, refusal;
  if (!platform::typed_text_to_cp1252(line, bytes, refusal)) Write_Line("Line refused: " + refusal);
  line = std::move(bytes);
  return true;
}

}  // namespace vak
