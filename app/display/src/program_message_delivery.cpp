/*
 * Carries program messages to widgets as Qt events, either sent at once with a result or posted to
 * the event queue. A message index becomes an event type through Program_Message_Id;
 * Send_Control_Message goes the other way, handing ids with an index to Perform_Program_Message
 * and sending others as plain events. Both sending paths log the message first and close the log
 * level afterwards. A carrier object offers the same two deliveries to app_core once it is
 * installed.
 */
#include "app_display/program_message_delivery.h"

#include <QCoreApplication>

#include "app_core/program_message_carrier.h"
#include "app_display/control_routines.h"
#include "foundation/message_log.h"

namespace display {

TProgram_Message_Event::TProgram_Message_Event(int32_t index, TMessage_Parameter word, TMessage_Parameter parameter)
    : QEvent(QEvent::Type(Program_Message_Id(index))), Index(index), Word(word), Parameter(parameter) {}

TMessage_Result Perform_Program_Message(QWidget* control, int32_t index, TMessage_Parameter word,
                                        TMessage_Parameter parameter) {
  if (!control || Is_Destroying(control)) return 0;
  TProgram_Message_Event event(index, word, parameter);
  // The message is traced before it goes; the level its line opened (if it wrote one) is closed
  // again afterwards on every path, so that a handler that raises leaves the log's nesting as
  // it was.
  const int32_t nesting = foundation::Log_Nesting;
  foundation::Log_Control_Message(reinterpret_cast<uintptr_t>(control), Program_Message_Id(index),
                                  static_cast<uintptr_t>(word), parameter);
  struct Tclose_level {
    bool opened;
    ~Tclose_level() {
      if (opened) foundation::Log_Outdent_Windows();
    }
  } close{foundation::Log_Nesting > nesting};
  // sendEvent returns after the handlers have run, so the event can live on the stack and its
  // Result be read next.
  QCoreApplication::sendEvent(control, &event);
  return event.Result;
}

TMessage_Result Send_Control_Message(QWidget* window, uint32_t message, TMessage_Parameter word,
                                     TMessage_Parameter parameter) {
  const int32_t index = Program_Message_Index(message);
  if (index >= 0) return Perform_Program_Message(window, index, word, parameter);
  // Only ids from 1 to 65535 fit a Qt event type here; others are not sent and give 0.
  if (!window || Is_Destroying(window) || message <= QEvent::None || message > QEvent::MaxUser) return 0;
  const int32_t nesting = foundation::Log_Nesting;
  foundation::Log_Control_Message(reinterpret_cast<uintptr_t>(window), message, static_cast<uintptr_t>(word),
                                  parameter);
  struct Tclose_level {
    bool opened;
    ~Tclose_level() {
      if (opened) foundation::Log_Outdent_Windows();
    }
  } close{foundation::Log_Nesting > nesting};
  // A plain event has no room for word and parameter, which reach only the log.
  QEvent event{static_cast<QEvent::Type>(message)};
  QCoreApplication::sendEvent(window, &event);
  return 0;
}

bool Post_Program_Message(QWidget* control, int32_t index, TMessage_Parameter word, TMessage_Parameter parameter) {
  if (!control) return false;
  // Qt owns a posted event and deletes it after delivery, so it must come from new, and its Result
  // cannot be returned here.
  QCoreApplication::postEvent(control, new TProgram_Message_Event(index, word, parameter));
  return true;
}

namespace {

class Tcarrier final : public app_core::TProgram_Message_Carrier {
 public:
  intptr_t Perform(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) override {
    return Perform_Program_Message(control, index, word, parameter);
  }
  bool Post(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) override {
    return Post_Program_Message(control, index, word, parameter);
  }
};

Tcarrier carrier;

}  // namespace

void Install_Program_Message_Carrier() { app_core::Set_Program_Message_Carrier(&carrier); }

void Remove_Program_Message_Carrier() {
  app_core::TProgram_Message_Carrier* before = app_core::Set_Program_Message_Carrier(nullptr);
  // Another carrier registered meanwhile stays.
  if (before != &carrier) app_core::Set_Program_Message_Carrier(before);
}

}  // namespace display
