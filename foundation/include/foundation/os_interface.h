#pragma once
// The operating-system interface: one process-wide counted object through which the
// foundation reaches the system's name and version, the command line, environment variables,
// date and time, keyboard input and program start.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted.h"
#include "foundation/error_master.h"
#include "foundation/export.h"

namespace foundation {

// Where keystrokes come from. A program with windows installs a source that processes its
// pending window messages and hands out character messages; without one there is no
// keyboard input.
class FOUNDATION_API TMessage_Source {
 public:
  virtual ~TMessage_Source();
  // Handles the pending window messages.
  virtual void Process_Messages() = 0;
  // Looks at the first waiting character message without removing it.
  virtual bool Peek_Char_Message(char& ch, int32_t& repeat) = 0;
  // Removes the first waiting character message.
  virtual void Remove_Char_Message() = 0;
};

// Installs the source (nullptr: none); answers the previous one.
FOUNDATION_API TMessage_Source* Set_Message_Source(TMessage_Source* source);

class FOUNDATION_API TOS_Interface : public TCounted_Object {
 public:
  // Base answers: empty texts, no keys, zero dates; the platform kind overrides them.
  virtual void OS_Name(std::string& name);
  virtual void OS_Version(std::string& version);
  virtual void Beep();
  // Clears the pending keystrokes, then reads keys while Key_Pressed holds.
  virtual void Flush_Input();
  // The process command line without its first word.
  virtual void Command_Line(std::string& text);
  // A pending keystroke, or 0 when none waits and wait is false.
  virtual char Read_Key(bool wait);
  virtual void Get_Date(int& year, int& month, int& day);
  // The variable's value, at most 127 characters; empty when it is not set.
  virtual void Get_Environment(std::string_view name, std::string& value);
  virtual void Get_Time(int& hour, int& minute, int& second, int& millisecond);
  // (0, the system's last error number).
  virtual void Last_Error(TError_Pair& pair);
  // Processes pending messages, then tells whether a character message waits.
  virtual bool Key_Pressed();
  virtual uint32_t Process_Id();
  // Starts program + " " + arguments (each at most 255 characters); answers a number above
  // 31 on success, else the system's error number.
  virtual int32_t Run_Program(std::string_view program, std::string_view arguments);
  // "/".
  virtual void Switch_Character(std::string& text);

 protected:
  std::string pending_keys_;
};

// The kind over the platform layer.
class FOUNDATION_API TPlatform_OS_Interface : public TOS_Interface {
 public:
  void OS_Name(std::string& name) override;
  void OS_Version(std::string& version) override;
  void Beep() override;
  void Flush_Input() override;
  void Command_Line(std::string& text) override;
  char Read_Key(bool wait) override;
  void Get_Date(int& year, int& month, int& day) override;
  void Get_Environment(std::string_view name, std::string& value) override;
  void Get_Time(int& hour, int& minute, int& second, int& millisecond) override;
  void Last_Error(TError_Pair& pair) override;
  bool Key_Pressed() override;
  uint32_t Process_Id() override;
  int32_t Run_Program(std::string_view program, std::string_view arguments) override;
};

// The process-wide object (made when its unit starts, never destroyed). Before that a
// platform object serves all the same.
FOUNDATION_API TOS_Interface& OS_Interface();
FOUNDATION_API void OS_Interface_Initialize_Unit();

// Words as one command-line text, separated by blanks. A word is quoted with '"' when it is
// empty or holds a blank or a tab, and when it names an existing file by a path with "/" in it
// (options follow "/": a POSIX path named on the command line is never read as options).
FOUNDATION_API std::string Command_Line_Text(const std::vector<std::string>& words);
// The process command line as one text: the program's path and the arguments, as
// Command_Line_Text joins them. A program may set the text it wants the foundation to see.
FOUNDATION_API std::string Process_Command_Line();
FOUNDATION_API void Set_Process_Command_Line(std::string_view text);

// The full path of the running program's file. A program may set the path it wants the
// foundation to see (an empty path goes back to the real one).
FOUNDATION_API std::string Program_File_Name();
FOUNDATION_API void Set_Program_File_Name(std::string_view path);

}  // namespace foundation
