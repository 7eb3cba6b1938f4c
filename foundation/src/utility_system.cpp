#include "foundation/utility_system.h"

#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace foundation::utility {

namespace {

// The words of a command line: blanks separate them, '"' starts and ends a stretch that keeps
// its blanks (the quotes themselves are dropped).
std::vector<std::string> command_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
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

}  // namespace

bool File_Exists_Quiet(std::string_view file_name) { return platform::file_exists(file_name); }

bool Run_And_Wait(std::string_view command_line, bool) {
  std::vector<std::string> words = command_words(command_line);
  if (words.empty()) return false;
  // A program named with a folder may be a Windows path of the installation.
  if (words[0].find_first_of("/\\") != std::string::npos) words[0] = platform::resolve_path(words[0]);
  return platform::run_program_and_wait(words);
}

std::string System_Error_Text(uint32_t code) {
  std::string text = platform::error_text(code).substr(0, 128);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace foundation::utility
