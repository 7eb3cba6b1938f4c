#include "app_core/program_globals.h"

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"

namespace app_core {

namespace {
int32_t global_reference_work_id = -1;
}  // namespace

int32_t Global_Reference_Work_Id() { return global_reference_work_id; }

void Create_Global_Managers() {
  Treference_work_api* work = Get_Engine().reference_work(0xFFFFFFFFu);
  if (!work) return;
  global_reference_work_id = int32_t(work->api_id());
  Destroy_Engine_Object(work);
}

}  // namespace app_core
