/*
 * Thin wrappers over the platform layer that test for a file, run a command line to its end and
 * fetch the text of a system error code.
 */
#include "foundation/utility_system.h"

#include <vector>

#include "command_words.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace foundation::utility {

bool File_Exists_Quiet(std::string_view file_name) { return platform::file_exists(file_name); }

bool Run_And_Wait(std::string_view command_line, bool) {
  std::vector<std::string> words = Split_Command_Words(command_line);
  // The first word is read below, so a command line without words fails here.
  if (words.empty()) return false;
  // A program named with a folder may be a Windows path of the installation.
  if (words[0].find_first_of("/\\") != std::string::npos) words[0] = platform::resolve_path(words[0]);
  return platform::run_program_and_wait(words);
}

std::string System_Error_Text(uint32_t code) {
  // Cut before trimming, so a line end left last by the cut goes too.
  std::string text = platform::error_text(code).substr(0, 128);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace foundation::utility
