// The operating-system interface over the platform layer.
#include "foundation/os_interface.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "command_words.h"
#include "foundation/options.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace foundation {
namespace {

constexpr size_t ENV_MAX = 127;
constexpr size_t RUN_TEXT_MAX = 255;

// Borrowed, not owned: nothing here deletes it. While it is null, the platform kind reports no
// keys.
TMessage_Source* message_source = nullptr;

// The flag stands apart from the text so that an empty command line can be set on purpose.
struct Command_Line_State {
  bool set = false;
  std::string text;
};
// Allocated on first use and not deleted, so it stays usable while other static objects are being
// destroyed.
Command_Line_State& command_line_state() {
  static Command_Line_State* s = new Command_Line_State();
  return *s;
}

std::string& program_file_override() {
  static std::string* s = new std::string();
  return *s;
}

// A word stands quoted when it is empty or holds a blank or a tab, and when it names an existing
// file by a path with "/" in it: options follow "/", so a POSIX path's slashes must never be
// read as options.
std::string quote_if_needed(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_of(" \t") == std::string::npos &&
                     (word.find('/') == std::string::npos || !platform::file_exists(word));
  return plain ? word : "\"" + word + "\"";
}

// Returns the pointer by reference so that OS_Interface can fill it in on first use.
TOS_Interface*& the_interface() {
  static TOS_Interface* p = nullptr;
  return p;
}

}  // namespace

TMessage_Source::~TMessage_Source() = default;

// The previous source is handed back so that a caller can put it in place again later.
TMessage_Source* Set_Message_Source(TMessage_Source* source) {
  TMessage_Source* previous = message_source;
  message_source = source;
  return previous;
}

// ---- base kind ----

void TOS_Interface::OS_Name(std::string& name) { name.clear(); }
void TOS_Interface::OS_Version(std::string& version) { version.clear(); }
void TOS_Interface::Beep() {}
void TOS_Interface::Flush_Input() { pending_keys_.clear(); }
void TOS_Interface::Command_Line(std::string& text) { text.clear(); }
// Returns at once even when asked to wait, because the base kind has no source of keys.
char TOS_Interface::Read_Key(bool) { return 0; }
void TOS_Interface::Get_Date(int& year, int& month, int& day) { year = month = day = 0; }
void TOS_Interface::Get_Environment(std::string_view, std::string& value) { value.clear(); }
void TOS_Interface::Get_Time(int& hour, int& minute, int& second, int& millisecond) {
  hour = minute = second = millisecond = 0;
}
void TOS_Interface::Last_Error(TError_Pair& pair) { pair = {}; }
bool TOS_Interface::Key_Pressed() { return false; }
uint32_t TOS_Interface::Process_Id() { return 0; }
int32_t TOS_Interface::Run_Program(std::string_view, std::string_view) {
  return static_cast<int32_t>(platform::ERR_NOT_SUPPORTED);
}
void TOS_Interface::Switch_Character(std::string& text) { text = "/"; }

// ---- platform kind ----

void TPlatform_OS_Interface::OS_Name(std::string& name) { name = platform::os_name(); }

void TPlatform_OS_Interface::OS_Version(std::string& version) { version = platform::os_version(); }

void TPlatform_OS_Interface::Beep() {
  // The bell goes out just when stderr is a terminal, which keeps the control character out of
  // redirected output.
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

void TPlatform_OS_Interface::Flush_Input() {
  // Key_Pressed looks at the message source and not at pending_keys_, so the buffer has to be
  // emptied separately from the loop that drains the messages.
  pending_keys_.clear();
  while (Key_Pressed()) Read_Key(false);
  // The rest of a repeated keystroke is flushed too.
  pending_keys_.clear();
}

void TPlatform_OS_Interface::Command_Line(std::string& text) {
  text = Process_Command_Line();
  std::string first;
  Split_First_Word(" ", text, first);
}

// Hands out one character per call from pending_keys_ and refills that from the message source
// when it is empty. A message with repeat 3 puts three copies in, which serve this call and the
// next two. With wait set it polls until a key arrives, but without a message source it returns 0
// either way.
char TPlatform_OS_Interface::Read_Key(bool wait) {
  while (pending_keys_.empty()) {
    if (!message_source) return 0;  // nothing can ever arrive
    message_source->Process_Messages();
    char ch = 0;
    int32_t repeat = 0;
    if (message_source->Peek_Char_Message(ch, repeat)) {
      // Peeking leaves the message in place, as Key_Pressed relies on, so it must be removed here
      // or the same keystroke would be read again.
      message_source->Remove_Char_Message();
      // A repeat below 1 counts as one keystroke; a negative one would otherwise become a huge
      // size_t.
      pending_keys_.append(static_cast<size_t>(repeat < 1 ? 1 : repeat), ch);
    } else if (!wait) {
      return 0;
    } else {
      // The pause keeps a waiting caller from using a full processor core.
      platform::sleep_ms(10);
    }
  }
  char ch = pending_keys_.front();
  pending_keys_.erase(0, 1);
  return ch;
}

void TPlatform_OS_Interface::Get_Date(int& year, int& month, int& day) {
  platform::LocalTime t = platform::local_time();
  year = t.year;
  month = t.month;
  day = t.day;
}

void TPlatform_OS_Interface::Get_Environment(std::string_view name, std::string& value) {
  value = platform::env_var(std::string(name).c_str());
  // Longer values are cut to their first 127 characters without any sign to the caller.
  if (value.size() > ENV_MAX) value.resize(ENV_MAX);
}

void TPlatform_OS_Interface::Get_Time(int& hour, int& minute, int& second, int& millisecond) {
  platform::LocalTime t = platform::local_time();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
  millisecond = t.millisecond;
}

void TPlatform_OS_Interface::Last_Error(TError_Pair& pair) {
  pair = {0, platform::last_error()};
}

bool TPlatform_OS_Interface::Key_Pressed() {
  if (!message_source) return false;
  message_source->Process_Messages();
  char ch = 0;
  int32_t repeat = 0;
  return message_source->Peek_Char_Message(ch, repeat);
}

uint32_t TPlatform_OS_Interface::Process_Id() { return platform::process_id(); }

// Cuts program and arguments to 255 characters each, joins them with a blank and splits the result
// into words again. Success returns 33 and failure the platform's error code, so a non-zero result
// does not by itself mean failure.
int32_t TPlatform_OS_Interface::Run_Program(std::string_view program,
                                            std::string_view arguments) {
  std::string command(program.substr(0, RUN_TEXT_MAX));
  command += ' ';
  command += arguments.substr(0, RUN_TEXT_MAX);
  std::vector<std::string> words = Split_Command_Words(command);
  // This test must come before words[0] is used; a blank command can leave no words at all.
  if (words.empty()) return static_cast<int32_t>(platform::ERR_FILE_NOT_FOUND);
  // Just the program's own path is translated; the arguments go on as they were given.
  if (platform::is_windows_path(words[0])) words[0] = platform::resolve_path(words[0]);
  uint32_t err = 0;
  if (!platform::start_program(words, &err)) return static_cast<int32_t>(err);
  return 33;
}

// Creates the platform kind on the first call and attaches a count to it, so this pointer holds a
// reference of its own. Later calls return the same object.
TOS_Interface& OS_Interface() {
  TOS_Interface*& p = the_interface();
  if (!p) {
    p = new TPlatform_OS_Interface();
    p->Counted_Attach();
  }
  return *p;
}

void OS_Interface_Initialize_Unit() { OS_Interface(); }

// Rebuilds one line from separate words: {"prog", "a b"} becomes prog "a b". The quotes let
// Split_First_Word find the same word borders again.
std::string Command_Line_Text(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += quote_if_needed(word);
  }
  return text;
}

// A text that was set is returned as it stands. Otherwise the line is rebuilt on each call, and as
// quoting depends on which files exist, two calls can differ.
std::string Process_Command_Line() {
  Command_Line_State& s = command_line_state();
  if (s.set) return s.text;
  return Command_Line_Text(platform::command_line_words());
}

void Set_Process_Command_Line(std::string_view text) {
  Command_Line_State& s = command_line_state();
  s.set = true;
  s.text = text;
}

// An empty override means none, so setting an empty path brings back the platform's own program
// path.
std::string Program_File_Name() {
  const std::string& set = program_file_override();
  return set.empty() ? platform::program_path() : set;
}

void Set_Program_File_Name(std::string_view path) { program_file_override() = path; }

}  // namespace foundation
