#pragma once
// The start-up steps with their times, for finding where a start spends its time.
//
// Each step is one line of the message log in its Traces category, so that it is written only
// when the Traces switch is on: "Start-up step: " and the step's name, " at ", the milliseconds
// since the process began (one decimal) and " ms". The times come from one monotonic clock, so
// the lines of one run stand in the order of their times.
#include <string>
#include <string_view>

#include "foundation/export.h"

namespace foundation {

// The line of a step taken at the given time.
FOUNDATION_API std::string Start_Up_Step_Text(std::string_view step, double milliseconds);
// Logs the step at the present moment.
FOUNDATION_API void Trace_Start_Up_Step(std::string_view step);
// Logs a step taken earlier, before the log could be written (the time from
// platform::process_age_ms() then).
FOUNDATION_API void Trace_Start_Up_Step_At(std::string_view step, double milliseconds);
// Whether the steps are written: the log's switches are made and their Traces category is on.
FOUNDATION_API bool Start_Up_Traced();

}  // namespace foundation
