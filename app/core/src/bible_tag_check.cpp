/*
 * Tests whether a text can stand as the reference of a BIBLE tag by having the scratch reference
 * work compile the whole tag and watching for complaints. The logger keeps no messages, just one
 * flag, and the text passes when that flag is still clear after the compile. A missing scratch
 * work or an exception counts as not valid.
 */
#include "app_core/bible_tag_check.h"

#include <exception>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "foundation/data_kinds.h"

namespace app_core {

void TValidation_Logger::Note(uint32_t severity, bool* abort) {
  // Severities other than 1 and 2 neither fail the check nor ask the compiler to stop.
  if (severity != 1 && severity != 2) return;
  error_reported_ = true;
  if (abort) *abort = true;
}

void TValidation_Logger::Log_Message(const char*, uint32_t severity, bool* abort) { Note(severity, abort); }
void TValidation_Logger::Log_Nested_Message(const char*, uint32_t severity, bool* abort) { Note(severity, abort); }
void TValidation_Logger::Unnest_Message(uint32_t severity, bool* abort) { Note(severity, abort); }

bool Is_Valid_Bible_Tag(const std::string& text) {
  if (text.empty()) return false;
  const int32_t scratch = Scratch_Reference_Work();
  if (scratch < 0) return false;
  TValidation_Logger logger;
  try {
    TReference_Work_Info* work = Reference_Work_List().Get_Item(scratch);
    if (work == nullptr) return false;
    work->Compile_Key(foundation::DK_Bible, 0, "<BIBLE:" + text + ">", &logger);
  } catch (const std::exception&) {
    return false;
  }
  return !logger.Error_Reported();
}

}  // namespace app_core
