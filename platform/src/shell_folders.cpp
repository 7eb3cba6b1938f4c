/*
 * Builds Windows-style paths for the desktop and Programs folders from the user's name or the
 * shared "All Users" profile, without looking at the disk.
 */
#include "platform/shell_folders.h"

#include "platform/process.h"

namespace platform {

namespace {

constexpr const char* kProfiles = "C:\\Documents and Settings\\";
constexpr const char* kAllUsers = "All Users";

// The name becomes a single path component, so separators, dot names and characters Windows bars
// from file names are refused.
bool Plain_Folder_Name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

}  // namespace

std::string shell_folder_path(ShellFolder folder) {
  const std::string user = user_name();
  const bool common = folder == ShellFolder::CommonDesktopDirectory || folder == ShellFolder::CommonPrograms;
  // Shared folders do not use the user's name, so an unusable one only affects the personal
  // folders.
  if (!common && !Plain_Folder_Name(user)) return std::string();
  const std::string profile = std::string(kProfiles) + (common ? kAllUsers : user);
  switch (folder) {
    case ShellFolder::Desktop:
    case ShellFolder::DesktopDirectory:
    case ShellFolder::CommonDesktopDirectory:
      return profile + "\\Desktop";
    case ShellFolder::Programs:
    case ShellFolder::CommonPrograms:
      return profile + "\\Start Menu\\Programs";
  }
  // Reached for a folder value not handled above.
  return std::string();
}

}  // namespace platform
