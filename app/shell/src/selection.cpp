/*
 * Keeps track of the selected rows of a list in single, multiple or extended mode and reports
 * changed ranges through On_Change, except in single mode. An extended drag runs from Mouse_Down
 * over Mouse_Move to Mouse_Up and lives in Anchor, Range_End and Range_Value. Its bits are written
 * at Mouse_Up; until then Is_Selected answers from the range.
 */
#include "app_shell/selection.h"

#include <algorithm>

namespace app_shell {

void TSelection::notify(int32_t from, int32_t to) {
  // An end of -1 stands for no row, and nothing is reported.
  if (from == -1 || to == -1) return;
  if (from > to) std::swap(from, to);
  if (On_Change) On_Change(from, to);
}

void TSelection::set_range(int32_t from, int32_t to, bool value) {
  if (from > to) std::swap(from, to);
  // A negative start is raised to 0: -1 to 3 sets rows 0 to 3.
  for (int32_t i = std::max(from, 0); i <= to; ++i) Bits.Set_Bit(i, value);
}

void TSelection::Clear() {
  if (extended_mode()) {
    notify(0, ALL_ENTRIES);
    Bits.Set_Size(0);
    notify(Anchor, Range_End);
  } else if (multiple_mode()) {
    notify(0, ALL_ENTRIES);
    Bits.Set_Size(0);
  } else {
    Single_Index = -1;
  }
}

bool TSelection::Is_Selected(int32_t index) const {
  if (!Multi) return index == Single_Index;
  if (Extended && Dragging && index >= std::min(Anchor, Range_End) && index <= std::max(Anchor, Range_End))
    return Range_Value;
  return index >= 0 && Bits.Get_Bit(index);
}

void TSelection::Apply_Range() { set_range(Anchor, Range_End, Range_Value); }

void TSelection::Mouse_Down(int32_t index, int32_t shift) {
  Dragging = true;
  if (extended_mode()) {
    if (shift & ssCtrl) {
      // The drag gives its rows the opposite of the pressed row's state, so starting on a selected
      // row deselects.
      Range_Value = !(index >= 0 && Bits.Get_Bit(index));
    } else {
      Clear();
      Range_Value = true;
    }
    // Shift keeps the old Anchor: with it at 2, pressing row 6 makes the range 2 to 6.
    if (shift & ssShift) {
      Mouse_Move(index);
      return;
    }
    Anchor = index;
    Range_End = index;
  } else if (multiple_mode()) {
    if (index >= 0) Bits.Set_Bit(index, !Bits.Get_Bit(index));
  } else {
    Single_Index = index;
    return;
  }
  notify(index, index);
}

void TSelection::Mouse_Move(int32_t index) {
  if (!Dragging) return;
  if (extended_mode()) {
    if (index != Range_End) {
      notify(Range_End, index);
      Range_End = index;
    }
  } else if (!Multi) {
    Single_Index = index;
  }
}

void TSelection::Mouse_Up() {
  if (!Dragging) return;
  Dragging = false;
  if (extended_mode()) Apply_Range();
}

void TSelection::Extend_To(int32_t index, int32_t shift) {
  if (!extended_mode()) return;
  if (index < 0) index = 0;
  Clear();
  if (index == Range_End) return;
  notify(index, Range_End);
  Range_End = index;
  if (!(shift & ssShift)) {
    Anchor = index;
    Range_Value = true;
  }
  Apply_Range();
}

void TSelection::Toggle(int32_t index) {
  if (!multiple_mode() || index < 0) return;
  Bits.Set_Bit(index, !Bits.Get_Bit(index));
  notify(index, index);
}

}  // namespace app_shell
