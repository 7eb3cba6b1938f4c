#pragma once
// The main program's start-up globals: its argument text, the silent switch, the user name (or
// the hand-over to the maker's log-in program), the path option, the version texts, the start
// time, the two alias files and the control describers.
//
// Alias files PT_Aliases.Dat and TT_Aliases.Dat (program folder): text files of lines, each a
// key, "," and a value. The key is the text before the first "," as it stands; the value is the
// text after it without its leading blanks. A line without "," gives an empty key and the whole
// line, less its leading blanks, as the value. Entry i of a key list belongs to entry i of its
// value list. A missing file leaves its lists empty.
//
// Version: the program file's version information (platform/version_resource.h) holds the file
// version "a.b.c.d": Build_Number is d, Version_Minor is c and Version_Text is "a.b", followed by
// the letter of Version_Minor (1 "A" ... 26 "Z") when it is not 0: '3.0.2.845' gives '3.0B'.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/export.h"
#include "foundation/lists.h"

namespace foundation {

// The program's argument text (the command line without the program's path); every option read
// at start-up is taken out of it.
FOUNDATION_API extern std::string Argument_Text;
// False when the option SILENT was given: no start-up status window, no start-up hint.
FOUNDATION_API extern bool Not_Silent;
// The value of USERNAME; empty when none was given. Settings are kept under this user.
FOUNDATION_API extern std::string User_Name;
// The value of PATH; empty when none was given.
FOUNDATION_API extern std::string Path_Option;
// "English" at start-up; the message table makes it the upper-case language.
FOUNDATION_API extern std::string Current_Language;
FOUNDATION_API extern std::string Version_Text;
FOUNDATION_API extern std::string Build_Number;
FOUNDATION_API extern int32_t Version_Minor;
// The two alias files' tables.
FOUNDATION_API extern std::vector<std::string> PT_Alias_Keys;
FOUNDATION_API extern std::vector<std::string> PT_Alias_Values;
FOUNDATION_API extern std::vector<std::string> TT_Alias_Keys;
FOUNDATION_API extern std::vector<std::string> TT_Alias_Values;

// The objects that describe controls of one class for the diagnostic texts (made empty; the
// program adds none).
FOUNDATION_API TList& Control_Describers();

// The full path of the running program up to and including its last separator.
FOUNDATION_API std::string Program_Directory();
// The tick count in milliseconds taken when the start-up globals were set.
FOUNDATION_API uint32_t Start_Tick_Count();

// The unit start. Answers false when the start was handed over to the log-in program (no user
// name given and Login.exe found in the folder of "Software\Larkmoor\Common\Path"): the program
// must end at once, before it shows anything; the log-in program starts it again with a user
// name. A USERNAME that could not stand as one part of a settings path ("", ".", "..", or holding
// "\" or "/") is refused: the program goes on with an empty user name.
FOUNDATION_API bool Initialize_Startup();
// The maker's log-in program "Login.exe" in a folder named by a setting (a Windows path, a native
// path, or a folder taken in the program folder), as an absolute native path; empty when the
// folder text is empty or the program is not there. The program is never looked up along the
// search path.
FOUNDATION_API std::string Login_Program_In(std::string_view folder);

// The unit end: frees the lists and empties the texts.
FOUNDATION_API void Finalize_Startup();

// Fills the four alias lists from the program folder.
FOUNDATION_API void Load_Alias_Files();
// Appends the lines of one alias file; nothing when it cannot be opened.
FOUNDATION_API void Read_Alias_File(std::string_view file_name, std::vector<std::string>& keys,
                                    std::vector<std::string>& values);

}  // namespace foundation
