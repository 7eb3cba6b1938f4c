/*
 * Passes application errors, with a standard text in front, to one installed face that it does not
 * own, and throws if none is set; Log_Error writes to the message log instead.
 */
#include "app_core/application_errors.h"

#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_core {

namespace {
TError_Report_Face* face_ = nullptr;
}

TError_Report_Face* Set_Error_Report_Face(TError_Report_Face* face) {
  TError_Report_Face* before = face_;
  face_ = face;
  return before;
}

void Report_Application_Error(const std::string& text) {
  if (!face_) throw EError_Report_Missing();
  face_->Report_Error(foundation::Msg_Application_Error_74() + text);
}

void Log_Error(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Errors);
  foundation::Log_Outdent();
}

}  // namespace app_core
