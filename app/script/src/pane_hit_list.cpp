// The search hits a pane holds: the list with its work and text, one reference of the list held
// by the pane from the moment it is given until another list (or none) replaces it or the pane
// goes.
#include "app_core/search_hit_list.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "engine_navigate/attachment_manager.h"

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
  } else {
    if (attach && Content()) Mark_Hits_In_Content(list, changed);
    if (popup_panel_) popup_panel_->Set_Search_Hits(work, list, text, attach);
  }
  if (old) old->Detach();
  return answer;
}

void TVLDR_Control::Mark_Hits_In_Content(app_core::TSearch_Hit_List* list, bool changed) {
  QWidget* content = Content();
  Tattachment_list_api* previous = marked_hits_;
  if (list && changed) {
    // The hits are woven into the content's text at their own priority: the content lets go of
    // the list it had there, and takes the new one only when the hits are of the pane's work.
    marked_hits_ = list->Attachment_List(HIT_MARK_PRIORITY);
    if (previous) display::Perform_Program_Message(content, display::vldr_message::Detach_By_Priority, HIT_MARK_PRIORITY, 0);
    if (marked_hits_ && hit_list_work_ == work_index_) {
      TScript_Cell cell = reinterpret_cast<TScript_Cell>(marked_hits_);
      Send_Attach(cell);
    }
    display::Perform_Program_Message(content, display::vldr_message::Reload_All, 0, 0);
  } else if (!list && previous) {
    marked_hits_ = nullptr;
    display::Perform_Program_Message(content, display::vldr_message::Detach_By_Priority, HIT_MARK_PRIORITY, 0);
    display::Perform_Program_Message(content, display::vldr_message::Reload_All, 0, 0);
  } else {
    return;
  }
  if (previous) previous->api_detach();
}

void TVLDR_Control::Release_Marked_Hits() {
  if (marked_hits_) std::exchange(marked_hits_, nullptr)->api_detach();
}

}  // namespace app_script
