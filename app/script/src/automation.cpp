#include "app_script/automation.h"

#include "app_core/application_errors.h"
#include "app_core/macro_text.h"
#include "app_core/passage_texts.h"
#include "app_core/program_flags.h"
#include "app_script/execute_script.h"
#include "app_script/script_ids.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_script {
namespace {

TAutomation_Main_Window* main_window = nullptr;

TAutomation_Main_Window& Main_Window() {
  if (main_window == nullptr) throw EAutomation_Main_Window_Missing();
  return *main_window;
}

// The method's line in the message log; the level it opens closes when the method ends.
class TOle_Line {
 public:
  explicit TOle_Line(const std::string& text) { foundation::Log_Message(text, foundation::LOG_Interfaces); }
  ~TOle_Line() { foundation::Log_Outdent(); }
  TOle_Line(const TOle_Line&) = delete;
  TOle_Line& operator=(const TOle_Line&) = delete;
};

// A text argument as its line in the log shows it: the parameter's name and the text between
// double quotes, so that leading, trailing and doubled blanks stay visible.
std::string Argument(const char* name, const std::string& text) { return std::string(name) + " = \"" + text + "\""; }

// The work of every method but Bring_To_Front and Macro: its line, beneath it the line of its
// text arguments as they arrived (when it has any), then the program is marked as driven by
// automation.
class TDriven_Method : public TOle_Line {
 public:
  explicit TDriven_Method(const char* name, const std::string& arguments = {}) : TOle_Line(std::string("OLE ") + name) {
    if (!arguments.empty()) {
      foundation::Log_Message(arguments, foundation::LOG_Interfaces);
      foundation::Log_Outdent();
    }
    app_core::Driven_By_Automation = true;
  }
};

const int32_t SCRIPT_CLOSE_ALL = 172;

}  // namespace

TAutomation_Main_Window* Set_Automation_Main_Window(TAutomation_Main_Window* window) {
  TAutomation_Main_Window* before = main_window;
  main_window = window;
  return before;
}

std::string TKavrel_Automation::Get_Topic(const std::string& topic) {
  TDriven_Method method("Get_Topic", Argument("Topic", topic));
  try {
    return app_core::Get_Topic_Text(topic);
  } catch (const std::exception&) {
    return foundation::Msg_Error_Finding_Topic_87();
  }
}

std::string TKavrel_Automation::Get_Bible_Text(const std::string& reference) {
  TDriven_Method method("Get_Bible_Text", Argument("Ref", reference));
  try {
    return app_core::Get_Bible_Range_Text(reference);
  } catch (const std::exception&) {
    return foundation::Msg_Error_Finding_Bible_Reference_88();
  }
}

// The OPEN statements of these methods go to the interpreter as values: a reference, topic, work
// name or node from another program is never read as macro text.
void TKavrel_Automation::Set_Bible_Text_To_View(const std::string& reference) {
  TDriven_Method method("Set_Bible_Text_To_View", Argument("Ref", reference));
  if (app_core::Is_Valid_Verse_Range(reference)) {
    app_core::Execute_Open_Values({"BIBLES", "", "DK_BIBLE", reference, "EXISTING"});
  } else {
    app_core::Report_Application_Error(foundation::Substitute_1(foundation::Msg_Is_Not_A_Valid_Verse_357(), reference));
  }
  Main_Window().Set_Foreground();
}

void TKavrel_Automation::Set_Topic_To_View(const std::string& topic) {
  TDriven_Method method("Set_Topic_To_View", Argument("Topic", topic));
  app_core::Execute_Open_Values({"DICTIONARIES AND ENCYCLOPEDIAS", "", "DK_ENCYCLOPEDIA", topic, "EXISTING"});
  Main_Window().Set_Foreground();
}

void TKavrel_Automation::CloseAllWindows() {
  TDriven_Method method("CloseAllWindows");
  try {
    TScript_Cell cell = 0;
    Execute_Script(GLOBAL_CATEGORY, SCRIPT_CLOSE_ALL, nullptr, cell);
  } catch (...) {
    // Closing what can be closed is all the caller asked for.
  }
}

int32_t TKavrel_Automation::Validate_Verse_Range(const std::string& verse_range) {
  TDriven_Method method("Validate_Verse_Range", Argument("Verse_Range", verse_range));
  if (Main_Window().Being_Created()) return -2;
  return app_core::Verse_Range_Count(verse_range);
}

void TKavrel_Automation::Display_Book_Text(const std::string& work, const std::string& book_node_text) {
  TDriven_Method method("Display_Book_Text",
                        Argument("Ref_Work", work) + ", " + Argument("Book_Node_Text", book_node_text));
  app_core::Execute_Open_Values({"GENERAL BOOKS", work, "DK_Book", "\\" + book_node_text, "EXISTING"});
  Main_Window().Force_Foreground();
}

void TKavrel_Automation::Bring_To_Front() {
  TOle_Line line("OLE Bring_To_Front");
  Main_Window().Force_Foreground();
}

std::string TKavrel_Automation::Macro(const std::string& command) {
  TOle_Line line("OLE Macro: " + command);
  return app_core::Execute_Macro_Text(command, app_core::TMacro_Origin::Outside);
}

}  // namespace app_script
