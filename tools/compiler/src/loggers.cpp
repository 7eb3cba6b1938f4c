/*
 * Hands engine messages on, the build logger to the status display and the binding's logger to a
 * message box. Nested messages are dropped and the abort flags stay unwritten; Check_Terminate
 * handles pending events before it returns false.
 */
#include "loggers.h"

#include "platform/message_pump.h"
#include "platform/msgbox.h"
#include "status.h"

namespace compiler {

void TCompiler_Logger::Log_Message(const char* text, uint32_t, bool*) { status_.error(text); }

void TCompiler_Logger::Log_Nested_Message(const char*, uint32_t, bool*) {}

void TCompiler_Logger::Unnest_Message(uint32_t, bool*) {}

bool TCompiler_Logger::Check_Terminate() {
  platform::process_messages();
  return false;
}

void TBinding_Logger::Log_Message(const char* text, uint32_t, bool*) {
  platform::message_box(text ? text : "", "Veldaro Compiler", platform::MB_OK);
}

void TBinding_Logger::Log_Nested_Message(const char*, uint32_t, bool*) {}

void TBinding_Logger::Unnest_Message(uint32_t, bool*) {}

bool TBinding_Logger::Check_Terminate() {
  platform::process_messages();
  return false;
}

}  // namespace compiler
