#pragma once
// TStatus, the compiler program's status display: the engine's build tools report to it while a
// command runs. It shows the major and minor section, the progress (a bar when the tool gave a
// total, else a count), and writes every message as status lines (status_lines.h) to the message
// list, which keeps at most 400 lines, and to the log file, which keeps them all. The operations
// that show something let the window handle its pending events before they return, so the
// window answers the user while the engine works.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "foundation/status_display.h"
#include "status_lines.h"

namespace compiler {

// What the status display shows on: the Status page of the main form.
class TStatus_View {
 public:
  virtual ~TStatus_View() = default;
  virtual void Set_Major_Section(const std::string& text) = 0;
  virtual void Set_Minor_Section(const std::string& text) = 0;
  // The count label's text (shown while there is no total).
  virtual void Set_Count_Text(const std::string& text) = 0;
  // The progress bar's position, 0 to 100.
  virtual void Set_Progress(int32_t percent) = 0;
  // The progress bar when true, else the count label.
  virtual void Show_Progress_Bar(bool bar) = 0;
  virtual void Clear_Message_List() = 0;
  virtual void Add_Message_List_Line(const std::string& line) = 0;
  // Lets the window handle its pending events.
  virtual void Pump() = 0;
};

class TStatus final : public foundation::TStatus_Display {
 public:
  static constexpr int32_t kMessage_List_Limit = 400;

  // work_directory: where the log files lie, with a trailing separator.
  TStatus(TStatus_View& view, std::string work_directory);

  // The engine's status interface, in its order.
  bool abort_requested() override;
  void error(const char* text) override;
  void increment(uint32_t count) override;
  void message(const char* text, uint32_t level) override;
  void reset() override;
  void set_current(uint32_t value) override;
  void set_major_section(const char* text) override;
  void set_minor_section(const char* text) override;
  void set_remaining(uint32_t value) override;
  void set_total(uint32_t value) override;
  void warning(const char* text) override;

  // Writes the text as status lines with the kind (none: a plain message); pumps.
  void Message(const std::string& text, const std::optional<std::string>& kind);
  // Adds one line to the message list: at the limit the list is emptied and starts with
  // message 46.
  void Add_Message_Line(const std::string& line);
  void Clear_Messages();
  int32_t Line_Count() const { return line_count_; }

  void Set_Log_File(const std::string& path) { log_.Set_Log_File(work_directory_, path); }
  const std::string& Log_File_Name() const { return log_.Name(); }
  const std::string& Work_Directory() const { return work_directory_; }

  void Set_Abort(bool abort) { abort_ = abort; }
  bool Abort_Flag() const { return abort_; }
  int32_t Current() const { return current_; }
  int32_t Total() const { return total_; }
  // The errors written since the program started.
  uint64_t Error_Count() const { return errors_; }

  // A log file that could not be written while the engine reported: the first such failure is
  // kept (an exception must not pass through the engine) and raised by this call afterwards.
  void Raise_Log_Failure();

  // The time written in front of each message (the local time; tests fix it).
  void Set_Clock(std::function<std::string()> clock) { clock_ = std::move(clock); }

 private:
  void Show_Progress();
  void Write_Status_Line(const std::string& line);

  TStatus_View& view_;
  std::string work_directory_;
  TLog_File log_;
  bool abort_ = false;
  int32_t current_ = 0;
  int32_t total_ = 0;
  int32_t line_count_ = 0;
  uint64_t errors_ = 0;
  std::exception_ptr log_failure_;
  std::function<std::string()> clock_ = Time_Of_Day;
};

}  // namespace compiler
