/*
 * Turns a command line into a command and a file name, and keeps the table that ties file kinds to
 * their extensions. Command names are looked up in the message table by command number, so the
 * messages must stay in the order of TCommand. The dynamic extension alone is not fixed: it is
 * worked out from a configuration value and copied into the table by Fill_File_Kinds, which must
 * run before File_Kinds gives anything but empty records.
 */
#include "commands.h"

#include <cstdio>

#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "platform/paths.h"
#include "texts.h"

namespace compiler {
namespace {

constexpr std::string_view kDefault_Dynamic_Extension = ".kdr";

std::array<TFile_Info_Record, 4>& file_kinds() {
  static std::array<TFile_Info_Record, 4> kinds;
  return kinds;
}

// The codes of the library table as the engine reads "Installed Components": its first
// character separates the elements, each "library,code"; an element without a comma is skipped.
std::vector<std::string> library_codes(std::string_view value) {
  // For ";x,ab;y,cd" the separator is ";" and the codes are ab and cd. For "x,ab" the x itself is
  // the separator, the only element is ",ab" and its code is ab.
  std::vector<std::string> codes;
  if (value.empty()) return codes;
  const char separator = value.front();
  size_t start = 1;
  while (start <= value.size()) {
    size_t end = value.find(separator, start);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view element = value.substr(start, end - start);
    const size_t comma = element.find(',');
    if (comma != std::string_view::npos) codes.emplace_back(element.substr(comma + 1));
    start = end + 1;
  }
  return codes;
}

// The position of the name's first character: after the last folder separator.
size_t name_start(std::string_view file) {
  const size_t separator = file.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string Command_Name(TCommand command) { return Text(MSG_FIRST_COMMAND + command); }

std::string Progress_Word(TCommand command) { return Text(MSG_FIRST_PROGRESS + command); }

TDynamic_Extension Dynamic_Extension_Of(std::string_view installed_components) {
  const size_t comma = installed_components.find(',');
  if (installed_components.empty() || comma == std::string_view::npos)
    return {std::string(kDefault_Dynamic_Extension), ""};
  const std::string code(installed_components.substr(comma + 1, 2));
  // The code was cut to two characters, but a library's code is compared whole: ";x,abc" gives ab,
  // which does not equal abc, so the fallback below is taken.
  for (const std::string& owned : library_codes(installed_components))
    if (platform::ascii_iequals(owned, code)) return {"." + code + "l", ""};
  std::string note = Text(MSG_EXTENSION_FALLBACK);
  note = foundation::Substitute_3(note, "." + code + "l", installed_components,
                                  kDefault_Dynamic_Extension);
  return {std::string(kDefault_Dynamic_Extension), note};
}

TDynamic_Extension Dynamic_Extension() {
  return Dynamic_Extension_Of(foundation::VAK_Read_String(kInstalled_Components));
}

const std::array<TFile_Info_Record, 4>& File_Kinds() { return file_kinds(); }

void Fill_File_Kinds() {
  // The dynamic extension is read once here. A later change of the configuration reaches the table
  // only through another call, and the fallback note is not kept.
  const std::string extensions[4] = {".ktx", Dynamic_Extension().extension, ".ksr", ".kix"};
  for (int32_t kind = 0; kind < 4; ++kind)
    file_kinds()[kind] = {Text(MSG_FIRST_KIND + kind), extensions[kind]};
}

int32_t Find_Command(std::string_view name) {
  for (int32_t command = 0; command < kCommand_Count; ++command)
    if (platform::ascii_iequals(name, Command_Name(TCommand(command)))) return command;
  return -1;
}

TCommand_Line Parse_Command_Line(const std::vector<std::string>& parameters) {
  TCommand_Line line;
  if (parameters.empty()) return line;
  if (parameters.size() > 1) {
    line.error = "Too many parameters";
    return line;
  }
  const std::string& parameter = parameters.front();
  if (parameter == "?") {
    line.error = "Commands are: Mark, Verify, Compile, Optimize, Build, and Index";
    return line;
  }
  if (parameter.empty() || (parameter[0] != '-' && parameter[0] != '/')) {
    line.error = "Expected switch character ('-' or '/')";
    return line;
  }
  // Only the first colon ends the command name, so a drive letter survives: "-Compile:C:\a.ktx"
  // has it at position 8, which gives the name Compile and the file C:\a.ktx.
  const size_t colon = parameter.find(':', 1);
  if (colon == std::string::npos) {
    line.error = "Expected ':'";
    return line;
  }
  const std::string name = parameter.substr(1, colon - 1);
  const int32_t command = Find_Command(name);
  if (command < 0) {
    line.error = "Unknown command '" + name + "'";
    return line;
  }
  line.file = parameter.substr(colon + 1);
  if (line.file.empty()) {
    line.error = "Expected file name following ':'";
    return line;
  }
  // Set only after every check has passed; a result with an error text still carries the default
  // command, which means nothing then.
  line.given = true;
  line.command = TCommand(command);
  return line;
}

std::string Command_Line_Error_Text(std::string_view error) {
  return std::string(error) + "\r\nUsage: compiler -<command>:<file>";
}

std::string File_Extension(std::string_view file) {
  const size_t dot = file.rfind('.');
  // A dot in a folder name does not count: in "a.b/file" the dot is at 1 and the name starts at 4,
  // so there is no extension.
  if (dot == std::string_view::npos || dot < name_start(file)) return std::string();
  return std::string(file.substr(dot));
}

std::string Without_Extension(std::string_view file) {
  return std::string(file.substr(0, file.size() - File_Extension(file).size()));
}

}  // namespace compiler
