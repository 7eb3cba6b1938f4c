#include "app_display/exception_report.h"

#include <filesystem>
#include <fstream>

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
  if (std::filesystem::exists(path, error) || error) return;
  std::ofstream out(path, std::ios::binary);
  if (!(out << class_name << " Exception report: " << message << "\r\n")) return;
  for (const std::string& line : lines)
    if (!(out << line << "\r\n")) return;
}

}  // namespace display
