/*
 * Takes the program from its command line to the running application. The options are read first,
 * and when no user name is given the log-in program named in the registry may be started instead,
 * which ends this run. Otherwise the language is loaded, the title and hint pause are set, the
 * main form and then the cue card form are created, and the application's own loop takes over.
 */
#include "lectoplan/startup.h"

#include <cstdio>

#include "foundation/options.h"
#include "foundation/os_interface.h"
#include "foundation/startup.h"
#include "lectoplan/texts.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace lectoplan {
namespace {

constexpr std::string_view kCommon_Key = "Software\\Larkmoor\\Common";
constexpr std::string_view kPath_Value = "Path";
constexpr int32_t kHint_Hide_Pause_Ms = 10000;
constexpr std::string_view kApplication_Title = "Lectoplan";

// The log-in program named by the registry, or empty (logged when the folder lacks it).
std::string login_program(const TLog_Sink& log) {
  // A missing or empty registry value returns quietly; only a folder without the log-in program is
  // worth a log line.
  std::string folder;
  if (platform::reg_get_string(platform::Hive::CurrentUser, kCommon_Key, kPath_Value, folder) !=
          platform::ERR_SUCCESS ||
      folder.empty())
    return std::string();
  std::string login = foundation::Login_Program_In(folder);
  if (login.empty()) log("lectoplan: no log-in program Login.exe in " + folder + "; going on without a user name");
  return login;
}

}  // namespace

void Log_To_Standard_Error(std::string_view line) {
  // A string_view need not end in a zero byte, so the length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TStartup_Outcome Read_Startup_Options(TStartup_Options& options, const TLog_Sink& log) {
  options = TStartup_Options();
  options.arguments = foundation::Program_Arguments();
  // Texts are available from here on, before the language option is read; the second load below
  // replaces this one.
  Load_Language("English");

  std::string value;
  // Only the presence of the option counts: a user name given as empty still skips the log-in
  // program.
  if (foundation::Get_Option("US|ERNAME", "", options.arguments, value) ==
      foundation::OPTION_GIVEN) {
    options.user_name = value;
  } else if (std::string login = login_program(log); !login.empty()) {
    uint32_t err = 0;
    // The log-in program is told this program's file name through -p. After a successful start the
    // path and language options stay unread, so the caller must not go on with these options.
    if (platform::start_program({login, "-p", foundation::Program_File_Name()}, &err))
      return TStartup_Outcome::Handed_Over;
    log("lectoplan: the log-in program " + login + " could not be started (error " +
        std::to_string(err) + "); going on without a user name");
  }
  if (foundation::Get_Option("P|ATH", "", options.arguments, value) == foundation::OPTION_GIVEN)
    options.path = value;

  // An option given without a value counts like one left out.
  if (foundation::Get_Option("L|ANGUAGE", "", options.arguments, value) !=
          foundation::OPTION_GIVEN ||
      value.empty())
    value = "English";
  options.language = value;
  Load_Language(value);
  return TStartup_Outcome::Go_On;
}

bool Check_Single_Instance(platform::SingleInstanceLock& lock) {
  return lock.acquire(kInstance_Lock_Name, kInstance_Wait_Ms);
}

int Lectoplan_Main(TLectoplan_Application& application, const TLog_Sink& log) {
  TStartup_Options options;
  // Returning 0 before any form exists lets the log-in program take over without a window
  // appearing here.
  if (Read_Startup_Options(options, log) == TStartup_Outcome::Handed_Over) return 0;
  application.Set_Title(std::string(kApplication_Title));
  application.Set_Hint_Hide_Pause(kHint_Hide_Pause_Ms);
  application.Create_Main_Form();
  application.Create_Cue_Card_Form();
  return application.Run();
}

}  // namespace lectoplan
