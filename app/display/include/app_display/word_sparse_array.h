#pragma once
// A sparse array of 16-bit values by 16-bit key: the object indices of a text buffer by position.
// Each entry is one 32-bit word, the key in bits 0-15 and the value in bits 16-31, kept in
// ascending key order with at most one entry per key.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_display/debug_aids.h"

namespace display {

// The abstract array whose two operations the sparse array fills.
class TArray {
 public:
  virtual ~TArray() = default;
  virtual int32_t Get(int32_t key) const = 0;
  virtual void Set(int32_t key, int32_t value) = 0;
};

// Raised by Get for a key that has no entry.
class EWord_Sparse_Array : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TWord_Sparse_Array : public TArray {
 public:
  DISPLAY_TRACKED_ALLOCATION
  // The value of the key; a key without an entry writes the exception report (when an exception
  // file name is set and no such file exists yet) and raises EWord_Sparse_Array.
  int32_t Get(int32_t key) const override;
  // Replaces the value of the key's entry, or inserts a new one in key order.
  void Set(int32_t key, int32_t value) override;
  // Removes the key's entry and lowers every larger key by one.
  virtual void Delete_Position(int32_t key);
  virtual void Delete_Positions(int32_t key, int32_t count);
  // Adds `by` to every key at or above `key`.
  virtual void Shift(int32_t key, int32_t by);
  // Sets (key + offset, value) for every entry of the other array, then empties it.
  virtual void Merge(TWord_Sparse_Array& other, int32_t offset);
  // The smallest key at or above the key; -1 when none.
  virtual int32_t Next_Key(int32_t key) const;

  // The list index of the key's entry; -1 when none.
  int32_t Find(int32_t key) const;
  void Clear() { entries_.clear(); }
  int32_t Count() const { return int32_t(entries_.size()); }
  // Entry i: its key and value.
  int32_t Key_At(int32_t i) const { return int32_t(entries_[size_t(i)] & 0xFFFF); }
  int32_t Value_At(int32_t i) const { return int32_t(entries_[size_t(i)] >> 16); }

 private:
  static uint32_t Entry(int32_t key, int32_t value) { return uint32_t(key & 0xFFFF) | uint32_t(value & 0xFFFF) << 16; }
  std::vector<uint32_t> entries_;
};

}  // namespace display
