#include "app_core/program_message_carrier.h"

namespace app_core {

namespace {
TProgram_Message_Carrier* carrier_ = nullptr;
}  // namespace

TProgram_Message_Carrier* Set_Program_Message_Carrier(TProgram_Message_Carrier* carrier) {
  TProgram_Message_Carrier* before = carrier_;
  carrier_ = carrier;
  return before;
}

TProgram_Message_Carrier& Program_Message_Carrier() {
  if (!carrier_) throw ENo_Message_Carrier();
  return *carrier_;
}

}  // namespace app_core
