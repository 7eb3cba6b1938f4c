#pragma once
// The program's own window messages sent, posted and broadcast by index (the carrier of
// program_message_carrier.h takes them to the controls), and the broadcasts to the program's
// windows. Sending with no carrier registered raises ENo_Message_Carrier; a broadcast with no
// pane framework registered raises ENo_Pane_Framework.
#include <cstdint>

class QWidget;

namespace app_core {

// Indexes in the table of the program's messages.
enum : int32_t {
  VLDR_MESSAGE_RELOAD_SELECTION = 6,
  VLDR_MESSAGE_INVALIDATE = 7,
  VLDR_MESSAGE_RELOAD_ALL = 9,
  VLDR_MESSAGE_DESTROYED = 23,
  VLDR_MESSAGE_CLIPBOARD_CHANGE_NOTICE = 28,
  VLDR_MESSAGE_RELOAD_RSK = 30,
  VLDR_MESSAGE_REFERENCE_WORK_CHANGE = 40,
};

// What Broadcast_Message carries: the message's index, its two parameters and the result.
struct TProgram_Message_Record {
  int32_t Message = 0;
  intptr_t Word = 0;
  intptr_t Parameter = 0;
  intptr_t Result = 0;
};

// Queues the message for the control; false for nullptr or when it cannot be queued.
bool Post_Program_Message(QWidget* window, int32_t index, intptr_t word, intptr_t parameter);
// Delivers the message straight to the control and answers its result (written to the message
// log, category Windows, with its handling nested below); 0 and nothing sent for nullptr or a
// control that is being destroyed.
intptr_t Perform_Program_Message(QWidget* control, int32_t index, intptr_t word, intptr_t parameter);

// Sends a copy of the record to the main window, then to the controls of every document window
// in the screen's order: to each control directly in the window in child order, the result set
// to 0 at each window and the window's turn ending at the first control that answers non-zero
// (a pane hands a broadcast on to its own children). The caller's record is not changed.
void Broadcast_Message(const TProgram_Message_Record& record);
// VLDR_Message_Reload_All to the main window and every document window, with no parameters.
void Broadcast_Reload_All();

// The four selection modes performed on the pane as VLDR_Message_Reload_Selection (the mode's
// number, then the address of its record of the selection-mode table), then
// VLDR_Message_Invalidate with no parameters.
void Apply_Selection_Modes(QWidget* pane);
// Apply_Selection_Modes on the content pane of every document window.
void Apply_Selection_Modes_To_All();

// The record VLDR_Message_Reload_RSK points to: keys first to last of a work's data kind were
// compiled anew. It lives while the broadcast runs.
struct TReload_RSK_Record {
  uint32_t Engine_Work = 0;
  uint8_t Kind = 0;
  uint32_t First_Key = 0;
  uint32_t Last_Key = 0;
};

// Broadcasts VLDR_Message_Reload_RSK: the second parameter is the address of a
// TReload_RSK_Record of the four values. Sent after text of a work was compiled anew.
void Broadcast_Reload_RSK(uint32_t engine_work, uint8_t kind, uint32_t first, uint32_t last);

}  // namespace app_core
