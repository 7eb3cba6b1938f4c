#include "app_core/help.h"

#include "app_core/engine_bridge.h"
#include "foundation/utility_system.h"
#include "foundation/vak_access.h"

namespace app_core {

namespace {

THelp_Viewer& viewer() {
  static THelp_Viewer registered;
  return registered;
}

}  // namespace

void Register_Help_Viewer(THelp_Viewer help_viewer) { viewer() = std::move(help_viewer); }

void Show_Help_Context(int32_t context, bool popup) {
  if (!viewer()) throw ENo_Help_Viewer();
  viewer()(context, popup);
}

namespace {

// The first folder of the list (separated by ";") that holds the file, with "\\" at its end;
// empty when none does.
std::string folder_holding(const std::string& folders, const std::string& file_name) {
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(';', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    if (folder.back() != '\\') folder += '\\';
    if (foundation::utility::File_Exists_Quiet(folder + file_name)) return folder;
  }
  return std::string();
}

}  // namespace

std::string Find_Help_Folder(const std::string& file_name) {
  std::string folder = folder_holding(foundation::Help_Path(), file_name);
  if (folder.empty()) folder = folder_holding(foundation::Reference_Work_Path(), file_name);
  if (folder.empty()) folder = Configured_Installation_Path() + "\\Help\\";
  return folder;
}

namespace {
int32_t help_work_ = -1;
}  // namespace

int32_t Help_Work_Index() { return help_work_; }

void Set_Help_Work_Index(int32_t work) { help_work_ = work; }

}  // namespace app_core
