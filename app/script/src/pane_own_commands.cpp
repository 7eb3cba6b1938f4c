// Cases of the pane's built-in handler that follow the user's place: the caret moved in the
// pane's editor, the close button pressed where no pane below the window takes it, and a content
// that is no editor opened in a window of its own.
#include <QWidget>
#include <cctype>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_framework.h"
#include "app_core/reference_work_list.h"
#include "app_display/iterator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_records.h"
#include "app_script/pane_control.h"

namespace app_script {

namespace {

enum : int32_t {
  kQuery_Pathmark_Reference_Info = 60,
  kQuery_Reference = 76,
  kCopy_Selection_Or_Reference = 107,
};

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void TVLDR_Control::Caret_Moved() {
  // The caret queue was let go as the command was sent (Send_Command).
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  const int32_t work = Work_Index();
  if (source == nullptr || work < 0 || work >= app_core::Reference_Work_List().Count()) return;
  const uint32_t key = ve.Get_Caret_Key();
  const std::string text = app_core::Reference_Text_For_Kind(work, source->Get_Data_Kind(), int32_t(key));
  if (upper(text) == upper(Reference_Text)) return;
  const bool selection =
      display::Perform_Program_Message(editor, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kCopy_Selection_Or_Reference), selection);
}

void TVLDR_Control::Top_Close_Button() {
  if (Close_Button_Guard) return;
  app_core::TDocument_Window_Face* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this));
  auto* last = window ? dynamic_cast<TVLDR_Control*>(window->Remembered_Pane()) : nullptr;
  if (last == nullptr) return;
  if (last != app_core::Get_Current_Pane() && app_core::Can_Focus(last)) {
    last->Request_Focus();
    return;
  }
  last->Send_Command(kQuery_Reference);
}

bool TVLDR_Control::Open_Position_To_Full_Window() {
  if (Content() == nullptr) return false;
  TPathmark_Reference_Info position;
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(&position);
  Send_Command(kQuery_Pathmark_Reference_Info, cell);
  if (position.Work < 0) return false;
  return app_core::Open_Reference_Work(position.Work, position.Kind, int32_t(position.Key), true);
}

}  // namespace app_script
