#include "app_core/scratch_work.h"

#include <exception>
#include <string>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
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

// Makes the dynamic work and enters it in the catalogue; -1 on any failure.
int32_t create_scratch_work() {
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  if (manager == nullptr) return -1;
  // The work goes into the engine's folder of works, never into whatever folder the program was
  // started from.
  char folder[1024] = {};
  manager->api_default_path(folder, sizeof(folder));
  folder[sizeof(folder) - 1] = '\0';
  std::string file = folder;
  if (!file.empty() && file.back() != '\\' && file.back() != '/') file += file.find('\\') != std::string::npos ? '\\' : '/';
  file += kFile_Name;
  char extension[10] = {};
  const char* made = manager->api_create_reference_work_ex(file.c_str(), kAuthor, kRights, kFull_Name, kShort_Name, "",
                                                           extension, sizeof(extension));
  if (made == nullptr || *made == '\0') return -1;
  const std::string created = made;
  const uint32_t id = manager->api_install_reference_work(created.c_str());
  if (id == 0xFFFFFFFFu || id > uint32_t(Reference_Work_List().Count())) return -1;
  TReference_Work_Info* entry = TReference_Work_Info::Create(int32_t(id));
  if (entry == nullptr) return -1;
  Reference_Work_List().Insert(int32_t(id), entry);
  return int32_t(id);
}

}  // namespace

int32_t Scratch_Reference_Work() {
  int32_t& index = cached_index();
  if (index != -1) return index;
  index = Find_Reference_Work(kFull_Name);
  if (index < 0) {
    try {
      index = create_scratch_work();
    } catch (const std::exception&) {
      index = -1;
    }
  }
  if (index >= 0 && index < Reference_Work_List().Count()) Reference_Work_List().Get_Item(index)->Set_Excluded(true);
  return index;
}

void Forget_Scratch_Reference_Work() { cached_index() = -1; }

}  // namespace app_core
