#include "status_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace compiler {
namespace {

std::string io_failure(const char* what, const std::string& file, int error) {
  return std::string(what) + " " + file + ": " + std::strerror(error);
}

}  // namespace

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
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw EIn_Out_Error(io_failure("Cannot create the log file", name, errno));
  ::close(fd);
  name_ = name;
}

void TLog_File::Append_Log_Line(std::string_view line) const {
  if (name_.empty()) return;
  const int fd = ::open(name_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw EIn_Out_Error(io_failure("Cannot open the log file", name_, errno));
  std::string bytes(line);
  bytes += "\r\n";
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      throw EIn_Out_Error(io_failure("Cannot write the log file", name_, error));
    }
    done += size_t(n);
  }
  if (::close(fd) != 0) throw EIn_Out_Error(io_failure("Cannot write the log file", name_, errno));
}

}  // namespace compiler
