// Cases of the pane's built-in handler that follow the user's place: the caret moved in the
// pane's editor (the pane taking the caret's reference, the place it keeps and the tag commands),
// the close button pressed where no pane below the window takes it, and a content that is no
// editor opened in a window of its own.
#include <QApplication>
#include <QWidget>
#include <cctype>
#include <string>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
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
  kCurrent_Context = 68,
  kClose_Button = 20,
  kQuery_Reference = 76,
  kCopy_Selection_Or_Reference = 107,
};

// The editor's selection that marks the tag chosen last.
constexpr int32_t TAG_SELECTION = 2;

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
  if (source != nullptr && work >= 0 && work < app_core::Reference_Work_List().Count()) {
    const uint32_t key = ve.Get_Caret_Key();
    const std::string text = app_core::Reference_Text_For_Kind(work, source->Get_Data_Kind(), int32_t(key));
    if (upper(text) != upper(Reference_Text)) {
      // Mouse moves reach the editor before the caret's notice, so none is waiting behind it.
      const bool selection =
          display::Perform_Program_Message(editor, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
      Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kCopy_Selection_Or_Reference), selection);
      // The pane follows its caret; a popup's content leaves that to the pane it belongs to.
      if (Query_Change(false) && Not_Subordinate()) Send_Set_Reference();
    }
  }
  Content_Scrolled(editor);
}

void TVLDR_Control::Content_Scrolled(QWidget* content) {
  Track_Editor_Position(content);
  auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(content);
  if (editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  const bool tag_selected = ve.Selection_Start_Offset(TAG_SELECTION) != ve.Selection_End_Offset(TAG_SELECTION);
  if (tag_selected && !app_core::Preferences().Embedding_Movement_Relative_To_Caret) return;
  Update_Tag_Commands_At_Caret();
}

void TVLDR_Control::Track_Editor_Position(QWidget* content) {
  auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(content);
  if (editor == nullptr) return;
  const int32_t position = editor->Virtual_Editor().Get_Caret_Position();
  if (position == Editor_Position && Editor_Position != -1) return;
  Editor_Position = Editor_Position_Copy = position;
  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kCurrent_Context), Has_Caret_References());
}

void TVLDR_Control::Top_Close_Button() {
  if (Close_Button_Guard) return;
  app_core::TDocument_Window_Face* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this));
  auto* last = window ? dynamic_cast<TVLDR_Control*>(window->Remembered_Pane()) : nullptr;
  if (last == nullptr) return;
  if (QWidget* choice = window->Shown_Choice_Pane()) {
    QWidget* focused = QApplication::focusWidget();
    if (!(focused && (focused == last || last->isAncestorOf(focused)))) {
      app_core::Set_Focus_Destination(choice);
      if (app_core::Can_Focus(choice)) choice->setFocus();
      return;
    }
    Close_Button_Guard = true;
    last->Send_Command(kClose_Button);
    Close_Button_Guard = false;
    return;
  }
  if (last != app_core::Get_Current_Pane() && app_core::Can_Focus(last)) {
    window->Hide_Choice_Pane_For(nullptr);
    last->Request_Focus();
    return;
  }
  last->Send_Command(kQuery_Reference);
}

void TVLDR_Control::Hide_Window_Choice_Pane(QWidget* for_pane) const {
  if (app_core::TDocument_Window_Face* window = app_core::Document_Window_Face_Of(app_core::Find_Owner_Window(this)))
    window->Hide_Choice_Pane_For(for_pane);
}

bool TVLDR_Control::Open_Position_To_Full_Window() {
  if (Content() == nullptr) return false;
  TPathmark_Reference_Info position;
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(&position);
  Send_Command(kQuery_Pathmark_Reference_Info, cell);
  if (position.Work < 0) return false;
  // The new window gets the pane's hits too; the open lets go of the reference handed to it.
  app_core::TOpen_Options options;
  if (Hit_List()) options.Hits = Hit_List()->Attach();
  return app_core::Open_Reference_Work(position.Work, position.Kind, int32_t(position.Key), options);
}

}  // namespace app_script
