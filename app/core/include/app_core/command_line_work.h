#pragma once
// The work named on the program's command line, as the engine's start hands it to the engine's
// viewer together with the works that belong to it.
//
// The name is the argument text left after the options, up to the first "/" outside quotes,
// without blanks around it and without one pair of enclosing double quotes. A POSIX path is
// quoted on the command line (foundation/os_interface.h), so its slashes stay in the name.
//
// The list for the viewer, from the name and the first works folder:
//   - a name without a folder (none of ":", "\" and "/") is taken in the works folder;
//   - the extension (after the file name's last "."), upper-cased, chooses: .KIX names its
//     .KSR; .KXR, .KAR, .KVW and .KVA name the .KDR beside them when there is one, else the
//     .KVL, else the .KSR;
//   - a .KSR or .KDR takes its .KVA, else its .KAR, after it: "WORK.KDR,WORK.KAR";
//   - when that file exists and is no .RWS, the works folder's kjv.ksr is appended unless the
//     list names it already (letter case ignored).
// A file that does not exist, or a .RWS, gives no list. An empty file is still passed, after
// message 1553 ("$1 is not a reference work file") in a plain message box. Files are found
// with their names in any letter case.
#include <string>

namespace app_core {

// Splits the argument text into the work's file name and the rest, which starts at the first
// "/" outside quotes and stays for later options (empty when there is none).
void Split_Command_Line_Work(const std::string& arguments, std::string& file_name, std::string& rest);

// The first folder of a ";"-separated folder list with "\" appended unless it ends in "\" or
// "/" (an empty first folder gives "\").
std::string First_Work_Folder(const std::string& folders);

// The works to hand to the viewer for that file name, "" when none.
std::string Command_Line_Work_List(const std::string& file_name, const std::string& works_folder);

}  // namespace app_core
