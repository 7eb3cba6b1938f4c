#pragma once
// A pane's record of the command states it set, so that the shared menus and toolbars can be
// given them again whenever the pane becomes the active one: one bit set per command slot.
// Slots 0 to 499 hold commands by number (built-in and global), slots 500 to 999 the pane
// template's own commands (number mod 500 + 500).
#include <cstdint>
#include <vector>

namespace app_script {

inline constexpr uint32_t TOOL_RECORDED = 1;  // the pane set a state (slots below 500 only)
inline constexpr uint32_t TOOL_CHECKED = 2;
inline constexpr uint32_t TOOL_DISABLED = 4;
inline constexpr int32_t TOOL_TEMPLATE_SLOTS = 500;
inline constexpr int32_t TOOL_SLOT_COUNT = 1000;

class TTools_List {
 public:
  // Takes one serial number from the program-wide counter.
  TTools_List();
  int32_t Serial_Number() const { return serial_; }
  int32_t Count() const { return int32_t(bits_.size()); }
  // False for a slot at or beyond the count (a negative one too).
  bool Has_Bit(int32_t slot, uint32_t mask) const;
  // Appends empty sets until the slot exists, then sets or clears the mask; nothing for a
  // negative slot.
  void Set_Bit(int32_t slot, uint32_t mask, bool on);
  bool Is_Recorded(int32_t slot) const { return Has_Bit(slot, TOOL_RECORDED); }
  bool Is_Checked(int32_t slot) const { return Has_Bit(slot, TOOL_CHECKED); }
  bool Is_Disabled(int32_t slot) const { return Has_Bit(slot, TOOL_DISABLED); }
  void Set_Recorded(int32_t slot, bool on) { Set_Bit(slot, TOOL_RECORDED, on); }
  void Set_Checked(int32_t slot, bool on) { Set_Bit(slot, TOOL_CHECKED, on); }
  void Set_Disabled(int32_t slot, bool on) { Set_Bit(slot, TOOL_DISABLED, on); }

 private:
  int32_t serial_;
  std::vector<uint32_t> bits_;
};

}  // namespace app_script
