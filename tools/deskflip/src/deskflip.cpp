/*
 * Exchanges two file names by way of a third, in a folder taken from the current user's registry.
 */
#include "deskflip.h"

#include <string>

#include "platform/files.h"
#include "platform/registry.h"
#include "tool_console/text_mode.h"

namespace deskflip {

namespace {

constexpr const char* kVeldaroKey = "Software\\Larkmoor\\Veldaro";
constexpr const char* kProgramPath = "Program Path";

}  // namespace

int run_deskflip() {
  std::string folder;
  const uint32_t read = platform::reg_get_string(platform::Hive::CurrentUser, kVeldaroKey, kProgramPath, folder);
  // An empty value counts as unreadable, since the paths would otherwise start at "\vldr1.html",
  // outside the program folder.
  if (read != platform::ERR_SUCCESS || folder.empty()) {
    tool_console::Console_Write(
        "ERROR: The program folder (\"Program Path\" of HKEY_CURRENT_USER\\Software\\Larkmoor\\Veldaro)"
        " could not be read; nothing was renamed.\n");
    return -1;
  }
  tool_console::Console_Write(folder + " or " + folder + " or \n");
  const std::string start = folder + "\\vldr1.html";
  const std::string blank = folder + "\\blank.html";
  const std::string temp = folder + "\\vldr1.temp";
  // Each rename runs whatever the one before did; only the last decides the result.
  platform::rename_file(start, temp);
  // Needs the start name freed by the rename above. With no start page this still succeeds, but
  // the last rename finds no temp file and gives -1.
  platform::rename_file(blank, start);
  return platform::rename_file(temp, blank) ? 0 : -1;
}

}  // namespace deskflip
