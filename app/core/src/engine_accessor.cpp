#include "app_core/engine_accessor.h"

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"

namespace app_core {

int32_t Engine_Work_Id(int32_t catalogue_index) { return catalogue_index; }

Tex_image_api* Engine_Image(int32_t catalogue_index, int32_t image) {
  return Get_Engine().ex_image(uint32_t(Engine_Work_Id(catalogue_index)), uint32_t(image));
}

}  // namespace app_core
