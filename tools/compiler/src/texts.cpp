/*
 * Gives out message texts by number, taking them from a built-in table that loaded language lines
 * can override. A load fills one shared list of lines, and each lookup reads that list together
 * with the built-in text for the same number. Because the choice is made at lookup time, a load
 * affects the texts asked for after it, not strings already handed out. Before a load the list is
 * empty and the built-in texts serve.
 */
#include "texts.h"

#include <map>
#include <vector>

#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "platform/paths.h"

namespace compiler {
namespace {

constexpr std::string_view kLanguage_File = "VLDR.VLG";

// The numbers have gaps (3 to 12, 57 and 60, for example), so this is a map and not an array
// indexed by number. The views point at string literals and stay valid for the whole run. Marks
// such as $1 are returned as they stand; nothing here fills them in.
const std::map<int32_t, std::string_view>& built_in() {
  static const std::map<int32_t, std::string_view> texts = {
      {1, "Kavrel.DLL load failure: $1"},
      {2, "Kavrel.DLL is corrupt"},
      {13, "Unknown Error!"},
      {14, "Fatal Error!"},
      {15, "Invalid Data Error!"},
      {16, "Invalid Operation Error!"},
      {17, "I/O Error!"},
      {18, "Out of bounds Error!"},
      {19, "Data uninitialized Error!"},
      {20, "Mark"},
      {21, "Verify"},
      {22, "Compile"},
      {23, "Optimize"},
      {24, "Build"},
      {25, "Index"},
      {26, "Marking"},
      {27, "Verifying"},
      {28, "Compiling"},
      {29, "Optimizing"},
      {30, "Building"},
      {31, "Indexing"},
      {32, "Source reference works"},
      {33, "Dynamic reference works"},
      {34, "Static reference works"},
      {35, "Static reference work indexes"},
      {36, "Invalid extension"},
      {37, "Expected \"$1\" extension for $2"},
      {38, "Error"},
      {39, "Warning"},
      {40, "Done"},
      {41, "Aborted"},
      {42, "Exception"},
      {43, "Make complete"},
      {44, "Starting Process - Please Wait..."},
      {45, "Abort process?"},
      {46, "*** Prior messages deleted. Log file has all messages ***"},
      {47, "The operating system is out of memory or resources"},
      {48, "The specified file was not found"},
      {49, "The specified path was not found."},
      {50, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)"},
      {51, "The operating system denied access to the specified file"},
      {52, "The filename association is incomplete or invalid"},
      {53, "The DDE transaction could not be completed because other DDE transactions were being processed"},
      {54, "The DDE transaction failed"},
      {55, "The DDE transaction could not be completed because the request timed out"},
      {56, "The specified dynamic-link library was not found"},
      {58, "There is no application associated with the given filename extension"},
      {59, "There was not enough memory to complete the operation"},
      {61, "A sharing violation occurred"},
      {62, "Unknown ShellExecute() error"},
      {63, "A command is running. Wait until it ends, or close the window to stop it."},
      {64, "No database library owns the dynamic extension \"$1\" of the setting \"$2\"; \"$3\" is used"},
      {65, "$1 failed for $2: the make stopped there"},
      {1541, "Please reinstall Veldaro - missing persisted reference work path"},
      {1550, "Could not open kavrel.dat file"},
      {1551, "Missing \"Persistent Data Path\" in VAK"},
      {1552, "Facility $1, Code $2"},
      {1553, "$1 is not a reference work file"},
  };
  return texts;
}

std::vector<std::string>& language_lines() {
  // Allocated once and not deleted, so the list still exists while other static objects are
  // destroyed at exit.
  static auto* lines = new std::vector<std::string>();
  return *lines;
}

}  // namespace

std::string_view Built_In_Text(int32_t number) {
  const auto found = built_in().find(number);
  return found == built_in().end() ? std::string_view() : found->second;
}

void Load_Language_Texts(std::string_view language) {
  foundation::Current_Language = platform::ascii_upper(language.empty() ? "English" : language);
  // The file name is joined on without a separator, so the directory has to end with one.
  Load_Language_File(foundation::Program_Directory() + std::string(kLanguage_File));
}

// Replaces the lines of an earlier load. An empty path skips the read, and the clear on failure
// keeps old lines from outliving a load that found nothing.
void Load_Language_File(const std::string& path) {
  // Without the file every message keeps its built-in text.
  if (path.empty() || !foundation::Read_Language_File(path, language_lines()))
    language_lines().clear();
}

std::string Text(int32_t number) {
  return foundation::Language_Line(language_lines(), number, Built_In_Text(number));
}

}  // namespace compiler
