/*
 * Writes one text report about an exception to a file whose name is set beforehand. With no name
 * set, or with something already at that path, nothing is written, so an earlier report stays as
 * it is.
 */
#include "app_display/exception_report.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/paths.h"

namespace display {

namespace {
std::string& file_name() {
  static std::string name;
  return name;
}
}  // namespace

void Set_Exception_File_Name(const std::string& name) { file_name() = name; }
const std::string& Exception_File_Name() { return file_name(); }

void Write_Exception_Report(const std::string& class_name, const std::string& message,
                            const std::vector<std::string>& lines) {
  if (file_name().empty()) return;
  const std::string path = platform::resolve_path(file_name());
  std::error_code error;
  // A failed lookup counts like an existing file: when the path's state is unknown the report is
  // dropped.
  if (std::filesystem::exists(path, error) || error) return;
  std::string text = class_name + " Exception report: " + message + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  // Written whole, never through a link at the file's name.
  platform::write_log_file(path, text, platform::LOG_CREATE_EMPTY);
}

}  // namespace display
