#pragma once
// An array of bits that grows when a bit past its end is set: the bits are kept in 32-bit words
// ((size + 31) div 32 of them), bit i in word i div 32 at bit i mod 32.
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace display {

// Raised with "Bits index out of range" for a negative index or size.
class EBitsError : public std::out_of_range {
 public:
  EBitsError() : std::out_of_range("Bits index out of range") {}
};

class TBit_Array {
 public:
  int32_t Size() const { return size_; }
  // New words are zero; words no longer needed are dropped.
  void Set_Size(int32_t size);
  // False at or past the end.
  bool Get_Bit(int32_t index) const;
  // Past the end, clearing does nothing and setting grows the array to index + 1 bits.
  void Set_Bit(int32_t index, bool value);

 private:
  std::vector<uint32_t> words_;
  int32_t size_ = 0;
};

}  // namespace display
