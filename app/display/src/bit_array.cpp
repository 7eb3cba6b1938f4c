#include "app_display/bit_array.h"

namespace display {

void TBit_Array::Set_Size(int32_t size) {
  if (size < 0) throw EBitsError();
  words_.resize((size_t(size) + 31) / 32, 0u);
  // Bits beyond the new end in the last word are cleared, so that growing again finds zeros.
  if (size % 32 != 0) words_.back() &= (1u << (size % 32)) - 1u;
  size_ = size;
}

bool TBit_Array::Get_Bit(int32_t index) const {
  if (index < 0) throw EBitsError();
  if (index >= size_) return false;
  return (words_[size_t(index) / 32] >> (index % 32)) & 1u;
}

void TBit_Array::Set_Bit(int32_t index, bool value) {
  if (index < 0) throw EBitsError();
  if (index >= size_) {
    if (!value) return;
    Set_Size(index + 1);
  }
  uint32_t& word = words_[size_t(index) / 32];
  if (value) word |= 1u << (index % 32);
  else word &= ~(1u << (index % 32));
}

}  // namespace display
