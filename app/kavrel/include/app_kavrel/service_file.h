#pragma once
// The automation server's registration: a D-Bus session service file, so that the session bus
// starts this program when a client calls the automation name while it is not running.
//
// The file "$XDG_DATA_HOME/dbus-1/services/com.larkmoor.Kavrel.service" ($HOME/.local/share
// when XDG_DATA_HOME is unset or not absolute) holds:
//   [D-BUS Service]
//   Name=com.larkmoor.Kavrel
//   Exec=<the program's absolute path, quoted as the bus reads a command line>
// It is written beside and renamed into place. A program path holding a line break or any other
// control character is refused: it would add lines of its own to the file.
#include <string>

namespace kavrel {

// The service file's full name.
std::string Service_File_Name();
// The file's text for a program; empty for a path that cannot stand in it.
std::string Service_File_Text(const std::string& program);
// Writes (/REGSERVER) or removes (/UNREGSERVER) the file; false when that failed.
bool Register_Service_File(const std::string& program);
bool Unregister_Service_File();

}  // namespace kavrel
