// The search hits a pane holds: the list with its work and text, one reference of the list held
// by the pane from the moment it is given until another list (or none) replaces it or the pane
// goes.
#include "app_core/search_hit_list.h"
#include "app_script/pane_control.h"

namespace app_script {

bool TVLDR_Control::Set_Search_Hits(int32_t work, app_core::TSearch_Hit_List* list, const std::string& text,
                                    bool attach) {
  // The new reference is taken before the old one goes: the list given may be the one held.
  if (list) list->Attach();
  app_core::TSearch_Hit_List* old = hit_list_;
  const bool changed = list != old || work != hit_list_work_;
  hit_list_ = list;
  hit_list_work_ = work;
  hit_list_text_ = text;
  bool answer = changed;
  if (Subordinate()) {
    // A popup's content holds no hits of its own to show: its child panes take them.
    for (int32_t i = 0; i < Child_Pane_Count(); ++i)
      if (TVLDR_Control* child = Child_Pane(i)) child->Set_Search_Hits(work, list, text, attach);
    answer = false;
  } else if (popup_panel_) {
    popup_panel_->Set_Search_Hits(work, list, text, attach);
  }
  if (old) old->Detach();
  return answer;
}

}  // namespace app_script
