#pragma once
// Names from outside (a user name, a language) that become one part of a file or settings path.
#include <string_view>

namespace foundation {

// True when the text can stand as one part of a path: not empty, not "." or "..", and without a
// separator ("\" or "/") or a NUL character.
inline bool Is_Path_Part(std::string_view text) {
  if (text.empty() || text == "." || text == "..") return false;
  return text.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

}  // namespace foundation
