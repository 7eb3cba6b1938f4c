#pragma once
// The compiler program's commands and file kinds, and its command line.
//
// Commands (index, name message, progress message, input kind, engine operation):
//   0 Mark (20, 26) source, 1 Verify (21, 27) source, 2 Compile (22, 28) source,
//   3 Optimize (23, 29) dynamic, 4 Build (24, 30) dynamic, 5 Index (25, 31) static.
// File kinds (index, description message, extension):
//   0 source (32) ".ktx", 1 dynamic (33) the dynamic extension, 2 static (34) ".ksr",
//   3 static index (35) ".kix".
//
// The command line is empty (a window program) or one parameter "-<command>:<file>" (or with
// "/"): the command name is compared without regard to case with the names of messages 20 to 25.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

enum TCommand : int32_t { CMD_MARK, CMD_VERIFY, CMD_COMPILE, CMD_OPTIMIZE, CMD_BUILD, CMD_INDEX };
constexpr int32_t kCommand_Count = 6;

enum TFile_Kind : int32_t { KIND_SOURCE, KIND_DYNAMIC, KIND_STATIC, KIND_INDEX };

// The input kind of each command.
constexpr std::array<TFile_Kind, kCommand_Count> Command_Kinds = {
    KIND_SOURCE, KIND_SOURCE, KIND_SOURCE, KIND_DYNAMIC, KIND_DYNAMIC, KIND_STATIC};

std::string Command_Name(TCommand command);
std::string Progress_Word(TCommand command);

struct TFile_Info_Record {
  std::string description;
  std::string extension;
};

// The configuration value that names the database libraries and their codes.
constexpr std::string_view kInstalled_Components =
    "Software\\Larkmoor\\Kavrel\\Extensions\\Database\\Installed Components";

// The dynamic extension that a value of "Installed Components" gives: "." with the two
// characters after the value's first comma and "l" (x,ab gives .abl), or ".kdr" when the value is
// empty or holds no comma. The engine reads the same value as its library table (the first
// character separates the elements "library,code"); when no element's code is those two
// characters, no library makes such files, and ".kdr" is used with a note (message 64) for the
// log.
struct TDynamic_Extension {
  std::string extension;
  std::string note;  // empty unless the extension fell back
};
TDynamic_Extension Dynamic_Extension_Of(std::string_view installed_components);
// The dynamic extension of the current configuration (read anew each time).
TDynamic_Extension Dynamic_Extension();

// The four file kinds, filled when the program starts (Fill_File_Kinds).
const std::array<TFile_Info_Record, 4>& File_Kinds();
void Fill_File_Kinds();

// The command whose name (message 20 to 25) equals the text without regard to case; -1 for none.
int32_t Find_Command(std::string_view name);

// What the command line asks for.
struct TCommand_Line {
  bool given = false;  // false: the window program
  TCommand command = CMD_MARK;
  std::string file;
  std::string error;  // a command-line error: the text shown, and the program ends with status 1
};
// The parameters as the system splits them (without the program's own path).
TCommand_Line Parse_Command_Line(const std::vector<std::string>& parameters);

// The text shown for a command-line error, before the program ends with status 1.
std::string Command_Line_Error_Text(std::string_view error);

// The extension of a file name: from the last "." of its name, with the dot; empty without one.
std::string File_Extension(std::string_view file);
// The file name without its extension.
std::string Without_Extension(std::string_view file);

}  // namespace compiler
