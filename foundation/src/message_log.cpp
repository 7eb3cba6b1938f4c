// The diagnostic message log.
#include "foundation/message_log.h"
#include "foundation/traced_window_messages.h"

#include <climits>
#include <memory>
#include <vector>

#include "foundation/startup.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "message_log_host.h"
#include "text_lines.h"
#include "user_files.h"

namespace foundation {

// The indent of the next line, in steps of four blanks. Log_Message raises it after its line and
// Log_Outdent lowers it, so a caller closes each logged step with one Log_Outdent.
int32_t Log_Nesting = 0;
bool Log_Disabled = false;

namespace {

constexpr std::string_view kSwitchesFile = "VLDRMO.CFG";
constexpr std::string_view kLogFile = "MESSAGES.LOG";

// The host and the window are borrowed: the setters only store the pointers and nothing here
// deletes them. Their owner has to reset them before the objects go away.
TMessage_Log_Host* host = nullptr;
TMessage_Window* message_window = nullptr;
// Null until make_switches first needs it. Forget_Message_Log_Switches deletes the object, while
// Release_Message_Log_Switches only lets go of it.
TMessage_Log_Switches* switches = nullptr;
// True while Log_Window_Message is at work, so that window messages caused by the logging itself
// are not logged in turn.
bool logging_window_message = false;
// Set while a TTraced_Window_Messages lives.
bool window_messages_traced = false;

// A truth text: "1", or a beginning (in any case) of TRUE, YES, SI, JA or VERDAD.
bool truth_text(std::string_view text) {
  if (text == "1") return true;
  std::string upper = platform::ascii_upper(text);
  // The word is cut to the length of the text and then compared, so "t" and "Ye" are true while
  // "YESS" is false. An empty text matches the first word.
  for (std::string_view word : {"TRUE", "YES", "SI", "JA", "VERDAD"})
    if (word.substr(0, upper.size()) == upper) return true;
  return false;
}

// The host may supply its own kind of switches. The choice is made at the first use, so a host set
// later has no effect until the existing switches are forgotten or released.
TMessage_Log_Switches* make_switches() {
  if (!switches) switches = host ? host->Create_Switches() : new TMessage_Log_Switches();
  return switches;
}

void raise_nesting() {
  // Stops at the largest value because signed overflow would be undefined.
  if (Log_Nesting < INT32_MAX) ++Log_Nesting;
}

}  // namespace

TMessage_Log_Switches::TMessage_Log_Switches() {
  // These defaults stand when the switches file can't be read: every category on except traces and
  // interfaces, and no log file.
  for (bool& checked : categories_) checked = true;
  categories_[LOG_Traces] = false;
  categories_[LOG_Interfaces] = false;
  log_to_file_ = false;

  std::vector<std::string> lines;
  if (!Read_Text_Lines(Program_Directory() + std::string(kSwitchesFile), lines)) return;
  lines.resize(9);  // a line missing at the end reads as an empty text, which is true
  const TLog_Category order[6] = {LOG_Dispatches, LOG_Errors, LOG_Scripts,
                                  LOG_Windows,    LOG_Render, LOG_Other};
  // The position in the file decides the meaning: the first six lines follow the order array, the
  // seventh is the file switch, and the eighth and ninth are traces and interfaces. Reordering the
  // array would change how existing files are read.
  for (int i = 0; i < 6; ++i) categories_[order[i]] = truth_text(lines[i]);
  log_to_file_ = truth_text(lines[6]);
  categories_[LOG_Traces] = truth_text(lines[7]);
  categories_[LOG_Interfaces] = truth_text(lines[8]);
}

TMessage_Log_Switches::~TMessage_Log_Switches() = default;

bool TMessage_Log_Switches::Category_Checked(TLog_Category category) const {
  // A category of 8 or more counts as unchecked, and Set_Category ignores it, so neither reaches
  // past the eight entries.
  return category < 8 && categories_[category];
}

bool TMessage_Log_Switches::Log_To_File() const { return log_to_file_; }

bool TMessage_Log_Switches::Log_Window_Message(uint32_t number) const {
  // These four numbers are kept out of the log. The filter applies only to messages the host has
  // no name for, because Log_Window_Message asks the host first.
  return number != 15 && number != 160 && number != 280 && number != 512;
}

void TMessage_Log_Switches::Set_Category(TLog_Category category, bool checked) {
  if (category < 8) categories_[category] = checked;
}

void TMessage_Log_Switches::Set_Log_To_File(bool checked) { log_to_file_ = checked; }

TMessage_Log_Host::~TMessage_Log_Host() = default;
TMessage_Window::~TMessage_Window() = default;

bool Window_Message_Program_Name(uint32_t number, std::string& name) {
  return host && host->Program_Message_Name(number, name);
}

void Set_Message_Log_Host(TMessage_Log_Host* new_host) { host = new_host; }
void Set_Message_Window(TMessage_Window* window) { message_window = window; }
void Forget_Message_Window() { message_window = nullptr; }
TMessage_Log_Switches* Message_Log_Switches() { return switches; }

// The next logged message creates new switches, and the standard ones read their file again.
// Pointers obtained from Message_Log_Switches are dangling after this.
void Forget_Message_Log_Switches() {
  delete switches;
  switches = nullptr;
}

// For switches that are being destroyed elsewhere: the pointer is dropped without a delete, and
// only if it is the current one, so newer switches are left alone.
void Release_Message_Log_Switches(TMessage_Log_Switches* gone) {
  if (switches == gone) switches = nullptr;
}

void Log_Message(std::string_view text, TLog_Category category) {
  if (Log_Disabled) return;
  // While the program closes, no new switches are created just for a message. The level is still
  // raised so that the caller's Log_Outdent finds its match.
  if (!switches && host && host->Program_Closing()) {
    raise_nesting();
    return;
  }
  // The level is opened whatever happens below, also when an exception passes to the caller.
  struct Open_Level {
    ~Open_Level() { raise_nesting(); }
  } open_level;
  TMessage_Log_Switches* options = make_switches();
  if (!options || !options->Category_Checked(category)) return;
  // Built before open_level is destroyed, so the line has the old indent and the next one is
  // deeper: at nesting 2 this line gets 8 blanks and the following one 12.
  std::string line(static_cast<size_t>(Log_Nesting) * 4, ' ');
  line += text;
  // The window takes precedence: while one is set, nothing goes to the file even if the file
  // switch is on.
  if (message_window) {
    message_window->Add_Line(line);
  } else if (options->Log_To_File()) {
    line += '\n';
    platform::write_log_file(Windows_Folder_File(kLogFile), line, platform::LOG_APPEND_OR_CREATE);
  }
}

// Stops at 0, so a surplus outdent can't produce a negative indent width in Log_Message.
void Log_Outdent() {
  if (Log_Nesting > 0) --Log_Nesting;
}

TLog_Category Log_Outdent_Result(TLog_Category category) {
  Log_Outdent();
  return category;
}

void Log_Outdent_Windows() { Log_Outdent_Result(LOG_Windows); }

void Log_Window_Message(const TWindow_Message_Record& record) {
  if (logging_window_message) return;
  logging_window_message = true;
  try {
    TMessage_Log_Switches* options = make_switches();
    const TLog_Category category = window_messages_traced ? LOG_Traces : LOG_Windows;
    if (options && options->Category_Checked(category)) {
      std::string name;
      // The program's own messages are logged by name alone, without the window or its
      // description.
      if (Window_Message_Program_Name(record.Message, name))
        Log_Message(name, category);
      else if (options->Log_Window_Message(record.Message))
        Log_Message(Window_Message_Text(record), category);
    }
  } catch (...) {
    // A failure to log a window message never disturbs the message itself.
  }
  // Reached after an exception too, because the handler above swallows it. If the flag stayed set,
  // no window message would be logged again.
  logging_window_message = false;
}

// Saves the earlier state instead of assuming false, so these objects can be nested: when an inner
// one ends, tracing stays on for the outer one. They must end in the reverse order of their
// creation.
TTraced_Window_Messages::TTraced_Window_Messages() : before_(window_messages_traced) { window_messages_traced = true; }

TTraced_Window_Messages::~TTraced_Window_Messages() { window_messages_traced = before_; }

void Log_Control_Message(uintptr_t window, uint32_t message, uintptr_t first, intptr_t second) {
  Log_Window_Message(TWindow_Message_Record{window, message, first, second, 0});
}

// Builds the name, then the command if the host recognizes a child's notification, then the window
// as a decimal number and its description. Without a host only the name and the number appear.
std::string Window_Message_Text(const TWindow_Message_Record& record) {
  std::string text = Window_Message_Name(record.Message);
  if (host && host->Is_Child_Command_Notification(record.Message))
    text += " [Command=" + host->Command_Name(static_cast<intptr_t>(record.First)) + "]";
  text += " sent to " + std::to_string(record.Window);
  if (host) {
    std::string description = host->Control_Description(record.Window);
    if (!description.empty()) text += " " + description;
  }
  return text;
}

}  // namespace foundation
