// The cases of the pane's built-in handler that hand a command on: to the parent pane, to the
// children or the content as a program message, to the program's global commands, to the help,
// the selection commands and the open road; the multipane switches; opening the pane's text in
// a window of its own.
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app_core/command_state.h"
#include "app_core/help.h"
#include "app_core/open_reference_work.h"
#include "app_display/control_properties.h"
#include "app_display/program_message_delivery.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/script_ids.h"
#include "foundation/data_kinds.h"
#include "pane_message_indexes.h"

namespace app_script {

void TVLDR_Control::Run_Global(int32_t number, TScript_Cell& cell) { Execute_Script(GLOBAL_CATEGORY, number, this, cell); }

void TVLDR_Control::Show_Pane_Help() {
  for (QWidget* at = this; at != nullptr; at = at->parentWidget()) {
    if (dynamic_cast<TVLDR_Control*>(at) == nullptr) continue;
    const int32_t context = display::Control_Help_Context(at);
    if (context == 0) continue;
    // A negative context is help without a work: the same page of the program's help.
    app_core::Show_Help_Context(std::abs(context), false);
    return;
  }
}

void TVLDR_Control::Tell_Parent(int32_t index, TScript_Cell cell) {
  if (QWidget* parent = parentWidget()) display::Perform_Program_Message(parent, index, 0, intptr_t(cell));
}

void TVLDR_Control::Tell_Content(int32_t index, TScript_Cell cell) {
  if (QWidget* content = Content()) display::Perform_Program_Message(content, index, 0, intptr_t(cell));
}

void TVLDR_Control::Tell_Children(int32_t index, TScript_Cell cell) { Broadcast_To_Children(index, 0, intptr_t(cell)); }

void TVLDR_Control::Notify_Alternate_Caption_Change() {
  TVLDR_Control* parent = Parent_Pane();
  if (Caption_Visible()) {
    if (parent != nullptr) {
      TScript_Cell data = reinterpret_cast<TScript_Cell>(this);
      parent->Send_Command(Script_Request_Caption_Change, data);
    }
  } else {
    Set_Caption_Text(Alternate_Caption);
  }
}

void TVLDR_Control::Selection_Changed() {
  QWidget* content = Content();
  const bool active = content != nullptr &&
                      display::Perform_Program_Message(content, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
  app_core::Enable_Selection_Commands(active);
  // The pane's own print-selection command follows the selection too, as it is set when the pane
  // is activated: the print options offer Selection by it.
  constexpr int32_t kPrint_Selection = 88;
  Enable_Global(kPrint_Selection, active);
  Update_Bible_Insert_Commands();
}

void TVLDR_Control::Toggle_Multipane(int32_t number) {
  if (!Multipane()) {
    if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Command(number);
    return;
  }
  if (number == Script_Toggle_Multipane_Link) {
    Set_Multipane_Link(!Multipane_Link());
    Update_Pane_Count_Commands();
  } else {
    Multipane_Paging = !Multipane_Paging;
  }
}

bool TVLDR_Control::Open_To_Full_Window() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || Work_Index() < 0) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const int32_t key = int32_t(ve.Get_Key());
  if (Data_Kind == foundation::DK_Bible) return app_core::Open_Reference_Work(Work_Index(), foundation::DK_Bible, key, true);
  // Another kind opens at the caret's paragraph, its text shown there; the key is the work's own
  // (a commentary's key names its text in the work, not a verse).
  app_core::TOpen_Options options;
  options.New_Window = true;
  options.Use_Work_Text = true;
  options.Scroll = ve.Get_Caret_Position() >> 16;
  const char* paragraph = ve.Caret_Paragraph_Text();
  options.Highlight = paragraph ? paragraph : "";
  return app_core::Open_Reference_Work(Work_Index(), Data_Kind, key, options);
}

}  // namespace app_script
