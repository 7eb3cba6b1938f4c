#pragma once
// An iterator over the keys of one data kind of a reference work through its catalogue entry's
// key operations, stepping over keys without data (the interlinear iterator runs two of them).
// It starts with the kind's whole range of keys, at its first key, Valid and without a restart.
//
// The steps stop at the ends of the range, and also where a damaged work's next (prior) key does
// not move forward (back), so that a loop over outside data always ends.
#include <cstdint>

#include "app_display/iterator.h"

namespace display {

class TBinary_Section_Iterator : public TReference_Work_Iterator {
 public:
  TBinary_Section_Iterator(int32_t work, uint8_t data_kind);

  Titerator_position Get_Position() override { return position_; }
  Titerator_range Get_Range() override { return range_; }
  uint8_t Get_Data_Kind() override { return data_kind_; }
  // The key or range, then Validate.
  void _Set_Key(uint32_t key) override;
  void _Set_Key_Range(Tkey_range range) override;
  void _Set_Range(Titerator_range range) override;
  // Stores the position as it is.
  void _Set_Position(Titerator_position position) override { position_ = position; }
  // The work's next (prior) key with data; false once the key leaves the range.
  bool _Move_To_Next() override;
  bool _Move_To_Prior() override;
  int32_t Compare_Keys(uint32_t a, uint32_t b) override;
  // Indexes count from the range's first key.
  int32_t Position_Index() override;
  int32_t Position_To_Index(Titerator_position position) override;
  Titerator_position Index_To_Position(int32_t index) override;
  // The work's count of keys from the range's first key to its last.
  int32_t Key_Count() override;
  // The range's last key minus its first (no + 1).
  int32_t Position_Count() override;
  int32_t Data_Size() override;
  // Reads the current key's data into the buffer; the length of what was read as a zero-ended
  // text (at most size), 0 when the read fails.
  int32_t Read(char* buffer, int32_t size) override;
  bool Render(TRender_Interface* ri) override;
  bool Render_As_Source(TRender_Interface* ri) override;

  // Asks the work to delete the current key; the work's answer.
  virtual bool Delete_Key();
  // No restart when the current key lies in the range and has data, else a restart pending.
  void Validate();

 private:
  bool step(bool forward);

  Titerator_position position_;
  Titerator_range range_;
  uint8_t data_kind_;
};

}  // namespace display
