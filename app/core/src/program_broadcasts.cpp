#include "app_core/program_broadcasts.h"

namespace app_core {

namespace {

TProgram_Broadcaster* broadcaster_ = nullptr;

}  // namespace

void Set_Program_Broadcaster(TProgram_Broadcaster* broadcaster) { broadcaster_ = broadcaster; }

void Broadcast_Reload_RSK(uint32_t engine_work, uint8_t kind, uint32_t first, uint32_t last) {
  if (!broadcaster_) throw ENo_Broadcaster();
  broadcaster_->Broadcast_Reload_RSK(engine_work, kind, first, last);
}

}  // namespace app_core
