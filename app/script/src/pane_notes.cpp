// Editing a study note in a pane: beginning (the work's being-edited mark keeps a note from
// being opened for editing twice), asking to save, compiling the edited text first into the
// scratch work and only when that had no error into the note's work (so a text that does not
// compile never reaches the note, and the engine's key compile replaces the note's record only
// once the new one is written whole), ending and restoring the pane's view, discarding, and the
// markup test.
//
// While a note is edited the editor holds the note as a free document: its data source is kept
// aside (Saved_Iterator) and given back when editing ends, unless the pane's work changed
// meanwhile (a lost key), when it is let go instead.
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

#include "app_core/hourglass.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "app_core/scratch_work.h"
#include "app_display/iterator.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/virtual_editor_render_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/editor_face.h"
#include "app_script/script_ids.h"
#include "app_script/note_edit_commands.h"
#include "app_script/note_tagging.h"
#include "app_script/pane_control.h"
#include "foundation/message_table.h"
#include "foundation/study_note_logger.h"
#include "note_text_types.h"
#include "pane_boxes.h"

namespace app_script {

namespace {

constexpr int32_t kEnd_Of_Text = 2147483647;
constexpr int32_t kYes = 6, kNo = 7, kCancel = 2;

app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

constexpr int32_t kNext_Reference = 27, kPrevious_Reference = 28, kAdd_Bookmark = 241;

// The commands and controls that follow whether the pane edits a note: the bookmark command and
// the pane's stepping to the next and previous reference are off while it does (the note stays
// where it is), the main menu's "Edit" is on only then, the editing commands (save, exit, cut,
// copy, paste and the rest) follow the editor, and typed letters go into the note (control keys
// off) until the edit ends, when the preference decides again.
void note_edit_states(TVLDR_Control& pane, bool editing) {
  pane.Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kAdd_Bookmark), !editing);
  for (int32_t number : {kNext_Reference, kPrevious_Reference}) pane.Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, number), !editing);
  pane.Update_Navigation_Commands(true, !editing);
  TVLDR_Control::Enable_Edit_Menu_Item(editing);
  display::Set_Control_Keys(!editing && !app_core::Preferences().Require_Control_Keys);
}

}  // namespace

bool TVLDR_Control::Is_Editing() const { return editing_ && Editor() != nullptr; }

void TVLDR_Control::Remember_Note_Reference() {
  Saved_Reference_Text = Reference_Text;
  if (display::TVLDR_Virtual_Editor* editor = Editor()) {
    const uint32_t key = editor->Virtual_Editor().Get_Key();
    Note_Key = int32_t(key);
  }
}

void TVLDR_Control::Show_Note_For_Editing() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  app_core::TReference_Work_Info* entry = entry_of(Work_Index());
  if (editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  ve.Clear();
  if (entry == nullptr || Note_Key < 0 || !entry->Has_Data(Data_Kind, uint32_t(Note_Key))) return;
  Render_Into_Editor([&](display::TRender_Interface& into) { entry->Render_Key(Data_Kind, uint32_t(Note_Key), &into, false); });
  ve.Set_Caret_Position(0);
}

void TVLDR_Control::Render_Into_Editor(const std::function<void(display::TRender_Interface&)>& render) {
  display::TVLDR_Virtual_Editor* editor = Editor();
  // The program's render interface, as the pane's source writes through it: each paragraph takes
  // the text style of its type in the pane's work, so an edited note looks as it does when shown.
  display::TRender_Interface* into = editor ? editor->Editor_Control_Render_Interface() : nullptr;
  if (into == nullptr) return;
  struct Twork_restored {
    display::TRender_Interface* into;
    int32_t work;
    ~Twork_restored() { into->Reference_Work = work; }
  } restored{into, into->Reference_Work};
  into->Reference_Work = Work_Index();
  // The ends of the note's text types put in as embeddings, so that they are written back.
  TText_Type_Ends ends(into);
  ends.Reference_Work = Work_Index();
  render(ends);
}

bool TVLDR_Control::Begin_Note_Edit() {
  app_core::TReference_Work_Info* entry = entry_of(Work_Index());
  if (entry == nullptr) return false;
  if (entry->Has_Kind_Mark(Data_Kind, Note_Key)) {
    pane_boxes::Show(foundation::Msg_You_Cannot_Edit_This_Study_172(), 0);
    return false;
  }
  entry->Add_Kind_Mark(Data_Kind, Note_Key);
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return true;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  Request_Focus();
  // The pane's own tools give way to the editing tools while the note is edited.
  Hide_Toolbars();
  Show_Editing_Tools(true);
  Note_Work = Work_Index();
  Saved_Caret_Place = uint32_t(ve.Get_Caret_Position());
  // The note stays in the editor as a free document: the stored record rendered anew, so its
  // links, text types and paragraph types are edited as they are stored.
  const bool shown = ve.Get_Data_Source() != nullptr;
  Saved_Iterator = ve.Get_Data_Source();
  ve.Set_Data_Source(nullptr);
  if (shown) Show_Note_For_Editing();
  ve.Set_Read_Only(false);
  ve.Set_Modified(false);
  editing_ = true;
  note_edit_states(*this, true);
  Alternate_Caption_Guard = true;
  Alternate_Caption = foundation::Substitute_2(foundation::Msg_Editing_In_274(), Reference_Text, entry->Short_Name());
  Set_Caption_Text(Alternate_Caption);
  Alternate_Caption_Guard = false;
  Update_Auto_Tag_Command();
  Refresh_Info_Panel();
  Set_Search_Hits(-1, nullptr, "", true);
  Retitle_Window_Tab(true);
  return true;
}

int32_t TVLDR_Control::Ask_Save(bool with_cancel) {
  if (app_core::Preferences().Save_Notes_Without_Asking) return kYes;
  if (with_cancel) return pane_boxes::Ask_Yes_No_Cancel(foundation::Msg_Do_You_Want_To_Save_432(), 3944);
  return pane_boxes::Ask_Yes_No(foundation::Msg_Confirm_256(), foundation::Msg_Do_You_Want_To_Save_432(), 3944) ? kYes
                                                                                                                 : kNo;
}

bool TVLDR_Control::Compile_Note() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return false;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  foundation::TSNEditor_Logger logger;
  // Compiling (and tagging) takes a while: the busy cursor until the main window's next idle pass.
  app_core::Show_Hourglass_Cursor();
  // The links are written as the tags they are, their targets found through the note's iterator.
  std::string text = Link_Targets_Own_Their_Blank(Editor_Source_Text(ve, Work_Index(), 0, kEnd_Of_Text, Saved_Iterator));
  if (app_core::Preferences().Commentary_SN_Auto_Tag) text = Tag_Bible_Verses(text);
  // The editor names text and paragraph types as the reader sees them; the work knows them by
  // their own names.
  app_core::Translate_Style_Tags(false, text);
  const int32_t scratch = app_core::Scratch_Reference_Work();
  app_core::TReference_Work_Info* scratch_entry = entry_of(scratch);
  if (scratch_entry == nullptr) {
    pane_boxes::Show("Unable to compile your note.", 0);
    return false;
  }
  if (Note_Key < 0) return false;
  try {
    if (!scratch_entry->Compile_Key(Data_Kind, uint32_t(Note_Key), text, &logger)) return false;
    app_core::TReference_Work_Info* entry = entry_of(Work_Index());
    if (entry == nullptr || !entry->Compile_Key(Data_Kind, uint32_t(Note_Key), text, &logger)) return false;
  } catch (const std::exception& e) {
    pane_boxes::Show(e.what(), 0);
    return false;
  }
  ve.Set_Modified(false);
  return true;
}

uint16_t TVLDR_Control::Query_Save_Note(bool restore) {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return 0;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  uint16_t result = uint16_t((restore ? 256 : 0) + 1);
  if (ve.Get_Modified()) {
    switch (Ask_Save(true)) {
      case kCancel: result = uint16_t(result & 0xFF00); break;
      case kYes: result = uint16_t((result & 0xFF00) | (Compile_Note() ? 1 : 0)); break;
      default: ve.Set_Modified(false); break;
    }
  }
  if ((result & 0xFF) == 0) return result;
  if (ve.Get_Read_Only()) {
    if (app_core::TReference_Work_Info* entry = entry_of(Work_Index())) entry->Remove_Kind_Entry(Data_Kind, Note_Key);
    return result;
  }
  try {
    ve.Set_Modified(false);
    QApplication::processEvents();
    End_Note_Edit();
    if (result > 255) {
      Reference_Text = Saved_Reference_Text;
      Set_Caption_Text(Saved_Reference_Text);
      Send_Refresh_Display();
    }
  } catch (const std::exception&) {
  }
  return result;
}

void TVLDR_Control::End_Note_Edit() {
  if (app_core::TReference_Work_Info* entry = entry_of(Work_Index())) entry->Remove_Kind_Entry(Data_Kind, Note_Key);
  if (Note_Work >= 0 && Note_Work != Work_Index())
    if (app_core::TReference_Work_Info* entry = entry_of(Note_Work)) entry->Remove_Kind_Entry(Data_Kind, Note_Key);
  display::TVLDR_Virtual_Editor* editor = Editor();
  if ((Flags & PANE_DESTROYING) != 0 || editor == nullptr) {
    editing_ = false;
    return;
  }
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  ve.Set_Read_Only(true);
  editing_ = false;
  note_edit_states(*this, false);
  if (Note_Work >= 0 && Work_Index() == Note_Work && Saved_Iterator != nullptr) {
    display::TGeneric_Iterator* source = Saved_Iterator;
    source->Set_Key(uint32_t(Note_Key));
    ve.Set_Data_Source(source);
    ve.Set_Caret_Position(int32_t(Saved_Caret_Place));
    Reference_Text = Saved_Reference_Text;
    Send_Set_Reference();
  } else {
    ve.Set_Data_Source(nullptr);
    if (Own_Source.get() == Saved_Iterator) Own_Source.reset();
  }
  // The editor shows the stored note again (or nothing): no changes are waiting.
  ve.Set_Modified(false);
  Saved_Iterator = nullptr;
  Note_Work = -1;
  Alternate_Caption_Guard = true;
  if (app_core::TReference_Work_Info* entry = entry_of(Work_Index())) Alternate_Caption = entry->Short_Name();
  Alternate_Caption_Guard = false;
  // The window's tab drops its "Editing" mark, whichever of the window's panes edited.
  Retitle_Window_Tab(false);
  Show_Toolbars();
  Show_Editing_Tools(false);
  Refresh_Info_Panel();
  Update_Auto_Tag_Command();
}

void TVLDR_Control::Discard_Note_Edits() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  if (ve.Get_Modified() &&
      !pane_boxes::Ask_Yes_No(foundation::Msg_Confirm_256(), foundation::Msg_The_Changes_You_Have_Made_1252(), 29000))
    return;
  if (!ve.Get_Read_Only()) {
    ve.Set_Modified(false);
    QApplication::processEvents();
    End_Note_Edit();
  }
  if (app_core::TReference_Work_Info* entry = entry_of(Work_Index())) entry->Remove_Kind_Entry(Data_Kind, Note_Key);
}

bool TVLDR_Control::Has_Markup() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr) return false;
  display::TKavrel_Render_Interface markup(Work_Index());
  editor->Virtual_Editor().Render_Selection_Into(0, &markup);
  const std::string& text = markup.Get_Text();
  // The paragraph tag that opens every rendered paragraph is the text's structure, not markup in
  // it; an escaped "<<" is a character.
  static const std::string paragraph_tag = "<PARAGRAPH:";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (i + 1 < text.size() && text[i + 1] == '<') {
      ++i;
      continue;
    }
    if (text.compare(i, paragraph_tag.size(), paragraph_tag) == 0) {
      const size_t end = text.find('>', i);
      if (end == std::string::npos) return true;
      i = end;
      continue;
    }
    return true;
  }
  return false;
}

void TVLDR_Control::Lost_Key() {
  if (!Is_Editing()) return;
  Note_Work = -1;
  if (display::TVLDR_Virtual_Editor* editor = Editor()) editor->Virtual_Editor().Set_Modified(false);
  End_Note_Edit();
}

}  // namespace app_script
