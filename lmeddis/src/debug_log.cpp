#include "debug_log.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace lmeddis {

std::string Debug_Log_Path() { return platform::resolve_path(DEBUG_LOG_NAME); }

void Debug_Log(const std::string& message) {
  try {
    const std::string path = Debug_Log_Path();
    const std::string line = platform::timestamp_text(platform::local_time()) + " " + message + "\r\n";
    if (platform::write_log_file(path, line, platform::LOG_APPEND_OR_CREATE)) return;
    // The drive's folder may not be there yet.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    platform::write_log_file(path, line, platform::LOG_APPEND_OR_CREATE);
  } catch (...) {
    // Input and output errors of the log are ignored.
  }
}

}  // namespace lmeddis
