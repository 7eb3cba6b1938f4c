#pragma once
// The automation object: the program's one channel for other programs (the reading-plan program
// among them), on the user's own D-Bus session bus under the well-known name
// "com.larkmoor.Kavrel", object "/Automation", interface "com.larkmoor.Kavrel.Automation". Its
// nine methods, in interface order (string arguments and results are UTF-8 on the bus and the
// program's own text inside):
//
//   Get_Topic(s Topic) -> s Value
//   Get_Bible_Text(s Ref) -> s Value
//   Set_Bible_Text_To_View(s Ref)
//   Set_Topic_To_View(s Topic)
//   CloseAllWindows()
//   Validate_Verse_Range(s Verse_Range) -> i Value
//   Display_Book_Text(s Ref_Work, s Book_Node_Text)
//   Bring_To_Front()
//   Macro(s M) -> s Value
//
// Each method is a thin shell over the program's own operations: it writes "OLE " and its name
// to the message log (category Interfaces; Macro writes "OLE Macro: " and the command), beneath
// it one line of its text arguments as they arrived (Ref = "John 3"; Display_Book_Text's two
// separated by ", "), and hands the work on. A method that raises answers the bus error "com.larkmoor.Kavrel.Error.Failed" with
// the reason. Macros from here run without INCLUDE and LAUNCH.
//
// One macro runs at a time: a call that arrives while a macro runs (the macro handles the
// program's messages between statements, and so the bus) waits until it has ended; calls are
// answered in the order they arrived.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace app_script {

inline constexpr const char* AUTOMATION_SERVICE = "com.larkmoor.Kavrel";
inline constexpr const char* AUTOMATION_PATH = "/Automation";
inline constexpr const char* AUTOMATION_INTERFACE = "com.larkmoor.Kavrel.Automation";
inline constexpr const char* AUTOMATION_FAILED = "com.larkmoor.Kavrel.Error.Failed";

// What the methods need of the program's main window; the shell registers it at start. A method
// that needs it while none is registered raises (and so fails on the bus).
class TAutomation_Main_Window {
 public:
  // The main window is still being made (Validate_Verse_Range then answers -2).
  virtual bool Being_Created() const = 0;
  // Makes the application window the foreground window, as the system allows.
  virtual void Set_Foreground() = 0;
  // Brings the main window to the front whatever has the foreground.
  virtual void Force_Foreground() = 0;

 protected:
  ~TAutomation_Main_Window() = default;
};

class EAutomation_Main_Window_Missing : public std::logic_error {
 public:
  EAutomation_Main_Window_Missing() : std::logic_error("No main window is registered for automation") {}
};

// Registers the main window (nullptr takes it back); answers the one before.
TAutomation_Main_Window* Set_Automation_Main_Window(TAutomation_Main_Window* window);

// The methods as the program carries them out (the bus object calls these; no state of its own).
class TKavrel_Automation {
 public:
  std::string Get_Topic(const std::string& topic);
  std::string Get_Bible_Text(const std::string& reference);
  void Set_Bible_Text_To_View(const std::string& reference);
  void Set_Topic_To_View(const std::string& topic);
  void CloseAllWindows();
  int32_t Validate_Verse_Range(const std::string& verse_range);
  void Display_Book_Text(const std::string& work, const std::string& book_node_text);
  void Bring_To_Front();
  std::string Macro(const std::string& command);
};

// Puts the automation object on the session bus and takes the well-known name. False, with
// nothing registered, when there is no session bus or another program holds the name; the
// program then runs without automation.
bool Register_Automation();
// Takes the object and the name off the bus (at the program's end).
void Unregister_Automation();
// No call is being answered or waiting.
bool Automation_Idle();

}  // namespace app_script
