#pragma once
// How the core hands the program's own window messages to controls. The messages, their table of
// registered ids and the event that carries one belong to the display library, which registers
// the carrier when it registers the messages; the core names a message by its index in that
// table. Sending with no carrier registered raises ENo_Message_Carrier.
#include <cstdint>
#include <stdexcept>

class QWidget;

namespace app_core {

class ENo_Message_Carrier : public std::logic_error {
 public:
  ENo_Message_Carrier() : std::logic_error("No program-message carrier is registered") {}
};

class TProgram_Message_Carrier {
 public:
  // Delivers the message straight to the control and answers its result; 0 and nothing
  // delivered for nullptr and for a control that is being destroyed.
  virtual intptr_t Perform(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) = 0;
  // Queues the message for the control; false when it cannot be queued.
  virtual bool Post(QWidget* control, int32_t index, intptr_t word, intptr_t parameter) = 0;

 protected:
  ~TProgram_Message_Carrier() = default;
};

// Registers the carrier (nullptr: none); answers the one registered before.
TProgram_Message_Carrier* Set_Program_Message_Carrier(TProgram_Message_Carrier* carrier);
// The registered carrier; raises ENo_Message_Carrier without one.
TProgram_Message_Carrier& Program_Message_Carrier();

}  // namespace app_core
