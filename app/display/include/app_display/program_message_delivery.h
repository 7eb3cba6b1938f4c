#pragma once
// Delivering one of the program's own messages (program_messages.h) to a control directly, as
// an event of the message's registered type that carries the two parameters and takes the
// control's answer.
#include <QEvent>
#include <QWidget>
#include <cstdint>

#include "app_display/program_messages.h"

namespace display {

class TProgram_Message_Event : public QEvent {
 public:
  TProgram_Message_Event(int32_t index, TMessage_Parameter word, TMessage_Parameter parameter);
  int32_t Index;
  TMessage_Parameter Word;
  TMessage_Parameter Parameter;
  // What the control answers; 0 unless it sets it.
  TMessage_Result Result = 0;
};

// The control's answer to the message of that index, delivered at once; 0 and nothing delivered
// for nullptr and for a control that is being destroyed. The message is written to the message
// log (category Windows) before it is delivered, with the lines of its handling nested below.
TMessage_Result Perform_Program_Message(QWidget* control, int32_t index, TMessage_Parameter word,
                                        TMessage_Parameter parameter);
// Sends a window message by its number to the control and answers the control's answer, traced
// like Perform_Program_Message. A number registered for a program message is delivered as that
// message; any other number in the toolkit's range of event types as a plain event of that type
// (answer 0). 0 and nothing sent for nullptr, a control that is being destroyed or a number
// outside the range.
TMessage_Result Send_Control_Message(QWidget* window, uint32_t message, TMessage_Parameter word,
                                     TMessage_Parameter parameter);
// Queues the message for the control as a posted event; false for nullptr.
bool Post_Program_Message(QWidget* control, int32_t index, TMessage_Parameter word, TMessage_Parameter parameter);

// Makes these two the core's carrier of program messages (nothing when they are already); the
// message table does it when it is registered and takes it back when it is forgotten.
void Install_Program_Message_Carrier();
void Remove_Program_Message_Carrier();

}  // namespace display
