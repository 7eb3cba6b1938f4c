/*
 * Builds the converted text whole, then passes it to stdout in one write.
 */
#include "tool_console/text_mode.h"

#include <cstdio>

namespace tool_console {

std::string Text_Mode(std::string_view text) {
  std::string out;
  // A guess of one line feed per 16 characters; denser text only regrows the string.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void Console_Write(std::string_view text) {
  const std::string out = Text_Mode(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace tool_console
