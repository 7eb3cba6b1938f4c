// The start-up steps with their times.
#include "foundation/start_up_trace.h"

#include <cstdio>

#include "foundation/message_log.h"
#include "platform/process.h"

namespace foundation {

// The step "fonts" at 12.34 gives "Start-up step: fonts at 12.3 ms".
std::string Start_Up_Step_Text(std::string_view step, double milliseconds) {
  char time[48];
  std::snprintf(time, sizeof time, " at %.1f ms", milliseconds);
  std::string line = "Start-up step: ";
  line += step;
  line += time;
  return line;
}

void Trace_Start_Up_Step_At(std::string_view step, double milliseconds) {
  Log_Message(Start_Up_Step_Text(step, milliseconds), LOG_Traces);
  Log_Outdent();
}

// Times count from the start of the process, not from the previous step.
void Trace_Start_Up_Step(std::string_view step) { Trace_Start_Up_Step_At(step, platform::process_age_ms()); }

bool Start_Up_Traced() {
  const TMessage_Log_Switches* switches = Message_Log_Switches();
  // Without switches tracing counts as off.
  return switches && switches->Category_Checked(LOG_Traces);
}

}  // namespace foundation
