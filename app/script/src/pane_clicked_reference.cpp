// A clicked control that stands for a reference (a hot spot of a picture, a hit of a location
// search) asks its pane to open that reference.
#include "app_core/category_pane.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/clicked_reference.h"
#include "app_script/embedding_activation.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// The key of the text in the work's terms; -1 when the work is not in the catalogue or the text
// names no key of it.
int32_t key_of_text(int32_t work, uint8_t kind, const std::string& text) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return -1;
  const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
  return entry ? entry->Key_Of_Text(text, kind) : -1;
}

}  // namespace

void TVLDR_Control::Open_Clicked_Reference(const display::TClicked_Reference& reference) {
  const int32_t key =
      reference.Work < 0 ? reference.Key : key_of_text(reference.Work, reference.Kind, reference.Key_Text);
  // A Bible pane's linked panes show a Bible reference themselves, and a window that holds a pane
  // of the kind opens it in place; anything else is opened in a pane of its category.
  const TWindow_Kind_Flags window_kinds = Window_Kind_Flags(this);
  const size_t kind = reference.Kind & 0x7F;
  const bool in_place = (reference.Kind == foundation::DK_Bible && Linked_Pane != nullptr) ||
                        (kind < window_kinds.size() && window_kinds[kind] != 0);
  if (!in_place) app_core::Open_Category_Pane(this, reference.Work, reference.Kind, key, false);
  if (reference.Work < 0) return;
  TDispatch dispatch;
  Make_Dispatch(this, reference.Work, reference.Kind, dispatch, -1, DISPATCH_SEARCH_HIT, {}, reference.Key_Text, 0,
                uint32_t(key));
  Forward_Dispatch(dispatch);
}

}  // namespace app_script
