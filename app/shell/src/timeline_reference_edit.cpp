// TTimeline_Reference_Edit.
#include "app_shell/timeline_reference_edit.h"

namespace app_shell {

// A selection box that refreshes its shown text from the item's text when its key is set.
TTimeline_Reference_Edit::TTimeline_Reference_Edit(QWidget* owner) : TVLDR_Selection_Box(owner) {}

void TTimeline_Reference_Edit::Set_Box_Key(int32_t key) {
  TVLDR_Selection_Box::Set_Box_Key(key);
  Update_Text(Get_Item_Text(key));
}

}  // namespace app_shell
