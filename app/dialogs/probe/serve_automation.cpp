// script_probe --serve: the program's automation object and DDE topics on the session bus, over the works of the
// installation (the settings store VAK.DAT beside the programs' folder, LARKMOOR_ROOT), as the
// program registers it at start. The engine starts silently, the catalogue is loaded and the
// bookshelf installed as the program does it (its categories without menus and buttons; a line
// "no_bible" when no Bible is filed). Macros run with the
// program's messages handled between statements. The Interfaces category of the message log is
// switched on, so the methods' lines show.
//
// The steps "@NAME" after --serve run as the program's start-up macro once the object is on the
// bus, so that calls arrive while it runs. Lines printed (besides script_probe's "log", "box",
// "reached", "step" and "qa" lines):
//   serving                     the object and the name are on the bus
//   no_bus                      no session bus, or the name is taken (exit status 1)
//   failed TEXT                 the engine did not start (exit status 1)
//   front set | front forced    the main window was asked to the front
//   closed                      the input closed; the calls waiting were answered first
#include "serve_automation.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "app_core/bookshelf_categories.h"
#include "app_core/bookshelf_load.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/vldr_logger.h"
#include "app_display/work_text_rendering.h"
#include "app_script/automation.h"
#include "app_script/category_commands.h"
#include "app_script/macro_language.h"
#include "app_script/macro_services.h"
#include "app_script/script_class.h"
#include "app_script/window_templates.h"
#include "app_shell/dde_server.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_log.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/version_resource.h"

VELDARO_VERSION_RESOURCE(VELDARO_PROJECT_VERSION);

namespace script_probe {
namespace {

void line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

class Tprinted_box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    line("box " + text);
    return kind == app_core::BOX_OK ? app_core::RESULT_OK : app_core::RESULT_YES;
  }
};

class Tprinted_main_window final : public app_script::TAutomation_Main_Window {
 public:
  bool Being_Created() const override { return false; }
  void Set_Foreground() override { line("front set"); }
  void Force_Foreground() override { line("front forced"); }
};

// The program's messages, handled between a macro's statements: so the bus and the input are
// served while a macro runs.
class Tmessage_host final : public app_script::TMacro_Host {
 public:
  void Handle_Pending_Messages() override { QCoreApplication::processEvents(); }
};

}  // namespace

int Serve_Automation(const std::function<void()>& start_up, const TServe_Options& options) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  foundation::Set_Process_Command_Line(foundation::Command_Line_Text({foundation::Program_File_Name(), "/SILENT"}));
  if (!foundation::Program_Units_Start()) return 1;
  foundation::Fill_Kind_Nouns();
  Tprinted_box box;
  app_core::Set_Message_Box_Face(&box);
  display::Register_Work_Text_Renderer();
  int status = 0;
  try {
    app_core::Create_Global_Managers();
    app_core::Application_Logger().Set_Buffering(false);
    app_core::Load_Reference_Work_List();
  } catch (const std::exception& e) {
    line(std::string("failed ") + e.what());
    status = 1;
  }
  if (status == 0) {
    // The bookshelf as the program builds it (no menus or buttons here: there is no main window).
    if (app_script::Script_Class_List().Count() == 1) app_script::Register_Window_Templates();
    app_script::Start_Category_Commands();
    if (!app_core::Install_Bookshelf([] { app_core::Build_Bookshelf_Categories(); })) line("no_bible");
    // The log makes its switches with its first line (Traces are off: nothing is written).
    foundation::Log_Message("", foundation::LOG_Traces);
    foundation::Log_Outdent();
    foundation::Message_Log_Switches()->Set_Category(foundation::LOG_Interfaces, true);
    Tmessage_host host;
    Tprinted_main_window window;
    app_script::Set_Macro_Host(&host);
    app_script::Install_Macro_Services();
    app_script::Set_Automation_Main_Window(&window);
    app_shell::TDDE_Server dde([&options] { return !options.Starting_Up; },
                               options.Owner_Uid == uid_t(-1) ? ::getuid() : options.Owner_Uid);
    if (!app_script::Register_Automation() || !dde.Register()) {
      line("no_bus");
      status = 1;
    } else {
      line("serving");
      // Until the input closes; a macro still running is asked to stop, and the calls waiting
      // are answered before the end.
      QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
      QTimer end_when_idle;
      QObject::connect(&end_when_idle, &QTimer::timeout, [&] {
        if (app_script::Macro_Running()) {
          app_script::Request_Macro_Abort();
        } else if (app_script::Automation_Idle() && dde.Idle()) {
          end_when_idle.stop();
          QCoreApplication::quit();
        }
      });
      QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) return;
        input.setEnabled(false);
        end_when_idle.start(10);
      });
      QTimer::singleShot(0, start_up);
      QCoreApplication::exec();
      line("closed");
      dde.Unregister();
      app_script::Unregister_Automation();
    }
    app_script::Set_Automation_Main_Window(nullptr);
    app_script::Remove_Macro_Services();
    app_script::Set_Macro_Host(nullptr);
    app_core::Category_List().Clear();
    app_script::Stop_Category_Commands();
    foundation::VAK_Set_Flag("\\Software\\Larkmoor\\Kavrel\\Clean");
  }
  app_core::Unload_Engine();
  app_core::Finalize_Globals();
  foundation::Program_Units_Stop();
  app_core::Set_Message_Box_Face(nullptr);
  return status;
}

}  // namespace script_probe
