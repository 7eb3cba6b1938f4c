/*
 * Keeps values under integer keys in one vector of 32-bit entries, the key in the low 16 bits and
 * the value in the high 16. Set holds the entries in ascending key order, and both the halving
 * search in Find and the first match in Next_Key rely on that order. Deletion and shifting
 * renumber later keys in place, so they cost a pass over the list.
 */
#include "app_display/word_sparse_array.h"

#include <algorithm>

#include "app_display/exception_report.h"

namespace display {

int32_t TWord_Sparse_Array::Find(int32_t key) const {
  // Short lists are scanned; long ones searched by halves over the sorted keys.
  if (entries_.size() < 650) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (int32_t(entries_[i] & 0xFFFF) == key) return int32_t(i);
    return -1;
  }
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](uint32_t e, int32_t k) { return int32_t(e & 0xFFFF) < k; });
  return at != entries_.end() && int32_t(*at & 0xFFFF) == key ? int32_t(at - entries_.begin()) : -1;
}

// A missing key is an error here, not a default: the whole list goes into a report before the
// throw.
int32_t TWord_Sparse_Array::Get(int32_t key) const {
  const int32_t i = Find(key);
  if (i >= 0) return Value_At(i);
  const std::string message = "Word Sparse Array undefined element accessed: " + std::to_string(key);
  std::vector<std::string> lines{"List size = " + std::to_string(entries_.size())};
  for (int32_t j = 0; j < Count(); ++j)
    lines.push_back("[ " + std::to_string(Key_At(j)) + " ] = " + std::to_string(Value_At(j)));
  Write_Exception_Report("TWord_Sparse_Array", message, lines);
  throw EWord_Sparse_Array(message);
}

void TWord_Sparse_Array::Set(int32_t key, int32_t value) {
  size_t i = 0;
  while (i < entries_.size() && int32_t(entries_[i] & 0xFFFF) < key) ++i;
  if (i < entries_.size() && int32_t(entries_[i] & 0xFFFF) == key)
    entries_[i] = Entry(key, value);
  else
    entries_.insert(entries_.begin() + std::ptrdiff_t(i), Entry(key, value));
}

// The keys above close up even when the key itself has no entry. With keys 2, 5 and 7, deleting 5
// or 6 turns 7 into 6.
void TWord_Sparse_Array::Delete_Position(int32_t key) {
  const int32_t i = Find(key);
  if (i >= 0) entries_.erase(entries_.begin() + i);
  for (uint32_t& e : entries_)
    if (int32_t(e & 0xFFFF) > key) e = Entry(int32_t(e & 0xFFFF) - 1, int32_t(e >> 16));
}

void TWord_Sparse_Array::Delete_Positions(int32_t key, int32_t count) {
  // The same key is passed again because the next position has just moved down onto it.
  for (int32_t i = 0; i < count; ++i) Delete_Position(key);
}

void TWord_Sparse_Array::Shift(int32_t key, int32_t by) {
  for (uint32_t& e : entries_)
    if (int32_t(e & 0xFFFF) >= key) e = Entry(int32_t(e & 0xFFFF) + by, int32_t(e >> 16));
}

void TWord_Sparse_Array::Merge(TWord_Sparse_Array& other, int32_t offset) {
  for (int32_t i = 0; i < other.Count(); ++i) Set(other.Key_At(i) + offset, other.Value_At(i));
  other.Clear();
}

int32_t TWord_Sparse_Array::Next_Key(int32_t key) const {
  for (uint32_t e : entries_)
    if (int32_t(e & 0xFFFF) >= key) return int32_t(e & 0xFFFF);
  return -1;
}

}  // namespace display
