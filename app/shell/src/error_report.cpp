/*
 * Owns the single error reporter and registers it with app_core, which holds only a raw pointer to
 * it. Start_Error_Report must come before Main_Error_Report, which throws when there is no
 * reporter.
 */
#include "app_shell/error_report.h"

#include <memory>
#include <stdexcept>

#include "app_core/message_boxes.h"
#include "foundation/error_file.h"
#include "foundation/message_log.h"

namespace app_shell {

namespace {
std::unique_ptr<TMain_Error_Report> report_;
}

void TMain_Error_Report::Report_Error(const std::string& line) {
  const std::string text = Log_Prefix + line;
  // During start-up a line goes to the error file if one is named, otherwise to a message box.
  if (Starting_Up) {
    if (!foundation::Error_Log_Name.empty()) {
      foundation::Append_Error_Log(text);
      return;
    }
    app_core::Message_Box(text, 0);
    return;
  }
  foundation::Log_Message(text, foundation::LOG_Errors);
  foundation::Log_Outdent();
}

void Start_Error_Report() {
  if (report_) return;
  report_ = std::make_unique<TMain_Error_Report>();
  app_core::Set_Error_Report_Face(report_.get());
}

void Finish_Error_Report() {
  // Unregistered before it is destroyed, so app_core is not left with a dangling pointer.
  app_core::Set_Error_Report_Face(nullptr);
  report_.reset();
}

TMain_Error_Report& Main_Error_Report() {
  if (!report_) throw app_core::EError_Report_Missing();
  return *report_;
}

}  // namespace app_shell
