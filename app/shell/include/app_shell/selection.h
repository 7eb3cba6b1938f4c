#pragma once
// Which entries of a virtual list box are selected, in the three selection modes:
//   single   (Multi false): the selection is Single_Index;
//   multiple (Multi true, Extended false): entries toggle one by one, one bit each;
//   extended (both true): ranges from an anchor, with Shift and Ctrl.
// While the mouse selects a range in extended mode (Dragging), the entries between Anchor and
// Range_End show Range_Value; the range is written into the bits when the button is released.
// Every change names the rows whose look changed through On_Change (From <= To).
#include <cstdint>
#include <functional>

#include "app_display/bit_array.h"

namespace app_shell {

// The Shift state the list box composes: Shift 1, Alt 2, Ctrl 4.
enum TShift_State_Bits : int32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// "All entries" in a change notice.
inline constexpr int32_t ALL_ENTRIES = 0x7FFFFFFF;

class TSelection {
 public:
  bool Dragging = false;
  uint32_t Highlight_Color = 0x8000000D;       // the system highlight colour
  int32_t Single_Index = -1;
  bool Extended = false;
  uint32_t Highlight_Text_Color = 0x8000000E;  // the system highlight-text colour
  bool Multi = false;
  std::function<void(int32_t from, int32_t to)> On_Change;
  int32_t Anchor = 0;
  int32_t Range_End = 0;
  display::TBit_Array Bits;
  bool Range_Value = true;

  void Clear();
  bool Is_Selected(int32_t index) const;
  void Apply_Range();
  void Mouse_Down(int32_t index, int32_t shift);
  void Mouse_Move(int32_t index);
  void Mouse_Up();
  // After a keyboard move, extended mode only.
  void Extend_To(int32_t index, int32_t shift);
  // Multiple mode only.
  void Toggle(int32_t index);

 private:
  bool extended_mode() const { return Multi && Extended; }
  bool multiple_mode() const { return Multi && !Extended; }
  // Orders the two and tells On_Change, unless either is -1.
  void notify(int32_t from, int32_t to);
  void set_range(int32_t from, int32_t to, bool value);
};

}  // namespace app_shell
