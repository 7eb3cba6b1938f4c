// EXECUTE: a command by its name (built-in, global, editor or user command), the dispatcher's
// argument list, and EXECUTE MACRO.
#include <QWidget>
#include <stdexcept>

#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/kind_relations.h"
#include "app_core/bible_references.h"
#include "app_display/editor.h"
#include "app_script/command_names.h"
#include "app_script/command_result_text.h"
#include "app_script/dispatcher.h"
#include "app_script/editor_macros.h"
#include "app_script/execute_script.h"
#include "app_script/global_command_names.h"
#include "app_script/script_class.h"
#include "app_script/script_control.h"
#include "foundation/data_kinds.h"
#include "macro_interpreter.h"

namespace app_script {

namespace macro_detail {

namespace {

// The dispatcher's argument list failed (its error is reported): the macro ends.
struct EArgument_Failed {};

// The kinds whose key text is also kept as the dispatch's text.
bool Keeps_Key_Text(uint8_t kind) {
  using namespace foundation;
  switch (kind) {
    case DK_Dictionary: case DK_Encyclopedia: case DK_Map: case DK_Map_Legend: case DK_Photo:
    case DK_Photo_Legend: case DK_Timeline: return true;
    default: return false;
  }
}

// The pane's script control and those of its enclosing panes, innermost first.
std::vector<TScript_Control*> Pane_And_Enclosing(TScript_Control* pane) {
  std::vector<TScript_Control*> panes;
  for (QWidget* widget = pane; widget; widget = widget->parentWidget())
    if (auto* control = dynamic_cast<TScript_Control*>(widget)) panes.push_back(control);
  return panes;
}

}  // namespace

// Parses `(work, kind, key[, offset[, paragraph]])` token by token. The first part that does not
// fit is reported and gives false, and Run_Named_Command then abandons the record. Unquoted words
// arrive upper-cased and split at punctuation, so a key such as "John 3:16" has to be quoted to
// come through as one token.
bool TInterpreter::Dispatch_Argument(TDispatch_Script_Record& record, TScript_Control* pane) {
  auto fail = [this](const std::string& text) {
    Report(text, Macro_Report_Error);
    return false;
  };
  std::string token = Next_Token();
  if (token != "(") return fail("Error: Expected parameter list, found " + token);
  const std::string work_text = Unquote(Next_Token());
  // -2 stands for no work named, which is allowed. A named work that is not found is refused
  // below, so from here on `work >= 0` means that a work was given.
  int32_t work = -2;
  if (!work_text.empty()) {
    work = app_core::Find_Reference_Work(work_text);
    if (work < 0) return fail("Error: Unknown reference work: " + work_text);
  }
  if ((token = Next_Token()) != ",") return fail("Error: Expected \",\", found: " + token);
  const std::string kind_text = Next_Token();
  const uint8_t kind = Data_Kind_Of_Name(Upper(kind_text));
  if (kind == 0) return fail("Error: Unknown data kind: " + kind_text);
  if ((token = Next_Token()) != ",") return fail("Error: Expected \",\", found: " + token);
  const std::string key_text = Unquote(Next_Token());
  int32_t key = -1;
  const bool bible = app_core::Is_Bible_Related_Kind(kind);
  // A whole number is taken as the key itself. Is_Integer writes the key only on success, so other
  // text leaves it at -1 until one of the lookups below replaces it. Bible text without a hyphen
  // is parsed without needing a work; with a hyphen, or for other kinds, a work is needed and the
  // key stays -1 without one.
  if (!Is_Integer(key_text, &key)) {
    if (bible && key_text.find('-') == std::string::npos)
      key = int32_t(app_core::Parse_Bible_Reference(key_text));
    else
      key = work >= 0 ? app_core::Parse_Reference_For_Kind(key_text, work, kind) : -1;
    if (Keeps_Key_Text(kind)) record.Dispatch.Text = key_text;
  }
  // A key of -1 passes when no work is named and the kind is not Bible-related. Then `("", kind,
  // "Nile")` succeeds with key -1, and for the kinds of Keeps_Key_Text the text "Nile" travels in
  // Dispatch.Text instead.
  if (key < -1 || (key == -1 && (work >= 0 || bible))) return fail("Error: Invalid key: " + key_text);
  // Both parts may be left out and then stay 0. A paragraph can be given only after an offset, as
  // the second comma is looked for only once an offset has been read.
  int32_t offset = 0;
  int32_t paragraph = 0;
  token = Next_Token();
  if (token == ",") {
    const std::string offset_text = Unquote(Next_Token());
    if (!Is_Integer(offset_text, &offset)) return fail("Error: Invalid offset: " + offset_text);
    token = Next_Token();
    if (token == ",") {
      const std::string paragraph_text = Unquote(Next_Token());
      if (!Is_Integer(paragraph_text, &paragraph)) return fail("Error: Invalid paragraph: " + paragraph_text);
      if ((token = Next_Token()) != ")") return fail("Error: Expected \")\", found: " + token);
    } else if (token != ")") {
      return fail("Error: Expected \",\" or \")\", found: " + token);
    }
  } else if (token != ")") {
    return fail("Error: Expected \",\" or \")\", found: " + token);
  }
  // The remaining fields are filled once the closing parenthesis has been seen, and each is set
  // explicitly, so nothing here depends on the record's defaults.
  record.Sender = pane;
  TDispatch& dispatch = record.Dispatch;
  dispatch.Source = nullptr;
  dispatch.Work = work;
  dispatch.Kind = kind;
  dispatch.Key = uint32_t(key);
  dispatch.Offset = uint32_t(offset);
  dispatch.Paragraph = paragraph;
  dispatch.Reference = {};
  dispatch.Link_Kind = 1;
  dispatch.Flag = 0;
  return true;
}

// Runs the command of the name; false when the name is none of the program's commands.
bool TInterpreter::Run_Named_Command(const std::string& command, bool main) {
  // The four groups are tried in a fixed order: built-in, global, editor, then user commands. A
  // user command that shares its name with a built-in or global one is therefore not reached from
  // here.
  TMacro_Host& host = Macro_Host();
  TScript_Control* pane = host.Current_Pane();
  const int32_t built_in = Find_Command_Number(command);
  if (built_in >= 0) {
    TScript_Cell cell = 0;
    // Declared outside the `if` because the cell carries its address: the record has to live until
    // the command has run and Command_Result_Text has seen the cell.
    TDispatch_Script_Record dispatch;
    if (built_in == Script_Dispatcher) {
      // Returning false would mean an unknown name and make Execute_Statement report further
      // errors. The throw ends the macro with just the error that Dispatch_Argument reported.
      if (!Dispatch_Argument(dispatch, pane)) throw EArgument_Failed();
      cell = reinterpret_cast<TScript_Cell>(&dispatch);
    }
    // With /MAIN, or when there is no current pane, the command runs without a pane; otherwise the
    // current pane receives it.
    if (main || pane == nullptr)
      Execute_Script(-1, built_in, nullptr, cell);
    else
      pane->Send_Command(built_in, cell);
    Report(Command_Result_Text(built_in, cell), Macro_Report_Value);
    return true;
  }
  const int32_t global = Find_Global_Command(command);
  if (global >= 0) {
    TScript_Cell cell = 0;
    Execute_Script(-1, global, pane, cell);
    Report(Command_Result_Text(global, cell), Macro_Report_Value);
    return true;
  }
  for (int32_t editor_command = 0; editor_command < display::EDITOR_COMMAND_COUNT; ++editor_command)
    if (Upper(display::Editor_Command_Name(editor_command)) == command) {
      // When the host does not run the editor command, the search goes on with the user commands
      // instead of counting the name as handled.
      if (!host.Run_Editor_Command(editor_command)) break;
      Report("", Macro_Report_Value);
      return true;
    }
  // The innermost pane that knows the name wins. Without a current pane the list is empty and the
  // name counts as unknown.
  for (TScript_Control* control : Pane_And_Enclosing(pane)) {
    TScript_Class* script_class = control->Script_Class();
    if (!script_class) continue;
    const std::vector<std::string>& names = script_class->User_Command_Names;
    // The position in the list is part of the command code, so empty names are passed over but
    // still counted: the third name has the code Base_Code + SCRIPT_USER + 2.
    for (size_t k = 0; k < names.size(); ++k)
      if (!names[k].empty() && Upper(names[k]) == command) {
        TScript_Cell cell = 0;
        control->Send_Command(script_class->Base_Code + SCRIPT_USER + int32_t(k), cell);
        Report("", Macro_Report_Value);
        return true;
      }
  }
  return false;
}

// Accepts `EXECUTE name`, `EXECUTE /MAIN name` and `EXECUTE MACRO name`. The slash is a token of
// its own, as it is no word character. True lets the macro go on, false ends it.
bool TInterpreter::Execute_Statement() {
  bool main = false;
  std::string command = Next_Token();
  if (command == "/") {
    if (Next_Token() != "MAIN") {
      Report("Error: Unknown or contextually illegal switch", Macro_Report_Lookup);
      return false;
    }
    main = true;
    command = Next_Token();
  }
  if (command.empty()) {
    Report("Error: Expected script or macro command", Macro_Report_Error);
    return false;
  }
  // After /MAIN the word MACRO gets no special treatment and is looked up like any other command
  // name.
  if (command == "MACRO" && !main) return Execute_Macro_Statement();
  // An unknown name and a standard exception both fall through to the last report, so each gives
  // two reports: its own, then the invalid command error. A failed argument list returns at once,
  // as its error is already out.
  try {
    if (Run_Named_Command(command, main)) return true;
    Report("Error: Unknown or contextually illegal script/command", Macro_Report_Lookup);
  } catch (const EArgument_Failed&) {
    return false;
  } catch (const std::exception& error) {
    Report_Exception(error);
  }
  Report("Error: Invalid script or editor command: " + command, Macro_Report_Error);
  return false;
}

// Each path returns false, so the calling macro ends with this statement even when the named macro
// ran without error.
bool TInterpreter::Execute_Macro_Statement() {
  const std::string name = Unquote(Next_Token());
  const int32_t number = Macro_Number(name);
  if (number < 0) {
    Report("Error: Invalid keyboard macro command: " + name, Macro_Report_Error);
    return false;
  }
  try {
    TScript_Cell cell = 0;
    Execute_Script(MACRO_CATEGORY, number, Macro_Host().Current_Pane(), cell);
  } catch (const std::exception& error) {
    Report_Exception(error);
  }
  return false;
}

}  // namespace macro_detail

// Finds a macro's number by name, ignoring case, and the first match wins. Editor and global
// commands are matched with a leading underscore, stored macros by their plain name. The host is
// asked last and gets the name in its original case; Execute_Macro_Statement takes a negative
// answer as unknown.
int32_t Macro_Number(const std::string& name) {
  using macro_detail::Upper;
  const std::string wanted = Upper(name);
  for (int32_t number = 0; number < display::EDITOR_COMMAND_COUNT; ++number)
    if (wanted == "_" + Upper(display::Editor_Command_Name(number))) return number;
  // Numbers 61 to 216 map onto 156 consecutive global commands: 61 is FIRST_GLOBAL_COMMAND, 216 is
  // FIRST_GLOBAL_COMMAND + 155.
  for (int32_t number = 61; number <= 216; ++number)
    if (wanted == "_" + Upper(Global_Script_Name(number - 61 + FIRST_GLOBAL_COMMAND))) return number;
  for (int32_t index = 0; index < Stored_Macro_Count(); ++index)
    if (wanted == Upper(Stored_Macro_Name(index))) return FIRST_STORED_MACRO + index;
  return Macro_Host().User_Macro_Number(name);
}

}  // namespace app_script
