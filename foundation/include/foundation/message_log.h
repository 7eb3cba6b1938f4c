#pragma once
// The diagnostic message log of the main program.
//
// Every trace line goes through Log_Message, which filters it by category, indents it by four
// blanks per nesting level and writes it to the Messages window when one is open, or else, when
// "Log to file" is switched on, appends it to MESSAGES.LOG in the user's data folder (the folder
// that stands for the Windows folder; the file is never written through a symbolic link).
// Callers open a level with Log_Message and close it with Log_Outdent after the work the line
// announces, so the lines of nested work stand four blanks further in.
//
// The category switches live in the log switches (the state behind the "Message Window Options"
// dialog), made on the first log call and kept; they start from VLDRMO.CFG in the program folder:
// nine lines, each a truth text, in the order Dispatches, Errors, Scripts, Windows, Render calls,
// Other, Log to file, Traces, Interface. A truth text is "1", or the beginning (in any case) of
// "TRUE", "YES", "SI", "JA" or "VERDAD"; so an empty line is true. A missing file keeps the
// defaults (all on but Traces, Interface and Log to file); a line missing at the end reads as an
// empty text.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/export.h"

namespace foundation {

enum TLog_Category : uint8_t {
  LOG_Other = 0,
  LOG_Scripts = 1,
  LOG_Errors = 2,
  LOG_Dispatches = 3,
  LOG_Render = 4,
  LOG_Windows = 5,
  LOG_Interfaces = 6,
  LOG_Traces = 7,
};

// The log's switches. A program with windows may make its options dialog a kind of this class.
class FOUNDATION_API TMessage_Log_Switches {
 public:
  // The defaults, then VLDRMO.CFG of the program folder.
  TMessage_Log_Switches();
  virtual ~TMessage_Log_Switches();

  virtual bool Category_Checked(TLog_Category category) const;
  virtual bool Log_To_File() const;
  // Whether a window message is to be logged: without a window-message selection, every number
  // but 15 (WM_PAINT), 160 (WM_NCMOUSEMOVE), 280 (the caret timer) and 512 (WM_MOUSEMOVE).
  virtual bool Log_Window_Message(uint32_t number) const;

  void Set_Category(TLog_Category category, bool checked);
  void Set_Log_To_File(bool checked);

 protected:
  bool categories_[8];
  bool log_to_file_ = false;
};

// What the log asks of a program with windows. Without a host the program is never closing, has
// no registered window messages and no controls to describe, and the switches are the plain kind.
class FOUNDATION_API TMessage_Log_Host {
 public:
  virtual ~TMessage_Log_Host();
  // The main window's closing flag.
  virtual bool Program_Closing() const = 0;
  // Makes the log switches (the options dialog) on first need; the log owns them.
  virtual TMessage_Log_Switches* Create_Switches() = 0;
  // The name of one of the program's registered window messages; false for other numbers.
  virtual bool Program_Message_Name(uint32_t number, std::string& name) const = 0;
  // The program's message with which a child passes a command to its parent.
  virtual bool Is_Child_Command_Notification(uint32_t number) const = 0;
  virtual std::string Command_Name(intptr_t command) const = 0;
  // The description of one of the program's controls by its window handle; empty for others.
  virtual std::string Control_Description(uintptr_t window) const = 0;
};
FOUNDATION_API void Set_Message_Log_Host(TMessage_Log_Host* host);

// The Messages window ("Informational messages").
class FOUNDATION_API TMessage_Window {
 public:
  virtual ~TMessage_Window();
  // Adds a line to the window's list and lets the window update itself.
  virtual void Add_Line(const std::string& line) = 0;
};
// The main window opened the Messages window.
FOUNDATION_API void Set_Message_Window(TMessage_Window* window);
// The Messages window closed; from now on lines go to the file.
FOUNDATION_API void Forget_Message_Window();

// The switches in use, made on first need (nullptr before that).
FOUNDATION_API TMessage_Log_Switches* Message_Log_Switches();
// Frees the switches (the options dialog was closed); the next log call makes new ones.
FOUNDATION_API void Forget_Message_Log_Switches();
// The switches are being destroyed by their owner: when they are the ones in use, the log forgets
// them without freeing them, and the next log call makes new ones.
FOUNDATION_API void Release_Message_Log_Switches(TMessage_Log_Switches* gone);

// The nesting depth, never below 0.
FOUNDATION_API extern int32_t Log_Nesting;
// Set for good when the main window shuts down or meets a fatal exception: nothing is logged
// any more and Log_Message no longer opens levels.
FOUNDATION_API extern bool Log_Disabled;

// Writes one line when its category is switched on, and opens one nesting level (also when the
// line is not written, and also when writing raises: the exception goes on to the caller).
FOUNDATION_API void Log_Message(std::string_view text, TLog_Category category);
FOUNDATION_API void Log_Outdent();
FOUNDATION_API TLog_Category Log_Outdent_Result(TLog_Category category);
FOUNDATION_API void Log_Outdent_Windows();

// A window message as the log sees it; handles and parameters are pointer-sized.
struct TWindow_Message_Record {
  uintptr_t Window = 0;
  uint32_t Message = 0;
  uintptr_t First = 0;
  intptr_t Second = 0;
  intptr_t Result = 0;
};
// Logs a window message in category Windows (exceptions inside are swallowed; the messages that
// its own logging causes are not logged).
FOUNDATION_API void Log_Window_Message(const TWindow_Message_Record& record);
FOUNDATION_API void Log_Control_Message(uintptr_t window, uint32_t message, uintptr_t first,
                                        intptr_t second);
// "WM_PAINT" for 15, "WM_USER + 10" for 1034, "CM_ACTIVATE" for 0xB000, "CN_COMMAND" for
// 0xBC00 + 273, "WM_65536" for 0x10000.
FOUNDATION_API std::string Window_Message_Name(uint32_t number);
// The line Log_Window_Message writes: the name, " sent to " and the window handle in decimal,
// with the control's description when the handle is one of the program's controls.
FOUNDATION_API std::string Window_Message_Text(const TWindow_Message_Record& record);

}  // namespace foundation
