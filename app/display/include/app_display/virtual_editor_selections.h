#pragma once
// The virtual editor's memory of its selections by source position. The inner editor keeps each
// selection set as display offsets, which only mean something while their paragraphs are loaded;
// the virtual editor drops and reloads paragraphs all the time. So each set is also remembered as
// (source position of the paragraph, offset inside it) for its start, end and anchor, taken from
// the editor whenever it reports a change, and written back into the editor after every load of
// the window. An end whose paragraph is not loaded is written back as -1 (before the window) or
// 2147483647 (after it).
#include <cstdint>
#include <memory>
#include <vector>

#include "app_display/editor.h"
#include "engine_navigate/iterator_position.h"

namespace display {

// An end or the anchor of a selection written back while its paragraph lies after the window.
inline constexpr int32_t AFTER_WINDOW = 0x7FFFFFFF;
// The same before the window.
inline constexpr int32_t BEFORE_WINDOW = -1;

// One selection set remembered by source position; the entry's index is the set's number.
struct TVE_Selection {
  TVE_Selection();
  // The source position of the paragraph that holds the set's end, and of its start.
  Titerator_position End_Position{0, 0};
  Titerator_position Start_Position{0, 0};
  // From the program-wide serial counter at creation.
  int32_t Serial_Number = 0;
  // A copy of the editor's record of the set; only Active and Dragging are kept up to date.
  TSelection_Record Record{};
  // The paragraph that holds the anchor, and the anchor's offset inside it.
  Titerator_position Anchor_Position{0, 0};
  int32_t Anchor_Offset = 0;
  // The key at the end (the nearest key tag at or before it) and the end's offset inside its
  // paragraph; the same for the start.
  uint32_t End_Key = 0;
  int32_t End_Offset = 0;
  uint32_t Start_Key = 0;
  int32_t Start_Offset = 0;
};

// The entries, owned; asking for set n adds empty entries until there are n + 1.
class TVE_Selection_List {
 public:
  int32_t Count() const { return int32_t(entries_.size()); }
  // The entry of set n, made (with every one before it) when missing. n must not be negative.
  TVE_Selection& Entry(int32_t n);
  // The entry of set n; nullptr when the list is shorter or n is negative.
  TVE_Selection* Find(int32_t n);
  // Drops the entries from n on.
  void Cut_To(int32_t n);
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<TVE_Selection>> entries_;
};

}  // namespace display
