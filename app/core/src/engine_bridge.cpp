#include "app_core/engine_bridge.h"

#include "engine_api/creator.h"

namespace app_core {

namespace {
Tcreator* engine = nullptr;
}  // namespace

Tcreator& Get_Engine() {
  if (!engine) throw ENo_Engine();
  return *engine;
}

void Use_Engine(Tcreator* root) { engine = root; }

void Destroy_Engine_Object(Tapi_base* object) {
  if (object) object->api_destroy();
}

}  // namespace app_core
