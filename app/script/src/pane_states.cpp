// A pane's command states: its tools list, written to the shared menus and toolbars at once
// while the pane is the active one and all again whenever it becomes active; activation and
// deactivation; the current context that restarts the background jobs.
#include "app_core/program_flags.h"
#include "app_core/program_status.h"
#include "app_script/command_names.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"

namespace app_script {

void TVLDR_Control::Enable_Command(const TScript_Id& id, bool enabled) {
  const int32_t number = id.Number;
  const bool focused = (Flags & (PANE_FOCUSED | PANE_ACTIVATING)) != 0;
  app_core::Broadcast_Command({id.Category, number}, enabled, &tools_list_, focused);
  const int32_t base = Base_Code();
  if (number >= SCRIPT_USER && (number < base || number > base + CODES_PER_CATEGORY)) return;
  Set_Command_Suppressed(number % CODES_PER_CATEGORY, !enabled);
}

void TVLDR_Control::Check_Command(const TScript_Id& id, bool checked) {
  const bool focused = (Flags & (PANE_FOCUSED | PANE_ACTIVATING)) != 0;
  app_core::Set_Command_Checked_In({id.Category, id.Number}, checked, &tools_list_, focused);
}

void TVLDR_Control::Activate() {
  if (app_core::Shutting_Down) return;
  // The owner of a popup panel that was active gives the active role to the panel's content.
  if (TVLDR_Control* owner = Popup_Ancestor(); owner && owner->Active_Mark()) owner->Send_Defocus();
  const bool first = !activated_once_;
  first_activation_ = first;
  activated_once_ = true;
  Flags |= PANE_ACTIVATING;
  Activation_Opening_States(first);
  const int32_t count_before = Activation_Count;
  app_core::Apply_Tools_List_State(tools_list_, Base_Code());
  Apply_Labels();
  applied_ = true;
  Activation_States();
  // The template's boxes serve this pane now; what the pane was given while it did not show its
  // key is shown.
  Bind_Boxes();
  Flags &= uint8_t(~PANE_ACTIVATING);
  Activation_Closing_Notices();
  Set_Last_Active_Pane(this);
  if (Activation_Count == count_before) Update_Current_Context(false);
  Flags |= PANE_FOCUSED;
}

void TVLDR_Control::Deactivate() {
  if (app_core::Shutting_Down) return;
  applied_ = false;
  Hide_Toolbars();
  if (Has_Writable_Editor()) Show_Editing_Tools(false);
  Deactivation_States();
  Unbind_Boxes();
  Enable_Edit_Menu_Item(false);
  Show_Edit_Menu_Item(false);
  Flags &= uint8_t(~PANE_FOCUSED);
  // The popup panel's content gives the active role back to the panel's owner.
  if (!(Flags & PANE_DESTROYING))
    if (TVLDR_Control* owner = Popup_Ancestor()) owner->Send_Focus();
}

void TVLDR_Control::Update_Current_Context(bool force) {
  if (Flags & PANE_DESTROYING) return;
  if (Last_Active_Pane() != this) return;
  // The macro word SYSTEM_KEY_TEXT: the key text of the current pane as it last changed.
  app_core::Program_Status_Values().System_Key_Text = Reference_Text;
  TCurrent_Context& now = Current_Context_Record();
  if (!force && now.Pane == this && now.Work == Work_Index() && now.Data_Kind == Data_Kind && now.Key == Pane_Key() &&
      now.Sub_Reference == Sub_Reference_Text)
    return;
  now.Work = Work_Index();
  now.Data_Kind = Data_Kind;
  now.Key = Pane_Key();
  now.Sub_Reference = Sub_Reference_Text;
  now.Pane = this;
  ++Activation_Count;
  if (Has_Pane_Builders()) {
    Pane_Builders().Release_Background_Jobs();
    Pane_Builders().Start_Background_Jobs(this);
    Set_Job_Pane(this);
  }
}

}  // namespace app_script
