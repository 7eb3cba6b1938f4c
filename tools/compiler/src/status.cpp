/*
 * Keeps the engine's counters and passes each change on to the view, pumping its events
 * afterwards. Messages are cut into status lines, and each line goes to the message list before
 * the log. Log failures are stored rather than thrown, so whoever runs the engine has to call
 * Raise_Log_Failure once it has returned.
 */
#include "status.h"

#include <cmath>

#include "texts.h"

namespace compiler {
namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty text.
std::string text_of(const char* text) { return text ? text : ""; }

}  // namespace

TStatus::TStatus(TStatus_View& view, std::string work_directory)
    : view_(view), work_directory_(std::move(work_directory)) {}

bool TStatus::abort_requested() {
  // The flag as it was before the pump: an abort confirmed during the pump is seen at the next
  // check.
  const bool abort = abort_;
  view_.Pump();
  return abort;
}

void TStatus::error(const char* text) {
  ++errors_;
  Message(text_of(text), Text(MSG_ERROR));
}

void TStatus::increment(uint32_t count) { set_current(uint32_t(current_ + int32_t(count))); }

void TStatus::message(const char* text, uint32_t) { Message(text_of(text), std::nullopt); }

void TStatus::reset() {
  // Shows the bar full once before the counters go back to zero.
  if (total_ > 0) {
    current_ = total_;
    Show_Progress();
  }
  current_ = 0;
  total_ = 0;
  view_.Pump();
}

void TStatus::set_current(uint32_t value) {
  // An unchanged value neither redraws nor pumps.
  if (int32_t(value) == current_) return;
  current_ = int32_t(value);
  Show_Progress();
}

void TStatus::set_major_section(const char* text) {
  view_.Set_Major_Section(text_of(text));
  view_.Pump();
}

void TStatus::set_minor_section(const char* text) {
  view_.Set_Minor_Section(text_of(text));
  view_.Pump();
}

// With a total of 200, 50 remaining sets the current value to 150.
void TStatus::set_remaining(uint32_t value) { set_current(uint32_t(total_ - int32_t(value))); }

void TStatus::set_total(uint32_t value) {
  total_ = int32_t(value);
  view_.Show_Progress_Bar(total_ > 0);
  view_.Pump();
}

void TStatus::warning(const char* text) { Message(text_of(text), Text(MSG_WARNING)); }

void TStatus::Message(const std::string& text, const std::optional<std::string>& kind) {
  for (const std::string& line : Status_Lines(text, kind, current_, clock_()))
    Write_Status_Line(line);
  view_.Pump();
}

void TStatus::Add_Message_Line(const std::string& line) {
  // The notice counts as a line: after 400 lines, the next one leaves the list with two.
  if (line_count_ >= kMessage_List_Limit) {
    view_.Clear_Message_List();
    view_.Add_Message_List_Line(Text(MSG_PRIOR_DELETED));
    line_count_ = 1;
  }
  ++line_count_;
  view_.Add_Message_List_Line(line);
}

void TStatus::Clear_Messages() {
  view_.Clear_Message_List();
  line_count_ = 0;
}

void TStatus::Raise_Log_Failure() {
  if (!log_failure_) return;
  std::exception_ptr failure = log_failure_;
  // Cleared before the throw, so that one failure is raised only once.
  log_failure_ = nullptr;
  std::rethrow_exception(failure);
}

void TStatus::Show_Progress() {
  // Also keeps the division below from a zero total. One of 8 is 12.5 and shows as 12; 3 of 8 is
  // 37.5 and shows as 38.
  if (total_ < 1) {
    view_.Set_Count_Text(std::to_string(current_));
  } else {
    // Rounded to the nearest, halves to the even neighbour.
    view_.Set_Progress(int32_t(std::nearbyint(100.0 * double(current_) / double(total_))));
  }
  view_.Pump();
}

void TStatus::Write_Status_Line(const std::string& line) {
  Add_Message_Line(line);
  try {
    log_.Append_Log_Line(line);
  } catch (const EIn_Out_Error&) {
    if (!log_failure_) log_failure_ = std::current_exception();
  }
}

}  // namespace compiler
