// Reads of a key's record into a caller's buffer.
#include "app_core/reference_work_info.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"

namespace app_core {

bool TReference_Work_Info::Read_Key(uint8_t kind, uint32_t key, void* buffer, uint32_t size) const {
  if (!buffer || size == 0 || !Has_Data(kind, key)) return false;
  return engine_work_->api_read(uint32_t(foundation::Data_Kind_Section(kind)), key, buffer, size);
}

}  // namespace app_core
