/*
 * Offers one string table interface over two kinds of storage: an engine table when one is held,
 * otherwise a vector of its own. The two differ at the edges, since a bad index gives an empty
 * string from the engine table but throws for the vector, and an engine table refuses deletion. A
 * second class gives access to a replaceable table and keeps it attached while in use.
 */
#include "app_display/string_table.h"

#include <algorithm>

#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/string_table_api.h"
#include "foundation/utility_numbers.h"
#include "platform/paths.h"

namespace display {

namespace {

bool less_without_case(const std::string& a, const std::string& b) {
  return platform::ascii_upper(a) < platform::ascii_upper(b);
}

}  // namespace

TString_Table::TString_Table() : serial_(foundation::utility::Next_Serial_Number()) {}

// A null table is never marked as owned, and the object then works on its vector.
TString_Table::TString_Table(Tstring_table_api_base* table, bool owned)
    : table_(table), owned_(owned && table), serial_(foundation::utility::Next_Serial_Number()) {}

TString_Table::TString_Table(bool case_sensitive, bool allow_duplicates)
    : serial_(foundation::utility::Next_Serial_Number()) {
  table_ = app_core::Get_Engine().unsorted_string_table(case_sensitive, allow_duplicates);
  owned_ = table_ != nullptr;
}

TString_Table::~TString_Table() { Release_Table(); }

void TString_Table::Release_Table() {
  // A borrowed table is only forgotten. Resetting both fields makes a second call harmless, as
  // when the destructor runs after Clear.
  if (table_ && owned_) app_core::Destroy_Engine_Object(table_);
  table_ = nullptr;
  owned_ = false;
}

foundation::TEmancipated_Object* TString_Table::Attach() {
  // The counter is made at the first Attach, so a table that is never attached has none and its
  // Detach throws.
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  return counter_->Attach(" in TString_Table.Attach");
}

void TString_Table::Detach() {
  if (!counter_) throw std::logic_error("TString_Table.Detach of a table that was never attached");
  counter_->Detach(this, " in TString_Table.Detach");
}

std::string TString_Table::Get_String(int32_t index) const {
  if (table_) {
    // Negative indexes are caught before the cast, which would turn them into large unsigned
    // numbers.
    const char* text = index < 0 ? nullptr : table_->address(uint32_t(index));
    return text ? std::string(text) : std::string();
  }
  if (index < 0 || size_t(index) >= strings_.size())
    throw EString_Table("List index out of bounds (" + std::to_string(index) + ")");
  return strings_[size_t(index)];
}

int32_t TString_Table::Count() const {
  // The sum is unsigned, so a last index of 4294967295 wraps to a count of 0.
  if (table_) return int32_t(table_->last_index() + 1u);
  return int32_t(strings_.size());
}

int32_t TString_Table::Add(std::string_view text) {
  const int32_t index = Count();
  // A string_view need not end in a zero, so a std::string is made to give the engine a terminated
  // text.
  if (table_) table_->add(std::string(text).c_str());
  else strings_.emplace_back(text);
  return index;
}

int32_t TString_Table::IndexOf(std::string_view text) const {
  if (table_) return int32_t(table_->index(std::string(text).c_str()));
  const std::string upper = platform::ascii_upper(text);
  for (size_t i = 0; i < strings_.size(); ++i)
    if (platform::ascii_upper(strings_[i]) == upper) return int32_t(i);
  return -1;
}

void TString_Table::Sort() {
  // The sort is stable, so strings that differ only in case keep their order: b, A, a becomes A,
  // a, b.
  if (table_) table_->sort();
  else std::stable_sort(strings_.begin(), strings_.end(), less_without_case);
}

void TString_Table::Delete(int32_t index) {
  if (table_) throw EString_Table("Cannot delete table value");
  if (index < 0 || size_t(index) >= strings_.size())
    throw EString_Table("List index out of bounds (" + std::to_string(index) + ")");
  strings_.erase(strings_.begin() + index);
}

void TString_Table::Clear() {
  strings_.clear();
  // Once the engine table is let go, later additions go into the vector.
  Release_Table();
}

void TString_Table::Assign(const TString_Table& source) {
  // Clearing first would otherwise empty the source when a table is assigned to itself.
  if (&source == this) return;
  Clear();
  const int32_t count = source.Count();
  // A negative count would become a huge size_t, so it is raised to 0. The copy always lands in
  // the vector, even when the source holds an engine table.
  strings_.reserve(size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) strings_.push_back(source.Get_String(i));
}

TString_Array_Interface::TString_Array_Interface() : serial_(foundation::utility::Next_Serial_Number()) {}

TString_Array_Interface::~TString_Array_Interface() { Set_Table(nullptr); }

foundation::TEmancipated_Object* TString_Array_Interface::Attach() {
  if (!counter_) counter_ = new foundation::TEmancipated_Object;
  return counter_->Attach(" in TString_Array_Interface.Attach");
}

void TString_Array_Interface::Detach() {
  if (!counter_) throw std::logic_error("TString_Array_Interface.Detach of an interface that was never attached");
  counter_->Detach(this, " in TString_Array_Interface.Detach");
}

int32_t TString_Array_Interface::Count() const { return table_ ? table_->Count() : 0; }

std::string TString_Array_Interface::Get(int32_t index) const {
  // With no table set Count() is 0, so every index is out of bounds.
  if (!table_) throw EString_Table("List index out of bounds (" + std::to_string(index) + ")");
  return table_->Get_String(index);
}

void TString_Array_Interface::Set_Table(TString_Table* table) {
  if (table == table_) return;
  // The new table is attached before the old one is let go, and table_ already points to the new
  // one when Detach runs.
  if (table) table->Attach();
  TString_Table* old = table_;
  table_ = table;
  if (old) old->Detach();
}

}  // namespace display
