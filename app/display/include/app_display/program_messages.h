#pragma once
// The program's own window messages: 56 names, registered by name at start-up, through which
// panes, panels and windows talk to each other, with the rule that says which of them go down to
// the child controls (broadcast) and which go up to the parent. A message's two parameters and its
// result are pointer-sized.
#include <cstdint>

namespace display {

inline constexpr int32_t PROGRAM_MESSAGE_COUNT = 56;

using TMessage_Parameter = intptr_t;
using TMessage_Result = intptr_t;

// The name of a message by index; nullptr outside 0 .. 55.
const char* Program_Message_Name(int32_t index);
// Registers the 56 names with the window system, in order, and makes the delivery of
// program_message_delivery.h the core's carrier of program messages; raises "Could not register
// all necessary messages" when one cannot be registered.
void Register_Program_Messages();
// Forgets the table and takes the carrier back (the end of the program).
void Unregister_Program_Messages();
// The registered id; 1024 without a table or for a negative index; an index past 55 raises.
uint32_t Program_Message_Id(int32_t index);
// The index of a registered id; -1 for another message or without a table.
int32_t Program_Message_Index(uint32_t id);
// False for the messages that go up to the parent, true for those broadcast to the children.
bool Is_Broadcast_Message(int32_t index);

}  // namespace display
