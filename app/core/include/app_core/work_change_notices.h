#pragma once
// Notices that a catalogue entry changed, to the program's windows: the window layer registers
// them at start (Set_Work_Change_Notices). A notice with none registered raises, so that no
// change goes unannounced.
#include <cstdint>
#include <stdexcept>

namespace app_core {

class ENo_Work_Change_Notices : public std::logic_error {
 public:
  ENo_Work_Change_Notices() : std::logic_error("No work-change notices have been set") {}
};

class TWork_Change_Notices {
 public:
  virtual ~TWork_Change_Notices() = default;
  // VLDR_Message_Reference_Work_Change with the index to the main window and every document
  // window, then the speed buttons and menu items bound to the work refreshed.
  virtual void Announce_Work_Change(int32_t work) = 0;
  // VLDR_Message_Reference_Work_Change with the index and 0, then every reference-work menu item
  // bound to the work made visible again.
  virtual void Announce_Work_Shown(int32_t work) = 0;
};

// The program's own notices, which the main form registers at start: the program message
// VLDR_Message_Reference_Work_Change (first parameter the index, second 0) broadcast to the main
// window and every document window, then the main form's services bring the work's controls in
// step (Refresh_Work_Controls for a change, Show_Work_Menu_Items for a work shown again; nothing
// without services).
TWork_Change_Notices& Window_Work_Change_Notices();

// The notices (nullptr takes them back); they stay the caller's.
void Set_Work_Change_Notices(TWork_Change_Notices* notices);
// Raise ENo_Work_Change_Notices without notices.
void Announce_Work_Change(int32_t work);
void Announce_Work_Shown(int32_t work);

}  // namespace app_core
