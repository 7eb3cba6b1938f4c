// Writes the start-up log entries.
#include "core/startlog.h"

#include <ctime>
#include <string>

#include "platform/files.h"

namespace kvutil {

void startup_log(const char* build_date, const char* message, const char* source_file,
                 uint32_t line) {
  std::string entry = build_date ? build_date : "";
  entry += ' ';
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char time_text[32] = {};
  // The C library's 24-character time text, as asctime gives it.
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(time_text, sizeof time_text, "%a %b %e %H:%M:%S %Y", &local);
  entry += time_text;
  entry += '\n';
  entry += ": ";
  entry += message ? message : "";
  entry += " in File: ";
  entry += source_file ? source_file : "";
  entry += " at line ";
  entry += std::to_string(line);
  entry += '\n';
  entry += '\0';

  // The drive folder always exists on the system this log was made for.
  platform::create_directories("c:\\");
  // One append: processes that log at once never overwrite each other's entries.
  platform::write_log_file("c:\\vldrinit.log", entry, platform::LOG_APPEND_OR_CREATE);
}

}  // namespace kvutil
