// The reference a pane's selection names: the range of keys it spans, in the terms of the pane's
// data kind.
#include <string>

#include "app_core/bible_references.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// At most this many keys are named in a commentary selection's reference.
constexpr int64_t MOST_NAMED_KEYS = 10000;

}  // namespace

std::string TVLDR_Control::Get_Selection_Reference() {
  QWidget* content = Content();
  if (content == nullptr) return Reference_Text;
  namespace message = display::vldr_message;
  if (display::Perform_Program_Message(content, message::Query_Selection_Active, 0, 0) == 0) return Reference_Text;
  const int64_t start = display::Perform_Program_Message(content, message::Query_Selection_Start_Key, 0, 0);
  const int64_t end = display::Perform_Program_Message(content, message::Query_Selection_End_Key, 0, 0);
  if (start == end || start < 0 || end < 0) return Reference_Text;
  using namespace foundation;
  if (Data_Kind == DK_Bible) return app_core::Bible_Range_Text(uint32_t(start), uint32_t(end));
  if (Data_Kind < DK_Commentary || Data_Kind > DK_Commentary_Verse || end < start || end - start >= MOST_NAMED_KEYS)
    return Reference_Text;
  const int32_t work = Work_Index();
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return Reference_Text;
  const app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(work);
  std::string text;
  for (int64_t key = start; key <= end; ++key) {
    if (!text.empty()) text += "; ";
    text += entry.Key_As_Text(DK_Commentary_Verse, int32_t(key));
  }
  return text;
}

}  // namespace app_script
