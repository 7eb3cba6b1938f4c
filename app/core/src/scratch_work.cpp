#include "app_core/scratch_work.h"

#include <exception>
#include <string>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/new_reference_works.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "rwapi/manager_api.h"

namespace app_core {

namespace {

constexpr const char* kFile_Name = "LMTemp";
constexpr const char* kFull_Name = "Larkmoor Temporary";
constexpr const char* kShort_Name = "LM Temp";
constexpr const char* kAuthor = "Larkmoor";
constexpr const char* kRights = "Copyright Larkmoor";

int32_t& cached_index() {
  static int32_t index = -1;
  return index;
}

// The work's file name in the engine's folder of works (the first folder of its reference-work
// path when the engine names none), never in whatever folder the program was started from; ""
// when there is no such folder.
std::string Scratch_File_Name() {
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  if (manager == nullptr) return {};
  char folder[1024] = {};
  manager->api_default_path(folder, sizeof(folder));
  folder[sizeof(folder) - 1] = '\0';
  std::string file = folder;
  if (file.empty()) {
    const std::string path = Engine_Reference_Work_Path();
    file = path.substr(0, path.find(';'));
  }
  if (file.empty()) return {};
  if (file.back() != '\\' && file.back() != '/') file += file.find('\\') != std::string::npos ? '\\' : '/';
  return file + kFile_Name;
}

}  // namespace

int32_t Scratch_Reference_Work() {
  int32_t& index = cached_index();
  if (index != -1) return index;
  index = Find_Reference_Work(kFull_Name);
  if (index < 0) {
    try {
      const std::string file = Scratch_File_Name();
      index = file.empty() ? -1 : Create_Reference_Work(false, file, kFull_Name, kShort_Name, kAuthor, kRights, "", "", true);
    } catch (const std::exception&) {
      index = -1;
    }
  }
  if (index >= 0 && index < Reference_Work_List().Count()) Reference_Work_List().Get_Item(index)->Set_Excluded(true);
  return index;
}

void Forget_Scratch_Reference_Work() { cached_index() = -1; }

}  // namespace app_core
