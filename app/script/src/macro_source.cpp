/*
 * Keeps what a macro source needs while it runs: its variables, the lines still to be given out
 * and the output collected so far. Set_Value grows the value list on demand and Value answers ""
 * outside it, so reading a variable never set is no error. In TMacro_Output_Source, a requested
 * abort replaces whatever was being reported.
 */
#include "app_script/macro_source.h"

#include "app_script/macro_language.h"

namespace app_script {

TBSM_Interface::TBSM_Interface() = default;

void TBSM_Interface::Clear() {
  Symbols.Pop_All();
  Values.clear();
  Next_Variable = 0;
}

std::string TBSM_Interface::Value(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Values.size()) return "";
  return Values[static_cast<size_t>(index)];
}

void TBSM_Interface::Set_Value(int32_t index, const std::string& value) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= Values.size()) Values.resize(static_cast<size_t>(index) + 1);
  Values[static_cast<size_t>(index)] = value;
}

void TMacro_Output_Source::Report(const std::string& text, int32_t kind) {
  std::string shown = text;
  if (Macro_Abort_Requested()) {
    shown = "Macro aborted by user request";
    kind = Macro_Report_Aborted;
  }
  switch (kind) {
    case Macro_Report_Aborted:
      if (Output.empty()) Output = shown;
      break;
    case Macro_Report_Message:
      Macro_Host().Show_Message(shown);
      break;
    case Macro_Report_Warning:
    case Macro_Report_Error:
    case Macro_Report_Exception:
    case Macro_Report_Value:
      Output = shown;
      break;
    default:
      break;
  }
}

std::string TMacro_Interface::Next_Line() {
  if (At_End()) return "";
  return Lines[static_cast<size_t>(Line_Index++)];
}

std::string TMacro_Command_Interface::Next_Line() {
  // Command is set only while it is empty, so it keeps the first line that was given out.
  if (Command.empty()) Command = Pending;
  std::string line = std::move(Pending);
  Pending.clear();
  return line;
}

}  // namespace app_script
