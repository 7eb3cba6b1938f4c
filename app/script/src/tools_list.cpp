#include "app_script/tools_list.h"

#include "foundation/utility_numbers.h"

namespace app_script {

TTools_List::TTools_List() : serial_(foundation::utility::Next_Serial_Number()) {}

bool TTools_List::Has_Bit(int32_t slot, uint32_t mask) const {
  if (slot < 0 || slot >= Count()) return false;
  return (bits_[size_t(slot)] & mask) != 0;
}

void TTools_List::Set_Bit(int32_t slot, uint32_t mask, bool on) {
  if (slot < 0) return;
  if (slot >= Count()) bits_.resize(size_t(slot) + 1, 0);
  if (on)
    bits_[size_t(slot)] |= mask;
  else
    bits_[size_t(slot)] &= ~mask;
}

}  // namespace app_script
