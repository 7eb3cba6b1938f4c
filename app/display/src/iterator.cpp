#include "app_display/iterator.h"

#include <algorithm>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/debug_aids.h"
#include "foundation/trace.h"
#include "foundation/utility_numbers.h"

namespace display {

// TIterator

TIterator::TIterator() : iterator_id_(foundation::Next_Object_Id()) {}

uint32_t TIterator::Get_Key() { return Get_Position().key; }

Tkey_range TIterator::Get_Key_Range() {
  const Titerator_range range = Get_Range();
  return Tkey_range(range.first.key, range.last.key);
}

Titerator_range TIterator::Get_Paragraphs_Range() { return Get_Range(); }

Titerator_position TIterator::Get_Position() { return Make_Position(0, 0); }

Titerator_range TIterator::Get_Range() { return Titerator_range(Make_Position(0, 0), Make_Position(0, 0)); }

bool TIterator::_Move_To_First() {
  Set_Position(Get_Range().first);
  Set_Restart(false);
  return true;
}

bool TIterator::_Move_To_Last() {
  Set_Position(Get_Range().last);
  Set_Restart(false);
  return true;
}

bool TIterator::_Move_To_Next() { return false; }
bool TIterator::_Move_To_Prior() { return false; }
void TIterator::_Set_Key(uint32_t) {}
void TIterator::_Set_Key_Range(Tkey_range) {}
void TIterator::_Set_Position(Titerator_position) {}
void TIterator::_Set_Range(Titerator_range) {}

int32_t TIterator::Compare_Keys(uint32_t a, uint32_t b) {
  const int64_t difference = int64_t(a) - int64_t(b);
  return int32_t(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

int32_t TIterator::Position_Index() { return int32_t(Get_Position().key); }
int32_t TIterator::Data_Size() { return 0; }
Titerator_position TIterator::Index_To_Position(int32_t index) { return Make_Position(0, uint32_t(index)); }

int32_t TIterator::Key_Count() {
  const Titerator_range range = Get_Range();
  return int32_t(range.last.key - range.first.key + 1);
}

int32_t TIterator::Position_To_Index(Titerator_position position) { return int32_t(position.key); }
int32_t TIterator::Read(char*, int32_t) { return 0; }

void TIterator::Set_Restart(bool flag) {
  restart_pending_ = flag;
  valid_ = true;
}

void TIterator::Set_Key(uint32_t key) {
  _Set_Key(key);
  Set_Restart(false);
}

void TIterator::Set_Position(Titerator_position position) {
  _Set_Position(position);
  Set_Restart(false);
}

void TIterator::Set_Key_Range(Tkey_range range) {
  _Set_Key_Range(range);
  Set_Restart(true);
}

void TIterator::Set_Range(Titerator_range range) {
  _Set_Range(range);
  Set_Restart(true);
}

bool TIterator::Move_To_First() {
  const bool moved = _Move_To_First();
  if (moved) Set_Restart(false);
  valid_ = moved;
  return moved;
}

bool TIterator::Move_To_Last() {
  const bool moved = _Move_To_Last();
  if (moved) Set_Restart(false);
  valid_ = moved;
  return moved;
}

bool TIterator::Move_To_Next() {
  const bool moved = restart_pending_ ? Move_To_First() : _Move_To_Next();
  valid_ = moved;
  return moved;
}

bool TIterator::Move_To_Prior() {
  const bool moved = restart_pending_ ? Move_To_Last() : _Move_To_Prior();
  valid_ = moved;
  return moved;
}

// TGeneric_Iterator

bool TGeneric_Iterator::Get_Read_Only() { return true; }
int32_t TGeneric_Iterator::Get_Reference_Work() { return -1; }
uint8_t TGeneric_Iterator::Get_Data_Kind() { return 0; }
void TGeneric_Iterator::Set_Read_Only(bool) {}
void TGeneric_Iterator::Set_Reference_Work(int32_t) {}
void TGeneric_Iterator::Editor_Cleared() {}
void TGeneric_Iterator::Invalidate_Cache() {}

// TReference_Work_Iterator

namespace {

app_core::TReference_Work_Info& entry_of(int32_t work) {
  // Raises foundation::EList_Error for an index outside the catalogue.
  app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
  if (!entry) throw EIterator("No catalogue entry for reference work " + std::to_string(work));
  return *entry;
}

// An operation the iterator leaves unbuilt: the library's build asks about it first ("to do"),
// then both builds refuse it.
[[noreturn]] void Not_Built(const char* text) {
  debug_aids::To_Do(text);
  throw EIterator(text);
}

}  // namespace

TReference_Work_Iterator::TReference_Work_Iterator(int32_t work) : reference_work_(work) {
  if (work != -1) {
    app_core::TReference_Work_Info& entry = entry_of(work);
    Restart();
    Set_Restart(false);
    entry.Attach_Work();
  }
  serial_number_ = foundation::utility::Next_Serial_Number();
}

TReference_Work_Iterator::~TReference_Work_Iterator() {
  if (reference_work_ == -1) return;
  // Also while an exception unwinds: the use is given back here and nowhere else, and a
  // catalogue that no longer holds the entry has nothing to give it back to.
  try {
    app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
    if (reference_work_ >= 0 && reference_work_ < catalogue.Count())
      if (app_core::TReference_Work_Info* entry = catalogue.Get_Item(reference_work_)) entry->Detach_Work();
  } catch (...) {
  }
}

app_core::TReference_Work_Info& TReference_Work_Iterator::Entry() const {
  if (reference_work_ == -1) throw EIterator("The iterator is bound to no reference work");
  return entry_of(reference_work_);
}

int32_t TReference_Work_Iterator::Data_Size() { Not_Built("Data_Size() shouldn't be called"); }

int32_t TReference_Work_Iterator::Read(char*, int32_t) { Not_Built("Read() shouldn't be called"); }

bool TReference_Work_Iterator::Get_Read_Only() { return reference_work_ == -1 || Entry().Is_Read_Only(); }

void TReference_Work_Iterator::Set_Read_Only(bool flag) {
  if (reference_work_ != -1) Entry().Set_Read_Only(flag);
}

void TReference_Work_Iterator::Set_Reference_Work(int32_t work) {
  if (!Can_Change_Reference_Work()) throw EIterator("Cannot change reference work on iterator");
  // The new entry is looked up first, so that an index outside the catalogue changes nothing.
  app_core::TReference_Work_Info* next = work == -1 ? nullptr : &entry_of(work);
  if (reference_work_ != -1) Entry().Detach_Work();
  reference_work_ = work;
  if (next) next->Attach_Work();
}

void TReference_Work_Iterator::Set_Paragraph_Key_Sync(bool) { throw EIterator("Paragraph/Key Sync not supported"); }

int32_t TReference_Work_Iterator::Scroll_Position(int32_t percentage) {
  return Position_Index() * 100 + std::clamp(percentage, 1, 100) - 1;
}

bool TReference_Work_Iterator::Has_Data(uint32_t key) {
  return reference_work_ != -1 && Entry().Has_Data(Get_Data_Kind(), key);
}

bool TReference_Work_Iterator::Render(TRender_Interface*) { Not_Built("Render() shouldn't be called"); }

int32_t TReference_Work_Iterator::Position_Count() { Not_Built("Position_Count() shouldn't be called"); }

void TReference_Work_Iterator::Set_Search(uint32_t, uint32_t) {
  throw EIterator("Set_Search not supported - use Set_Search_Supported to detect");
}

bool TReference_Work_Iterator::Render_As_Source(TRender_Interface*) {
  Not_Built("Render_As_Source() shouldn't be called");
}

void Make_Key_Tag(Ttag& tag, uint32_t value) {
  tag.type = TAG_KEYS;
  tag.value = value;
  tag.offset = 0;
}

}  // namespace display
