#include "app_shell/category_entry_iterator.h"

#include <exception>
#include <string>

#include "app_core/categories.h"
#include "app_core/reference_work_list.h"
#include "app_display/book_outline.h"
#include "app_shell/xtree_view.h"
#include "foundation/data_kinds.h"

namespace app_shell {

namespace {

const app_core::TReference_Work_Info* catalogue_entry(int32_t work) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  return work >= 0 && work < catalogue.Count() ? catalogue.Get_Item(work) : nullptr;
}

std::string without_ampersands(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '&') out += c;
  return out;
}

}  // namespace

display::TDebug_Iterator* Work_Outline_Item(int32_t work) {
  const app_core::TReference_Work_Info* info = catalogue_entry(work);
  if (!info || !info->Has_Engine_Work()) return nullptr;
  try {
    if (!info->Has_Kind(foundation::DK_Book)) return nullptr;
    display::TBook_Outline* outline = display::TBook_Outline::Of_Work(info->Engine_Index());
    if (!outline) return nullptr;
    // Node 0 is the outline's root: its children are the book's top sections. The item holds
    // the outline from here on, and the last item let go of frees it.
    auto* item = new display::TBook_Outline_Iterator;
    item->Set_Outline(outline, 0);
    return item;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TCategory_Entry_List_Iterator::Set_Entries(const app_core::TCategory_Entry_List* entries, uint8_t kind) {
  entries_ = entries;
  kind_ = kind;
}

bool TCategory_Entry_List_Iterator::counted(int32_t index) const {
  const app_core::TCategory_Entry* entry = entries_->Get_Item(index);
  if (entry->Sub_Entries) return true;
  if (kind_ != 0 && entry->Kind != kind_) return false;
  const app_core::TReference_Work_Info* info = catalogue_entry(entry->Work);
  return info && !info->Hidden() && !info->Excluded();
}

int32_t TCategory_Entry_List_Iterator::Count() {
  if (!entries_) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < entries_->Count(); ++i)
    if (counted(i)) ++count;
  return count;
}

display::TDebug_Iterator* TCategory_Entry_List_Iterator::Child(int32_t index) {
  if (!entries_ || index < 0) return nullptr;
  for (int32_t i = 0; i < entries_->Count(); ++i) {
    if (!counted(i) || index-- > 0) continue;
    const app_core::TCategory_Entry* entry = entries_->Get_Item(i);
    display::TDebug_Iterator* child = nullptr;
    if (entry->Sub_Entries) {
      auto* folder = new TCategory_Entry_List_Iterator;
      folder->Set_Entries(entry->Sub_Entries, kind_);
      child = folder;
    } else {
      child = Work_Outline_Item(entry->Work);
      if (!child) child = new display::TDebug_Iterator;
      // The record that makes the item a work node; it lives as long as the item. A listed work
      // is there to be opened, so it is offered as available.
      TOutline_Node_Data* record = New_Outline_Node_Data();
      record->Work = entry->Work;
      record->Kind = entry->Kind;
      record->Available = 1;
      Set_Node_Data(child, record);
      child->On_Destroy = [record](display::TDebug_Iterator&) {
        record->Serial = -1;
        delete record;
      };
    }
    child->Set_Name(without_ampersands(entry->Caption).c_str());
    return child;
  }
  return nullptr;
}

}  // namespace app_shell
