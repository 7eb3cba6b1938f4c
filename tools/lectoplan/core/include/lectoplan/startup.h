#pragma once
// The reading-plan program's start: its command-line options, the hand-over to the log-in
// program, its message table, the single-instance check and the main sequence up to the forms.
//
// Options (foundation/options.h): "/USERNAME:<name>" (shortest /US), "/PATH:<path>" (/P), both
// kept but not used further, and "/LANGUAGE:<name>" (/L, "English" when absent), whose upper
// case is the language of the hints.
//
// Hand-over: without USERNAME the program reads the registry value "Path" of
// HKEY_CURRENT_USER\Software\Larkmoor\Common; when it names a folder that holds "Login.exe", that
// program is started (no shell, never looked up along the search path) with "-p" and this
// program's full name, and this program ends at once. A folder without the log-in program, or a
// log-in program that cannot start, is logged and the start goes on without a user name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/single_instance.h"

namespace lectoplan {

// Where the start writes what went wrong without stopping it (standard error unless set).
using TLog_Sink = std::function<void(std::string_view line)>;
void Log_To_Standard_Error(std::string_view line);

struct TStartup_Options {
  std::string arguments;  // the command line less the program and the options read
  std::string user_name;
  std::string path;
  std::string language;   // as given; "English" when absent
};

enum class TStartup_Outcome { Go_On, Handed_Over };

// Reads the options and loads the message table (texts.h): first in English, then in the
// language given. Handed_Over: the log-in program was started and the program must end now.
TStartup_Outcome Read_Startup_Options(TStartup_Options& options,
                                      const TLog_Sink& log = Log_To_Standard_Error);

// The program's single-instance lock name and how long a start waits for a running instance.
constexpr std::string_view kInstance_Lock_Name = "Lectoplan";
constexpr uint32_t kInstance_Wait_Ms = 1000;

// The first step of the main form's creation: takes the lock "Lectoplan", waiting at most a
// second while another instance holds it. False: another instance runs (or the lock cannot be
// taken), and this one must end without showing anything. The lock is held until the main form
// closes normally (release it then) or the process ends.
bool Check_Single_Instance(platform::SingleInstanceLock& lock);

// What the main sequence asks of the program with windows.
class TLectoplan_Application {
 public:
  virtual ~TLectoplan_Application() = default;
  virtual void Set_Title(const std::string& title) = 0;
  virtual void Set_Hint_Hide_Pause(int32_t milliseconds) = 0;
  // Creates the main form, whose creation begins with Check_Single_Instance and ends the
  // application (Run returns at once) when another instance runs.
  virtual void Create_Main_Form() = 0;
  virtual void Create_Cue_Card_Form() = 0;
  // Runs the message loop; answers the exit status.
  virtual int Run() = 0;
};

// The program's main sequence: options and texts, the title "Lectoplan", hints shown for
// 10,000 ms, the main form and the cue-card form, the message loop. 0 after a hand-over.
int Lectoplan_Main(TLectoplan_Application& application, const TLog_Sink& log = Log_To_Standard_Error);

}  // namespace lectoplan
