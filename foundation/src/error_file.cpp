// The error file VLDR.ERR.
#include "foundation/error_file.h"

#include "foundation/startup.h"
#include "platform/files.h"
#include "platform/process.h"
#include "user_files.h"

namespace foundation {

// Empty means that there is no error file, and appending then does nothing.
std::string Error_Log_Name;

namespace {

constexpr std::string_view kErrorFile = "VLDR.ERR";

bool create_empty(const std::string& name) {
  return platform::write_log_file(name, std::string_view(), platform::LOG_CREATE_EMPTY);
}

}  // namespace

// Tries the Windows folder first, then the program folder. If neither file can be created, the
// name is cleared, which switches logging off.
void Create_Error_Log() {
  Error_Log_Name = Windows_Folder_File(kErrorFile);
  if (create_empty(Error_Log_Name)) return;
  const std::string program_folder = Program_Directory();
  // No separator is added, so the folder text must already end in one.
  Error_Log_Name = program_folder + std::string(kErrorFile);
  if (!program_folder.empty() && create_empty(Error_Log_Name)) return;
  Error_Log_Name.clear();
}

void Append_Error_Log(std::string_view text) {
  if (Error_Log_Name.empty()) return;
  std::string line = platform::timestamp_text(platform::local_time());
  line += ' ';
  line += text;
  line += '\n';
  // Adds to the file made by Create_Error_Log.
  platform::write_log_file(Error_Log_Name, line, platform::LOG_APPEND_EXISTING);
}

void Error_Log_Finalize_Unit() { Error_Log_Name.clear(); }

}  // namespace foundation
