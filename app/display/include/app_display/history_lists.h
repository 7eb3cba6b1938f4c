#pragma once
// The history behind a document window's back and forward buttons: a list of snapshots of the
// window's state with a current position. A snapshot captures a form's present state into itself
// and restores the form from itself; a snapshot that cannot capture blocks the move or the
// addition, so the form keeps its state and the caller hears false.
//
// The current index is -1 (nothing added yet) or a valid index of the list; every operation
// checks that on entry and on exit and raises std::logic_error "Assertion failure in
// history_lists" when it does not hold.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace display {

class THistory_Snapshot {
 public:
  virtual ~THistory_Snapshot() = default;
  // Puts the form into the recorded state.
  virtual void Restore(QWidget* form) = 0;
  // Records the form's present state; false when it cannot.
  virtual bool Capture(QWidget* form) = 0;
};

// Raised by Add for a missing snapshot: "THistory_List.Add( nil )".
class ENil_History_Snapshot : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by Snapshot for an index outside the list: "THistory_List.Snapshot[ i ]".
class EInvalid_Index : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class THistory_List {
 public:
  THistory_List() = default;
  THistory_List(const THistory_List&) = delete;
  THistory_List& operator=(const THistory_List&) = delete;

  // The current snapshot captures the form first (a failed capture frees the new snapshot and
  // answers false); then every snapshot after the current one is dropped and the new one is
  // appended and becomes current. The list takes the snapshot over in every case.
  bool Add(QWidget* form, THistory_Snapshot* snapshot);
  // The snapshots before the current one; 0 without one.
  int32_t Back_Count() const;
  int32_t Count() const { return int32_t(snapshots_.size()); }
  // The snapshots after the current one; 0 without one.
  int32_t Forward_Count() const;
  int32_t Current() const { return current_; }
  THistory_Snapshot* Snapshot(int32_t index) const;
  // Each moves only when there is somewhere to go and the current snapshot captures the form;
  // then the new current snapshot restores the form. The answer tells whether it moved.
  bool Back(QWidget* form);
  bool Forward(QWidget* form);
  bool Go_To(int32_t index, QWidget* form);

 private:
  void check() const;
  bool move_to(int32_t index, QWidget* form);

  std::vector<std::unique_ptr<THistory_Snapshot>> snapshots_;
  int32_t current_ = -1;
};

}  // namespace display
