// A pane's upkeep when the world around it changes: a work entered in or changed in the
// catalogue, a content that asks for a given height, and the key and work boxes of its template
// taking the focus.
#include <algorithm>
#include <exception>

#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/program_message_delivery.h"
#include "app_display/splitter.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/message_log.h"

namespace app_script {

namespace {

enum : int32_t { kTop_Margin = 1, kBottom_Margin = 2 };

}  // namespace

void TVLDR_Control::Reference_Works_Changed(int32_t work) {
  bool wanted = false;
  try {
    const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
    const uint8_t kind = Script_Class() ? Script_Class()->Data_Kind : Data_Kind;
    wanted = entry != nullptr && entry->Is_Listed() && entry->Has_Kind(kind);
  } catch (const std::exception&) {
    wanted = false;
  }
  const auto at = std::find(Works_List.begin(), Works_List.end(), work);
  if (wanted) {
    // An empty list stands for the whole category, which has the work already; a work listed
    // once is not listed twice.
    if (!Works_List.empty() && at == Works_List.end()) Works_List.push_back(work);
  } else if (at != Works_List.end()) {
    Works_List.erase(at);
  }
  // A work entered at the pane's own index moves the pane's work one place on.
  if (work >= 0 && work == work_index_) ++work_index_;
}

void TVLDR_Control::Set_Content_Height(int32_t height) {
  int32_t margins = 0;
  if (QWidget* content = Content()) {
    margins += int32_t(display::Perform_Program_Message(content, display::vldr_message::Get_Margin, 0, kTop_Margin));
    margins += int32_t(display::Perform_Program_Message(content, display::vldr_message::Get_Margin, 0, kBottom_Margin));
  }
  resize(width(), height + margins + (Caption_Visible() ? Caption_Height() : 0));
}

void TVLDR_Control::Send_Focus_Reference() {
  if ((Flags & PANE_DESTROYING) || Script_Name().empty() || Script_Class() == nullptr) return;
  QWidget* box = Script_Class()->Key_Box;
  if (box == nullptr) return;
  const bool can_focus = box->isEnabled() && box->isVisible() && box->focusPolicy() != Qt::NoFocus;
  if (can_focus || !app_core::Preferences().UI_Classic) box->setFocus();
}

void TVLDR_Control::Send_Focus_Reference_Work() {
  if ((Flags & PANE_DESTROYING) || Script_Name().empty() || Script_Class() == nullptr) return;
  if (QWidget* box = Script_Class()->Work_Box) box->setFocus();
}

void TVLDR_Control::Hide_Linked_Pane() {
  if (Linked_Pane == nullptr) return;
  Linked_Pane->Set_Pane_Visible(false);
  TVLDR_Control* parent = Parent_Pane();
  if (parent == nullptr) return;
  for (QObject* child : parent->children())
    if (auto* splitter = dynamic_cast<display::TVLDR_Splitter*>(child)) {
      splitter->hide();
      break;
    }
  parent->Send_Size();
}

void TVLDR_Control::System_Settings_Changed() {
  foundation::Log_Message("WM_WinIniChange in " + Script_Name(), foundation::LOG_Windows);
  // The caption's and close button's sizes may have changed: the button is centred again.
  Renew_Constraints();
}

}  // namespace app_script
