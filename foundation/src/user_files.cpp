/*
 * Joins a file name to the Windows folder path, first creating the folder if it is missing.
 */
#include "user_files.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace foundation {

std::string Windows_Folder_File(std::string_view name) {
  std::string folder = platform::windows_dir();
  if (!platform::directory_exists(folder)) platform::create_directories(folder);
  return folder + "/" + std::string(name);
}

}  // namespace foundation
