#pragma once
// The shell's special folders, as Windows paths on the mapped C: drive (so under $LARKMOOR_ROOT,
// never in the user's real desktop or menus):
//   desktop, user's desktop folder   C:\Documents and Settings\<user>\Desktop
//   all users' desktop folder        C:\Documents and Settings\All Users\Desktop
//   user's program menu              C:\Documents and Settings\<user>\Start Menu\Programs
//   all users' program menu          C:\Documents and Settings\All Users\Start Menu\Programs
// <user> is the login name (user_name()).
#include <string>

#include "platform/export.h"

namespace platform {

enum class ShellFolder {
  Desktop,                 // the desktop itself
  DesktopDirectory,        // the folder that holds the user's desktop items
  CommonDesktopDirectory,  // the desktop items of all users
  Programs,                // the user's program menu
  CommonPrograms,          // the program menu of all users
};

// The folder's Windows path; empty when the system cannot name it (a login name that is no
// plain folder name).
PLATFORM_API std::string shell_folder_path(ShellFolder folder);

}  // namespace platform
