#include "app_display/program_message_delivery.h"

#include <QCoreApplication>

#include "app_display/control_routines.h"

namespace display {

TProgram_Message_Event::TProgram_Message_Event(int32_t index, TMessage_Parameter word, TMessage_Parameter parameter)
    : QEvent(QEvent::Type(Program_Message_Id(index))), Index(index), Word(word), Parameter(parameter) {}

TMessage_Result Perform_Program_Message(QWidget* control, int32_t index, TMessage_Parameter word,
                                        TMessage_Parameter parameter) {
  if (!control || Is_Destroying(control)) return 0;
  TProgram_Message_Event event(index, word, parameter);
  QCoreApplication::sendEvent(control, &event);
  return event.Result;
}

}  // namespace display
