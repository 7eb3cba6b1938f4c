#pragma once
// Key input as the panes read it: the character code of a key message with the program's Ctrl
// mode applied, and whether a key press waits to be delivered.
//
// The toolkit keeps no queue that could be looked into without taking from it. Key_Down_Pending
// therefore lets the event loop take what is queued while an application event filter holds
// back every input event it meets (keys, mouse, wheel, touch); the held events are queued again
// in their order, so that they arrive afterwards as if they had never been looked at. Key
// presses queued again and not yet delivered are counted: while any is, the answer is true
// without looking again. Timers and painting run during the look as they would in any pass of
// the event loop.
#include <cstdint>

#include "foundation_ui/utility_windows.h"

namespace app_core {

// The character code of the key message (Key_Message_Char with the Ctrl key as typed); when the
// program's Ctrl mode is on (Ctrl_Mode of program_globals.h), the preference "Require control
// keys" is off and the code is below 128 and not Esc (27), the code taken again with Ctrl held.
int32_t Pane_Key_Message_Char(const foundation::utility::TKey_Message& message, bool check_key_scan,
                              bool keypad_digits);

// True when a key press (with or without Alt) waits to be delivered; the key stays queued.
// False without an application object.
bool Key_Down_Pending();

}  // namespace app_core
