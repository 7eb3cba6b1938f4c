#include "app_script/global_commands.h"

#include <map>

#include "app_core/application_errors.h"
#include "app_script/execute_script.h"
#include "app_script/global_command_names.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

const char* const kClass_Name = "Specials";

// How a row is carried out when no handler is registered for its number.
enum class Trow_kind { Handler, Nothing, Deinstall };

struct Trow {
  int32_t First, Last;
  Trow_kind Kind;
  const char* Action;
};

// Every global command with an action. Numbers missing here have no global action and are
// reported as unimplemented.
constexpr Trow kTable[] = {
    {1, 1, Trow_kind::Handler, "exit the program"},
    {2, 2, Trow_kind::Handler, "build the global menus, toolbars, editing tools and register the templates"},
    {3, 3, Trow_kind::Deinstall, "report message 386 as an application error"},
    {5, 5, Trow_kind::Handler, "update the commands that depend on the number of open windows"},
    {8, 8, Trow_kind::Handler, "clear the main form's focus flag and update the paste commands"},
    {11, 11, Trow_kind::Handler, "close the current window"},
    {12, 12, Trow_kind::Handler, "check the active window's entry of the Window menu"},
    {13, 13, Trow_kind::Handler, "help for the information panel or the current pane"},
    {14, 14, Trow_kind::Handler, "start-up set-up: preferences, synthetic works, bookmarks, bookshelf categories"},
    {15, 15, Trow_kind::Handler, "apply the preferences of a preferences page"},
    {40, 40, Trow_kind::Handler, "the pane's Focus_Reference operation"},
    {41, 41, Trow_kind::Handler, "the pane's Focus_Reference_Work operation"},
    {44, 44, Trow_kind::Nothing, "nothing"},
    {51, 51, Trow_kind::Nothing, "nothing"},
    {52, 52, Trow_kind::Handler, "the pane's Save_Source operation"},
    {61, 61, Trow_kind::Handler, "drop or refresh the work in the organiser dialog's tree"},
    {67, 67, Trow_kind::Handler, "information lookup of the selected word"},
    {114, 120, Trow_kind::Handler, "study-note editing"},
    {124, 125, Trow_kind::Handler, "study-note editing"},
    {128, 134, Trow_kind::Handler, "study-note editing"},
    {136, 138, Trow_kind::Handler, "study-note editing"},
    {141, 142, Trow_kind::Handler, "study-note editing"},
    {144, 144, Trow_kind::Handler, "run a named macro of the guided-help work"},
    {146, 146, Trow_kind::Handler, "explore mode on"},
    {147, 147, Trow_kind::Handler, "focus mode on"},
    {151, 151, Trow_kind::Handler, "toggle explore mode"},
    {153, 153, Trow_kind::Handler, "show or hide the left panel"},
    {154, 154, Trow_kind::Nothing, "nothing"},
    {156, 156, Trow_kind::Handler, "help for the information panel or the current pane"},
    {157, 157, Trow_kind::Handler, "exit the program"},
    {158, 158, Trow_kind::Handler, "the about box"},
    {159, 159, Trow_kind::Handler, "cascade the document windows"},
    {160, 160, Trow_kind::Handler, "tile the document windows"},
    {161, 161, Trow_kind::Handler, "arrange the window icons"},
    {162, 162, Trow_kind::Handler, "clear the clipboard"},
    {163, 163, Trow_kind::Handler, "mail the pane's selected text"},
    {164, 165, Trow_kind::Handler, "dock the status bar"},
    {166, 166, Trow_kind::Handler, "open the preferences dialog"},
    {167, 167, Trow_kind::Handler, "confirm exit"},
    {168, 169, Trow_kind::Handler, "activate the previous or next document window"},
    {170, 170, Trow_kind::Handler, "font size dialog"},
    {172, 172, Trow_kind::Handler, "close all windows"},
    {173, 173, Trow_kind::Handler, "copy to the clipboard"},
    {174, 174, Trow_kind::Handler, "copyright notices dialog"},
    {176, 179, Trow_kind::Handler, "dock the main toolbar"},
    {180, 180, Trow_kind::Handler, "the toolbar editor"},
    {181, 181, Trow_kind::Handler, "search in the current pane"},
    {182, 182, Trow_kind::Handler, "refresh the search pane"},
    {183, 183, Trow_kind::Handler, "the search criteria dialog for a new search"},
    {185, 189, Trow_kind::Handler, "text alignment"},
    {191, 191, Trow_kind::Handler, "toggle the popup panel"},
    {192, 192, Trow_kind::Handler, "the Select Window dialog"},
    {193, 201, Trow_kind::Handler, "activate a document window of the window list"},
    {202, 202, Trow_kind::Handler, "paragraph style dialog"},
    {203, 203, Trow_kind::Handler, "show the error file"},
    {204, 204, Trow_kind::Handler, "help-pointer mode"},
    {205, 205, Trow_kind::Handler, "sticky help-pointer mode"},
    {207, 210, Trow_kind::Handler, "dock the local toolbar"},
    {211, 211, Trow_kind::Handler, "toggle the search pane"},
    {212, 212, Trow_kind::Handler, "help for a toolbar control"},
    {213, 213, Trow_kind::Handler, "help for the status bar"},
    {214, 214, Trow_kind::Handler, "start the reading-plan program"},
    {216, 216, Trow_kind::Handler, "Pathmark text menu"},
    {217, 217, Trow_kind::Handler, "help for the information panel or the current pane"},
    {219, 219, Trow_kind::Handler, "open a concordance window"},
    {220, 220, Trow_kind::Handler, "create a study-note reference work"},
    {229, 230, Trow_kind::Handler, "back or forward history popup"},
    {231, 231, Trow_kind::Handler, "open Englishman's"},
    {232, 232, Trow_kind::Handler, "the reference-work manager"},
    {233, 233, Trow_kind::Handler, "go to a history entry of the current tab"},
    {235, 235, Trow_kind::Handler, "Pathmark menu"},
    {239, 239, Trow_kind::Handler, "toggle clipboard append mode"},
    {240, 240, Trow_kind::Handler, "bookmark list"},
    {241, 241, Trow_kind::Handler, "add a bookmark"},
    {242, 242, Trow_kind::Handler, "restore the clipboard"},
    {243, 243, Trow_kind::Handler, "cross-reference menu"},
    {244, 244, Trow_kind::Handler, "toggle the confirmation of a multiple clear"},
    {246, 246, Trow_kind::Nothing, "nothing"},
    {247, 250, Trow_kind::Handler, "printing"},
    {251, 251, Trow_kind::Handler, "toggle automatic highlighting"},
    {252, 252, Trow_kind::Handler, "rebuild the window list of the Window menu"},
    {253, 255, Trow_kind::Handler, "copy answers and questions"},
    {256, 258, Trow_kind::Handler, "printing"},
    {259, 259, Trow_kind::Handler, "bring the calling program's window to the front"},
    {260, 260, Trow_kind::Handler, "the Execute macro commands dialog"},
    {261, 261, Trow_kind::Handler, "open the maker's web site"},
    {263, 263, Trow_kind::Handler, "view source"},
    {264, 264, Trow_kind::Handler, "start the tutorial program"},
    {265, 265, Trow_kind::Handler, "the start-up hint dialog"},
    {266, 266, Trow_kind::Handler, "help for a speed button"},
    {267, 267, Trow_kind::Handler, "open the maker's exchange web site"},
    {268, 268, Trow_kind::Handler, "the Organize Reference Works dialog"},
    {269, 269, Trow_kind::Nothing, "nothing"},
    {270, 270, Trow_kind::Handler, "open the download store"},
    {271, 271, Trow_kind::Handler, "tool properties popup menu"},
    {272, 273, Trow_kind::Handler, "one step back or forward in the current tab's history"},
    {274, 274, Trow_kind::Handler, "the set-up helper"},
    {275, 275, Trow_kind::Handler, "the Reference Work information dialog"},
    {276, 276, Trow_kind::Handler, "watch the reference-work folders"},
};

const Trow* row_of(int32_t number) {
  for (const Trow& row : kTable)
    if (number >= row.First && number <= row.Last) return &row;
  return nullptr;
}

std::map<int32_t, TGlobal_Command_Handler>& handlers() {
  static std::map<int32_t, TGlobal_Command_Handler> table;
  return table;
}

class Tglobal_executor final : public TScript_Executor {
 public:
  void Execute(int32_t number, TScript_Control* control, TScript_Cell& data) override {
    Execute_Global_Script(number, control, data);
  }
};

Tglobal_executor executor_;

}  // namespace

void Set_Global_Command_Handler(int32_t number, TGlobal_Command_Handler handler) {
  if (handler)
    handlers()[number] = std::move(handler);
  else
    handlers().erase(number);
}

bool Has_Global_Command_Handler(int32_t number) { return handlers().count(number) != 0; }

std::string Global_Command_Action(int32_t number) {
  const Trow* row = row_of(number);
  return row ? row->Action : std::string();
}

void Execute_Global_Script(int32_t number, TScript_Control* control, TScript_Cell& data) {
  if (auto found = handlers().find(number); found != handlers().end()) {
    // A copy: the handler may take its own registration back while it runs.
    const TGlobal_Command_Handler handler = found->second;
    handler(control, data);
    return;
  }
  if (number >= 500 && number <= 32767) {
    Report_Invalid_Script(kClass_Name, number);
    return;
  }
  const Trow* row = row_of(number);
  if (row && row->Kind == Trow_kind::Nothing) return;
  if (row && row->Kind == Trow_kind::Deinstall) {
    app_core::Report_Application_Error(foundation::Msg_No_Deinstall_Script_For_The_386());
    return;
  }
  Report_Unimplemented_Script(kClass_Name, number);
  if (row) {
    foundation::Log_Message(std::string(kClass_Name) + " " + std::to_string(number) + " (" +
                                Global_Script_Name(number) + "): " + row->Action +
                                "; nothing in this run carries it out",
                            foundation::LOG_Errors);
    foundation::Log_Outdent();
  }
}

void Install_Global_Commands() {
  for (int32_t category : {GLOBAL_CATEGORY, SECOND_GLOBAL_CATEGORY}) Set_Script_Executor(category, &executor_);
}

void Remove_Global_Commands() {
  for (int32_t category : {GLOBAL_CATEGORY, SECOND_GLOBAL_CATEGORY}) {
    TScript_Executor* registered = Set_Script_Executor(category, nullptr);
    // Another executor registered since (a test's) stays.
    if (registered != &executor_) Set_Script_Executor(category, registered);
  }
}

}  // namespace app_script
