#include "foundation/study_note_logger.h"

#include "platform/message_pump.h"
#include "platform/msgbox.h"
#include "platform/process.h"

namespace foundation {

namespace {

// A plain message box with the program's name as its caption.
void show(const char* text) {
  const std::string caption = platform::program_name();
  platform::message_box(text ? text : "", caption.c_str(), platform::MB_OK);
}

}  // namespace

void TSNEditor_Logger::Log_Message(const char* text, uint32_t, bool*) { show(text); }

void TSNEditor_Logger::Log_Nested_Message(const char* text, uint32_t, bool*) { show(text); }

void TSNEditor_Logger::Unnest_Message(uint32_t, bool*) {}

bool TSNEditor_Logger::Check_Terminate() {
  platform::process_messages();
  return false;
}

}  // namespace foundation
