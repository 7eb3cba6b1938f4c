#include "app_display/history_lists.h"

namespace display {

void THistory_List::check() const {
  if (current_ < -1 || current_ >= Count())
    throw std::logic_error("Assertion failure in history_lists: current " + std::to_string(current_) +
                           " of " + std::to_string(Count()));
}

bool THistory_List::Add(QWidget* form, THistory_Snapshot* snapshot) {
  check();
  if (!snapshot) throw ENil_History_Snapshot("THistory_List.Add( nil )");
  std::unique_ptr<THistory_Snapshot> added(snapshot);
  if (current_ >= 0 && !snapshots_[size_t(current_)]->Capture(form)) return false;
  snapshots_.resize(size_t(current_ + 1));
  snapshots_.push_back(std::move(added));
  current_ = Count() - 1;
  check();
  return true;
}

int32_t THistory_List::Back_Count() const { return current_ >= 0 ? current_ : 0; }

int32_t THistory_List::Forward_Count() const { return current_ >= 0 ? Count() - current_ - 1 : 0; }

THistory_Snapshot* THistory_List::Snapshot(int32_t index) const {
  check();
  if (index < 0 || index >= Count())
    throw EInvalid_Index("THistory_List.Snapshot[ " + std::to_string(index) + " ]");
  return snapshots_[size_t(index)].get();
}

bool THistory_List::move_to(int32_t index, QWidget* form) {
  check();
  if (current_ < 0 || !snapshots_[size_t(current_)]->Capture(form)) return false;
  current_ = index;
  snapshots_[size_t(current_)]->Restore(form);
  check();
  return true;
}

bool THistory_List::Back(QWidget* form) { return Back_Count() > 0 && move_to(current_ - 1, form); }

bool THistory_List::Forward(QWidget* form) { return Forward_Count() > 0 && move_to(current_ + 1, form); }

bool THistory_List::Go_To(int32_t index, QWidget* form) {
  return index >= 0 && index < Count() && move_to(index, form);
}

}  // namespace display
