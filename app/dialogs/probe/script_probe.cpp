// script_probe: runs script ids and combined codes through Execute_Script against the template
// registry and prints what reached whom, the message-log lines the road wrote and the script
// stack.
//
//   script_probe [--record] [--templates] STEP...
//   script_probe [--record] --serve [--starting-up] [--owner-uid UID] [@NAME...]
//   script_probe --panes LAYOUT [PNG [STEP...]]
//   script_probe --note STEP...
//   script_probe --study STEP...
//   script_probe --pane-commands WORK=KEY STEP...
//   script_probe --bible STEP...
//   script_probe --commentary STEP...
//
// --record   every category's executor is replaced by one that prints what reached it (without
//            it the registered executors answer: the templates' report every number unhandled);
//            a Script_Open that reaches a recording executor opens a new document window unless
//            its request names a target pane
// --templates registers the window templates first and lists the registry
// --serve    puts the program's automation object on the session bus over the installed works and
//            answers calls until the standard input closes, with the main window's DDE topics
//            beside it (serve_automation.cpp); --starting-up: the main form counts as still being
//            made; --owner-uid: the user whose programs may poke macros (default: the probe's own)
// --panes    builds a document window of panes over the installed works and saves it as a PNG
//            (probe_panes.h describes the pane-layout argument and the output)
// --note     edits the study note on John 3:16 in a document window over the installed works
//            (probe_notes.h gives the steps and the output)
// --study    a commentary pane of a notes work with its study-note commands (placeholder, new-note
//            dialog and menu, saving; probe_study_notes.h gives the steps and the output)
// --pane-commands runs a pane's own commands (printing, copying, the tag at the caret) on one pane
//            over the installed works (probe_pane_commands.h gives the steps and the output)
// --bible    opens and drives Bible panes of the "Bible Pane" template over the installed works
//            (probe_bible_pane.h gives the steps and the output)
// --commentary opens and drives the commentary panes, the tabbed commentary pane and the
//            "Commentary" window over the installed works (probe_commentary.h)
//
// Steps: "CATEGORY,NUMBER" runs that pair as given; "CODE" runs (-1, CODE); "open:CODE" runs
// (-1, CODE) with an open request that names no target pane, "open-target:CODE" with one that
// does; "macro:NUMBER" runs an editor macro; "@NAME" runs the macro file NAME (NAME.BSM when it has
// no extension) as the program does at start-up and writes its .LOG beside it. Output lines:
//   step <text>
//   reached <category> <executor name> <number> [control <name>] stack <entries>
//   handled <code> by <name> stack <entries>   (a new window's root pane received a command)
//   log <line>                  (as the message log wrote it, indentation included)
//   stack <count>               (after the step)
//   qa [shown] <line>           (a line of a macro run's message window)
//   box <text>                  (a macro run's message box)
// Exit status 0; 1 when a macro file or its log cannot be opened; 2 for a step that cannot be read.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <algorithm>
#include <vector>

#include "app_script/command_names.h"
#include "app_script/execute_script.h"
#include "app_script/macro_language.h"
#include "app_script/macro_services.h"
#include "app_script/macro_test_run.h"
#include "app_script/script_class.h"
#include "app_script/script_control.h"
#include "app_script/script_stack.h"
#include "app_script/window_templates.h"
#include "app_shell/error_report.h"
#include "app_shell/macro_host.h"
#include "app_shell/script_stack.h"
#include "app_shell/window_list.h"
#include "foundation/message_log.h"
#include "probe_bible_pane.h"
#include "probe_commentary.h"
#include "probe_notes.h"
#include "probe_study_notes.h"
#include "probe_pane_commands.h"
#include "probe_panes.h"
#include "serve_automation.h"

namespace {

using namespace app_script;

class Tprinting_window final : public foundation::TMessage_Window {
 public:
  void Add_Line(const std::string& line) override { std::printf("log %s\n", line.c_str()); }
};

std::string stack_text() {
  TScript_Stack_Face& stack = Script_Stack();
  std::string text;
  for (int32_t i = 0; i < stack.Count(); ++i)
    text += "(" + std::to_string(stack.Category(i)) + "," + std::to_string(stack.Number(i)) + ")";
  return text.empty() ? "-" : text;
}

// A window's root pane: prints the commands its built-in handler receives.
class Tprinting_control final : public TScript_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell&) override {
    std::printf("handled %d by %s stack %s\n", code, Script_Name().c_str(), stack_text().c_str());
  }
};

std::vector<std::unique_ptr<TScript_Control>> windows;

class Trecorder final : public TScript_Executor {
 public:
  explicit Trecorder(int32_t category) : category_(category) {}
  void Execute(int32_t number, TScript_Control* control, TScript_Cell& data) override {
    std::printf("reached %d %s %d%s stack %s\n", category_, Script_Executor_Name(category_).c_str(), number,
                control ? (" control " + control->Script_Name()).c_str() : "", stack_text().c_str());
    if (number != Script_Open) return;
    const auto* request = reinterpret_cast<const TScript_Open_Record*>(data);
    if (request && request->Target) return;
    auto root = std::make_unique<Tprinting_control>();
    root->Set_Script_Name(Script_Executor_Name(category_));
    app_shell::Window_List().Add(root.get());
    windows.push_back(std::move(root));
  }

 private:
  int32_t category_;
};

class Tmacro_printer final : public TMacro_Runner {
 public:
  void Execute_Macro(int32_t number, TScript_Cell&) override {
    std::printf("reached macro %d stack %s\n", number, stack_text().c_str());
  }
};

bool read_int(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long long read = std::strtoll(text.c_str(), &end, 10);
  if (*end || read < INT32_MIN || read > INT32_MAX) return false;
  value = int32_t(read);
  return true;
}

// The macro run's message window and boxes, printed.
class Tprinting_display final : public TQA_Display {
 public:
  void Add_Line(const std::string& text, bool show) override {
    std::printf("qa %s%s\n", show ? "shown " : "", text.c_str());
  }
  void Show_Error_Box(const std::string& text) override { std::printf("box %s\n", text.c_str()); }
};

// Ends a step mode: the shell parts the probe started go, in reverse order.
int finished(int status) {
  app_shell::Finish_Error_Report();
  app_shell::Finish_Window_List();
  app_shell::Finish_Script_Stack();
  foundation::Forget_Message_Window();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Tprinting_window log_window;
  foundation::Set_Message_Window(&log_window);
  app_shell::Start_Script_Stack();
  app_shell::Start_Window_List();
  app_shell::Start_Error_Report();
  if (argc >= 3 && std::string(argv[1]) == "--panes") {
    return finished(script_probe::Show_Panes(argv[2], argc > 3 ? argv[3] : "",
                                             std::vector<std::string>(argv + std::min(argc, 4), argv + argc)));
  }
  if (argc >= 3 && std::string(argv[1]) == "--pane-commands") {
    return finished(script_probe::Pane_Command_Steps(argv[2], std::vector<std::string>(argv + 3, argv + argc)));
  }
  if (argc >= 2 && std::string(argv[1]) == "--bible") {
    return finished(script_probe::Bible_Pane_Steps(std::vector<std::string>(argv + 2, argv + argc)));
  }
  if (argc >= 2 && std::string(argv[1]) == "--study") {
    return finished(script_probe::Study_Note_Steps(std::vector<std::string>(argv + 2, argv + argc)));
  }
  if (argc >= 2 && std::string(argv[1]) == "--commentary") {
    return finished(script_probe::Commentary_Steps(std::vector<std::string>(argv + 2, argv + argc)));
  }
  if (argc >= 2 && std::string(argv[1]) == "--note") {
    return finished(script_probe::Note_Steps(std::vector<std::string>(argv + 2, argv + argc)));
  }
  Tmacro_printer macros;
  Set_Macro_Runner(&macros);
  // Macro runs see the program as the program's own host shows it, with the core's macro services.
  app_shell::TProgram_Macro_Host macro_host;
  Set_Macro_Host(&macro_host);
  Install_Macro_Services();
  std::vector<std::unique_ptr<Trecorder>> recorders;

  int first = 1;
  bool serve = false;
  script_probe::TServe_Options serve_options;
  for (; first < argc && std::string(argv[first]).rfind("--", 0) == 0; ++first) {
    const std::string option = argv[first];
    if (option == "--record") {
      for (int32_t category = -1; category >= -58; --category) {
        if (!Has_Script_Executor(category) || Script_Executor_Name(category) == "Popup Template") continue;
        recorders.push_back(std::make_unique<Trecorder>(category));
        Set_Script_Executor(category, recorders.back().get());
      }
    } else if (option == "--serve") {
      serve = true;
    } else if (option == "--starting-up") {
      serve_options.Starting_Up = true;
    } else if (option == "--owner-uid" && first + 1 < argc) {
      int32_t uid = 0;
      if (!read_int(argv[++first], uid)) {
        std::fprintf(stderr, "cannot read the user id %s\n", argv[first]);
        return 2;
      }
      serve_options.Owner_Uid = uid_t(uid);
    } else if (option == "--templates") {
      Register_Window_Templates();
      TScript_Class_List& list = Script_Class_List();
      for (int32_t i = 0; i < list.Count(); ++i) {
        const TScript_Class& c = *list.Get_Item(i);
        std::printf("class %d %s base %d kind %d\n", i, c.Name.c_str(), c.Base_Code, c.Data_Kind);
      }
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }

  // With --serve only the macro-file steps, run as the start-up macro while the object serves.
  int status = 0;
  if (serve) {
    status = script_probe::Serve_Automation([&] {
      for (int i = first; i < argc; ++i) {
        if (argv[i][0] != '@') continue;
        std::printf("step %s\n", argv[i]);
        Tprinting_display display;
        Run_QA_Macro(argv[i], display);
        std::fflush(stdout);
      }
    }, serve_options);
  }
  for (int i = serve ? argc : first; i < argc; ++i) {
    std::string step = argv[i];
    std::printf("step %s\n", step.c_str());
    if (step.rfind("@", 0) == 0) {
      Tprinting_display display;
      if (!Run_QA_Macro(step, display)) status = 1;
      std::fflush(stdout);
      continue;
    }
    int32_t category = GLOBAL_CATEGORY, number = 0;
    TScript_Open_Record request;
    TScript_Control target;
    TScript_Cell data = 0;
    const size_t comma = step.find(',');
    bool read = false;
    if (step.rfind("open:", 0) == 0) {
      read = read_int(step.substr(5), number);
      data = reinterpret_cast<TScript_Cell>(&request);
    } else if (step.rfind("open-target:", 0) == 0) {
      read = read_int(step.substr(12), number);
      request.Target = &target;
      data = reinterpret_cast<TScript_Cell>(&request);
    } else if (step.rfind("macro:", 0) == 0) {
      category = MACRO_CATEGORY;
      read = read_int(step.substr(6), number);
    } else if (comma != std::string::npos) {
      read = read_int(step.substr(0, comma), category) && read_int(step.substr(comma + 1), number);
    } else {
      read = read_int(step, number);
    }
    if (!read) {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      status = 2;
      break;
    }
    try {
      Execute_Script(category, number, nullptr, data);
    } catch (const std::exception& error) {
      std::printf("exception %s\n", error.what());
    }
    std::printf("stack %d\n", Script_Stack().Count());
    std::fflush(stdout);
  }

  for (int32_t category = -1; category >= -58; --category)
    if (Has_Script_Executor(category) && Script_Executor_Name(category) != "Popup Template")
      Set_Script_Executor(category, nullptr);
  Remove_Macro_Services();
  Set_Macro_Host(nullptr);
  Set_Macro_Runner(nullptr);
  windows.clear();
  Free_Script_Class_List();
  app_shell::Finish_Error_Report();
  app_shell::Finish_Window_List();
  app_shell::Finish_Script_Stack();
  foundation::Forget_Message_Window();
  return status;
}
