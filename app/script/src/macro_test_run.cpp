#include "app_script/macro_test_run.h"

#include <cerrno>

#include "app_script/macro_language.h"
#include "platform/files.h"

namespace app_script {
namespace {

// The error number of a failed open, as the program's run-time errors number them.
std::string Open_Error_Number() {
  int code = errno == ENOENT ? 2 : errno == ENOTDIR ? 3 : errno == EACCES ? 5 : errno;
  return std::to_string(code);
}

// The position of the name's extension dot, or npos when its last part has none.
size_t Extension_Dot(const std::string& name) {
  size_t at = name.find_last_of(".:\\/");
  return at != std::string::npos && name[at] == '.' ? at : std::string::npos;
}

}  // namespace

TQA_Interface::TQA_Interface(std::ifstream& macro, const std::string& log_name, TQA_Display& display)
    : macro_(macro), log_name_(log_name), display_(display) {
  Allow_Include_And_Launch = true;  // the user's own start-up file
  // Bounded as a macro from another program is, so that a loop (in an included file too) ends
  // with "Error: Macro stopped after N statements" instead of holding the program for good.
  Step_Limit = Macro_Step_Limit();
}

bool TQA_Interface::At_End() {
  return !macro_.good() || macro_.peek() == std::char_traits<char>::eof();
}

std::string TQA_Interface::Next_Line() {
  std::string line;
  errno = 0;
  if (!Get_Macro_Line(macro_, line) && macro_.bad()) {
    Report("Error reading startup macro file: " + std::to_string(errno), 5);
    return "";
  }
  return line;
}

void TQA_Interface::Write_Log(const std::string& text, bool show) {
  platform::write_log_file(log_name_, text + "\n", platform::LOG_APPEND_EXISTING);
  display_.Add_Line(text, show);
}

void TQA_Interface::Report(const std::string& text, int32_t kind) {
  switch (kind) {
    case Macro_Report_Echo:
      Write_Log(">" + text, false);
      break;
    case Macro_Report_Message:
      Write_Log(text, true);
      break;
    case Macro_Report_Error:
    case Macro_Report_Exception:
      Write_Log(text, true);
      display_.Show_Error_Box(text);
      break;
    case Macro_Report_Aborted:
    case Macro_Report_Warning:
      Write_Log(text, false);
      break;
    default:
      break;
  }
}

std::string QA_Macro_Name(const std::string& parameter) {
  std::string name = parameter.empty() ? "" : parameter.substr(1);
  if (Extension_Dot(name) == std::string::npos) name += ".BSM";
  return name;
}

std::string QA_Log_Name(const std::string& macro_name) {
  size_t at = macro_name.find_last_of(".:\\/");
  std::string stem = at != std::string::npos && macro_name[at] == '.' ? macro_name.substr(0, at) : macro_name;
  return stem + ".LOG";
}

bool Run_QA_Macro(const std::string& parameter, TQA_Display& display) {
  std::string macro_name = QA_Macro_Name(parameter);
  errno = 0;
  std::ifstream macro(macro_name);
  if (!macro) {
    display.Show_Error_Box("Error: Macro file open error: " + Open_Error_Number() + " for file " + macro_name);
    return false;
  }
  std::string log_name = QA_Log_Name(macro_name);
  uint32_t code = 0;
  if (!platform::write_log_file(log_name, "", platform::LOG_CREATE_EMPTY, &code)) {
    display.Show_Error_Box("Error: Log file creation error: " + std::to_string(code) + " for file " + log_name);
    return false;
  }
  TQA_Interface source(macro, log_name, display);
  Run_Macro_Text(source);
  return true;
}

}  // namespace app_script
