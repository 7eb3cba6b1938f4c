/*
 * Walks the keys of one data kind in a work, within a key range, and reads, renders or deletes the
 * data at the current key. A position here is a key with 0 as its other part, and the lookups go
 * to the work's catalogue entry. Setting a key or a range ends in Validate, which marks the
 * iterator for restart when the current key cannot be used. Moves in both directions share step,
 * which passes over keys without data.
 */
#include "app_display/binary_section_iterator.h"

#include <cstring>

#include "app_core/reference_work_info.h"
#include "app_display/render_interface.h"

namespace display {

TBinary_Section_Iterator::TBinary_Section_Iterator(int32_t work, uint8_t data_kind)
    : TReference_Work_Iterator(work), data_kind_(data_kind) {
  app_core::TReference_Work_Info& entry = Entry();
  range_ = Titerator_range(Make_Position(0, entry.First_Key(data_kind)), Make_Position(0, entry.Last_Key(data_kind)));
  position_ = range_.first;
  // The mark is cleared after Restart, so a new iterator begins unmarked without its first key
  // having been validated.
  Restart();
  Set_Restart(false);
}

// A key is usable when it lies in the range, both ends included, and holds data.
void TBinary_Section_Iterator::Validate() {
  const uint32_t key = position_.key;
  Set_Restart(!(key >= range_.first.key && key <= range_.last.key && Entry().Has_Data(data_kind_, key)));
}

void TBinary_Section_Iterator::_Set_Key(uint32_t key) {
  position_ = Make_Position(0, key);
  Validate();
}

void TBinary_Section_Iterator::_Set_Key_Range(Tkey_range range) {
  range_ = Titerator_range(Make_Position(0, range.first), Make_Position(0, range.last));
  Validate();
}

void TBinary_Section_Iterator::_Set_Range(Titerator_range range) {
  range_ = range;
  Validate();
}

// The position moves before the checks, so a failed step leaves it on the key that ended the walk,
// not on the last good one. With the range 10 to 20 and the position at 20, a next key of 25
// returns false and the position stays at 25.
bool TBinary_Section_Iterator::step(bool forward) {
  app_core::TReference_Work_Info& entry = Entry();
  for (;;) {
    const uint32_t from = position_.key;
    const uint32_t key = forward ? entry.Next_Key(data_kind_, from) : entry.Prior_Key(data_kind_, from);
    position_ = Make_Position(0, key);
    if (key < range_.first.key || key > range_.last.key) return false;
    // A work whose keys do not move on is damaged: the walk ends there.
    if (forward ? key <= from : key >= from) return false;
    if (entry.Has_Data(data_kind_, key)) return true;
  }
}

bool TBinary_Section_Iterator::_Move_To_Next() { return step(true); }
bool TBinary_Section_Iterator::_Move_To_Prior() { return step(false); }

int32_t TBinary_Section_Iterator::Compare_Keys(uint32_t a, uint32_t b) { return Entry().Compare_Keys(data_kind_, a, b); }

int32_t TBinary_Section_Iterator::Position_Index() { return Position_To_Index(position_); }

int32_t TBinary_Section_Iterator::Position_To_Index(Titerator_position position) {
  return Entry().Key_To_Index(data_kind_, position.key, range_.first.key);
}

// Inverse of Position_To_Index: both count from the first key of the range, so an index goes stale
// when the range changes.
Titerator_position TBinary_Section_Iterator::Index_To_Position(int32_t index) {
  return Make_Position(0, Entry().Index_To_Key(data_kind_, uint32_t(index), range_.first.key));
}

int32_t TBinary_Section_Iterator::Key_Count() {
  return int32_t(Entry().Key_Count(data_kind_, range_.first.key, range_.last.key));
}

int32_t TBinary_Section_Iterator::Position_Count() { return int32_t(range_.last.key - range_.first.key); }

int32_t TBinary_Section_Iterator::Data_Size() { return int32_t(Entry().Data_Size(data_kind_, position_.key)); }

// The result is the length up to the first zero byte, not the bytes stored: "abc" and a zero in a
// buffer of 8 gives 3. Without a zero byte it is the full size, and the buffer is then
// unterminated.
int32_t TBinary_Section_Iterator::Read(char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  if (!Entry().Read_Key(data_kind_, position_.key, buffer, uint32_t(size))) return 0;
  return int32_t(strnlen(buffer, size_t(size)));
}

bool TBinary_Section_Iterator::Render(TRender_Interface* ri) {
  Entry().Render_Key(data_kind_, position_.key, ri, false);
  return true;
}

bool TBinary_Section_Iterator::Render_As_Source(TRender_Interface* ri) {
  Entry().Render_Key(data_kind_, position_.key, ri, true);
  return true;
}

bool TBinary_Section_Iterator::Delete_Key() { return Entry().Delete_Key(data_kind_, position_.key); }

}  // namespace display
