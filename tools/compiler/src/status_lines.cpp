/*
 * Turns message texts into status lines and appends them to a log file named after the work. The
 * first line of a message carries the time and the progress count, and the others are indented by
 * a tab. TLog_File remembers the current name, and both creating and appending go through Write,
 * which turns a failure into an exception.
 */
#include "status_lines.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/errors.h"
#include "platform/files.h"

namespace compiler {

// Two line feeds in a row count as one break: "a\n\nb" gives "a" and "b", while a third feed adds
// an empty line between them. The result has at least one line, even for an empty text.
std::vector<std::string> Split_Status_Text(std::string_view text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t feed = text.find('\n', at);
    if (feed == std::string_view::npos) {
      lines.emplace_back(text.substr(at));
      return lines;
    }
    lines.emplace_back(text.substr(at, feed - at));
    at = feed + 1;
    if (at < text.size() && text[at] == '\n') ++at;
  }
}

std::vector<std::string> Status_Lines(std::string_view text, const std::optional<std::string>& kind,
                                      int32_t current, std::string_view time) {
  // With a current value of 12, the kind "Warning" gives "Warning (12): " and a plain message
  // gives "12: ".
  const std::string prefix =
      (kind ? *kind + " (" + std::to_string(current) + "): " : std::to_string(current) + ": ");
  std::vector<std::string> lines = Split_Status_Text(text);
  for (size_t i = 0; i < lines.size(); ++i)
    lines[i] = i == 0 ? std::string(time) + "\t" + prefix + lines[i] : "\t" + lines[i];
  return lines;
}

std::string Time_Of_Day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string Log_File_Name(std::string_view work_directory, std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  const size_t dot = name.find('.');
  const std::string_view stem = dot == std::string_view::npos ? std::string_view() : name.substr(0, dot + 1);
  return std::string(work_directory) + std::string(stem) + "log";
}

void TLog_File::Set_Log_File(std::string_view work_directory, std::string_view path) {
  const std::string name = Log_File_Name(work_directory, path);
  if (name == name_) return;
  // Writing nothing creates the file or shows at once that it cannot be written. The name is
  // stored only afterwards, so a failed attempt is tried again on the next call.
  Write(name, "", "Cannot create the log file");
  name_ = name;
}

void TLog_File::Append_Log_Line(std::string_view line) const {
  // Lines that come before a log file is set are dropped without an error.
  if (name_.empty()) return;
  std::string bytes(line);
  bytes += "\r\n";
  Write(name_, bytes, "Cannot write the log file");
}

void TLog_File::Write(const std::string& name, std::string_view bytes, const char* what) {
  // Never through a symbolic link at the log's name, and only into a regular file: a link planted
  // in the work folder would otherwise have the compile write where it points.
  uint32_t code = 0;
  // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
  errno = 0;
  if (platform::write_log_file(name, bytes, platform::LOG_APPEND_OR_CREATE, &code)) return;
  const int error = errno;
  const bool refused = code == platform::ERR_ACCESS_DENIED && (error == 0 || error == ELOOP || error == ENXIO);
  // When no cause was recorded, the message falls back to the text of a general input/output
  // error.
  throw EIn_Out_Error(std::string(what) + " " + name + ": " +
                      (refused ? "a symbolic link or something other than a file stands at its name"
                               : std::strerror(error != 0 ? error : EIO)));
}

}  // namespace compiler
