// The start-up globals of the main program.
#include "foundation/startup.h"

#include <charconv>

#include "foundation/message_table.h"
#include "foundation/options.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "path_part.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/version_resource.h"
#include "text_lines.h"

namespace foundation {

// Every option lookup in this file searches this text, so Initialize_Startup fills it before its
// first Get_Option call.
std::string Argument_Text;
// False only when the silent option was given; true is the resting state before start-up and after
// Finalize_Startup.
bool Not_Silent = true;
std::string User_Name;
std::string Path_Option;
std::string Current_Language;
std::string Version_Text;
std::string Build_Number;
int32_t Version_Minor = 0;
// Keys and values are parallel lists: entry i of one belongs to entry i of the other, so both must
// grow and be cleared together.
std::vector<std::string> PT_Alias_Keys;
std::vector<std::string> PT_Alias_Values;
std::vector<std::string> TT_Alias_Keys;
std::vector<std::string> TT_Alias_Values;

namespace {

constexpr std::string_view kCommonPathValue = "Software\\Larkmoor\\Common\\Path";
constexpr std::string_view kLoginProgram = "Login.exe";

uint32_t start_ticks = 0;
// Made on first use by Control_Describers and owned here until Finalize_Startup deletes it.
TList* describers = nullptr;

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Splits a file version 'a.b.c.d' into the build number d, the minor number c and the version
// text 'a.b' with the letter of c (1 "A" ... 26 "Z") when c is not 0.
void split_file_version(const std::string& version) {
  size_t dot = version.rfind('.');
  Build_Number = dot == std::string::npos ? version : version.substr(dot + 1);
  std::string rest = dot == std::string::npos ? std::string() : version.substr(0, dot);
  dot = rest.rfind('.');
  std::string minor = dot == std::string::npos ? rest : rest.substr(dot + 1);
  Version_Text = dot == std::string::npos ? std::string() : rest.substr(0, dot);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(minor.data(), minor.data() + minor.size(), value);
  // The whole part must be a number: "3b" or an empty part counts as 0 and so adds no letter.
  Version_Minor = (ec == std::errc() && end == minor.data() + minor.size()) ? value : 0;
  // A minor number above 26 stays in Version_Minor but has no letter to add.
  if (Version_Minor >= 1 && Version_Minor <= 26)
    Version_Text += static_cast<char>('A' + Version_Minor - 1);
}

// The program file's version information; false when it cannot be read.
bool read_program_version() {
  std::string block;
  if (!platform::read_version_info(Program_File_Name(), block)) return false;
  std::string version;
  // A block that was read but holds no file version still counts as success; the version globals
  // then stay as the caller cleared them.
  if (platform::query_version_value(block, platform::kFileVersionValue, version))
    split_file_version(version);
  return true;
}

}  // namespace

// An empty result means that there is no log-in program to start: the folder is empty, the path
// does not resolve to an absolute native path, or no such file exists.
std::string Login_Program_In(std::string_view folder_text) {
  if (folder_text.empty()) return std::string();
  std::string login(folder_text);
  if (!is_separator(login.back())) login += '\\';
  login += kLoginProgram;
  // A relative folder is taken in the program folder.
  if (!platform::is_windows_path(login) && login.front() != '/') login = Program_Directory() + login;
  std::string native = platform::resolve_path(login);
  if (native.empty() || native.front() != '/' || !platform::file_exists(native)) return std::string();
  return native;
}

TList& Control_Describers() {
  if (!describers) describers = new TList();
  return *describers;
}

std::string Program_Directory() {
  std::string path = Program_File_Name();
  // The last separator is kept, so that callers can append a file name directly: "C:\Ed\Prog.exe"
  // gives "C:\Ed\".
  size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

uint32_t Start_Tick_Count() { return start_ticks; }

// Appends to both lists without clearing them. The line "AB,  Some text" gives the key "AB" and
// the value "Some text"; a line without a comma gets an empty key and becomes the value itself.
void Read_Alias_File(std::string_view file_name, std::vector<std::string>& keys,
                     std::vector<std::string>& values) {
  std::vector<std::string> lines;
  if (!Read_Text_Lines(file_name, lines)) return;
  for (const std::string& line : lines) {
    size_t comma = line.find(',');
    size_t value_start = comma == std::string::npos ? 0 : comma + 1;
    // The cast keeps bytes above 127 from turning negative, where char is signed, and being
    // skipped as blanks.
    while (value_start < line.size() && static_cast<unsigned char>(line[value_start]) <= ' ')
      ++value_start;
    keys.push_back(comma == std::string::npos ? std::string() : line.substr(0, comma));
    values.push_back(line.substr(value_start));
  }
}

void Load_Alias_Files() {
  // Read_Alias_File only appends, so without this a second load would double the entries.
  PT_Alias_Keys.clear();
  PT_Alias_Values.clear();
  TT_Alias_Keys.clear();
  TT_Alias_Values.clear();
  const std::string folder = Program_Directory();
  if (platform::file_exists(folder + "PT_Aliases.Dat"))
    Read_Alias_File(folder + "PT_Aliases.Dat", PT_Alias_Keys, PT_Alias_Values);
  if (platform::file_exists(folder + "TT_Aliases.Dat"))
    Read_Alias_File(folder + "TT_Aliases.Dat", TT_Alias_Keys, TT_Alias_Values);
}

// False means that the log-in program has been started instead; the path option and version steps
// are then not reached.
bool Initialize_Startup() {
  Control_Describers().Clear();
  // The low 32 bits of a millisecond count wrap after about 49.7 days.
  start_ticks = static_cast<uint32_t>(platform::tick_count_ms());
  Load_Alias_Files();
  Current_Language = "English";
  Argument_Text = Program_Arguments();

  std::string value;
  Not_Silent = Get_Option("SI|LENT", "NOSI|LENT", Argument_Text, value) != OPTION_GIVEN;

  User_Name.clear();
  // A given user name rules out the log-in program, even when the value is not a valid path part
  // and User_Name stays empty.
  if (Get_Option("US|ERNAME", "", Argument_Text, value) == OPTION_GIVEN) {
    if (Is_Path_Part(value)) User_Name = value;
  } else if (std::string login = Login_Program_In(VAK_Read_String(kCommonPathValue));
             !login.empty()) {
    // The log-in program asks for the user and starts this program again with USERNAME.
    if (platform::start_program({login, "-p", Program_File_Name()})) return false;
  }

  Path_Option.clear();
  if (Get_Option("P|ATH", "", Argument_Text, value) == OPTION_GIVEN) Path_Option = value;

  Version_Text.clear();
  Build_Number.clear();
  Version_Minor = 0;
  // Unreadable version information does not stop the start-up, but the exception file is then left
  // in place.
  if (!read_program_version()) return true;
  // The editor library's exception reports of the previous run.
  platform::delete_file(Exception_File_Name());
  return true;
}

void Finalize_Startup() {
  delete describers;
  // The null pointer lets Control_Describers make a new list if it is called again.
  describers = nullptr;
  PT_Alias_Keys.clear();
  PT_Alias_Values.clear();
  TT_Alias_Keys.clear();
  TT_Alias_Values.clear();
  Version_Text.clear();
  Build_Number.clear();
  Version_Minor = 0;
  User_Name.clear();
  Path_Option.clear();
  Current_Language.clear();
  Argument_Text.clear();
  Not_Silent = true;
}

}  // namespace foundation
