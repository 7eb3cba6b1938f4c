// The cases of the pane's built-in handler for the commands every template shares: the contents
// query with its copy limit, closing, the close button, copying, refreshing, saving a note's
// edits, the find and replace dialogs, and the commands the pane only hands on.
#include <QApplication>
#include <algorithm>
#include <exception>
#include <string>

#include "app_core/clipboard_copy.h"
#include "app_core/passage_texts.h"
#include "app_core/plain_rich_text.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_display/program_message_delivery.h"
#include "foundation/data_kinds.h"
#include "app_display/tagged_source_renderer.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/command_names.h"
#include "app_script/pane_control.h"
#include "app_script/pane_shell.h"
#include "foundation/message_table.h"
#include "pane_boxes.h"
#include "pane_message_indexes.h"

namespace app_script {

namespace {

// The built-in commands this file answers, by number.
enum : int32_t {
  kContents = 4,
  kClose_Window = 11,
  kHelp = 13,
  kClose_Button = 20,
  kNext_Reference_Work = 25,
  kPrevious_Reference_Work = 26,
  kChild_Reference_Work_Change = 31,
  kAttach = 37,
  kDetach = 38,
  kFocus_Reference = 40,
  kFocus_Reference_Work = 41,
  kChild_Caption_Change = 42,
  kAlign = 43,
  kClipboard_Change = 44,
  kSave_Source = 52,
  kCreate_Debugger = 57,
  kInformation = 67,
  kLost_Key = 74,
  kQuery_Reference = 76,
  kQuery_Print = 78,
  kFind_Found = 84,
  kReplace_Found = 85,
  kReplace_Replaced = 86,
  kChild_Reference_Change = 91,
  kReset_Current_Context = 93,
  kNotify_Alternate_Caption_Change = 94,
  kReload_All = 96,
  kReload_RSK = 97,
  kSelection_Changed = 98,
  kToggle_Multipane_Link = 103,
  kToggle_Multipane_Paging = 104,
  kCopy_Selection_Or_Reference = 107,
  kTranslate_Hint = 111,
  kWindow_Child_Focus_Notification = 112,
  kRefresh_Display = 122,
  kSave_Edits = 123,
  kEdit_Find = 126,
  kEdit_Replace = 127,
  kEdit_Cut = 132,
  kEdit_Copy = 133,
  kEdit_Paste = 134,
  kOpen_To_Full_Window = 145,
  kSearch_For_SubKey = 155,
};

// Stands in for a word count: only the blank character counts, not tabs or line breaks, so "in the
// beginning" gives 2 and words parted by a line break add nothing.
int32_t count_blanks(const std::string& text) { return int32_t(std::count(text.begin(), text.end(), ' ')); }

}  // namespace

// Takes the numbers Handle_Command does not answer itself, already without sign and category. The
// cell is both argument and answer: some cases read it, some overwrite it, and the rest leave it
// as it came. A number without a case here goes on to Handle_Caret_And_Print_Command, so a new
// case takes that number away from there.
void TVLDR_Control::Handle_Pane_Command(int32_t number, TScript_Cell& cell) {
  switch (number) {
    case kContents: {
      // A nonzero cell asks for the text with tags. The answer is a bare pointer into
      // Contents_Text, which is why the text is kept in a member: the pointer holds only until
      // that member changes, as the next contents query does. An empty text is answered with 0.
      Contents_Text = Contents_Query(cell != 0);
      cell = Contents_Text.empty() ? 0 : reinterpret_cast<TScript_Cell>(Contents_Text.c_str());
      break;
    }
    case kClose_Window: Close_Query(); break;
    case kHelp: Show_Pane_Help(); break;
    case kSave_Source: Save_Source(); break;
    case kNext_Reference_Work: Step_Work(true); break;
    case kPrevious_Reference_Work: Step_Work(false); break;
    case kChild_Reference_Work_Change: Tell_Parent(pane_message::Start_QA, cell); break;
    case kAttach: Tell_Content(display::vldr_message::Attach_List, cell); break;
    case kDetach: Tell_Content(display::vldr_message::Detach_List, cell); break;
    case kFocus_Reference:
    case kFocus_Reference_Work:
    case kInformation:
    // The Edit menu's Cut and Copy reach the note's pane as these numbers, as Paste does: the
    // global commands cut or copy the note's selection.
    case kEdit_Cut:
    case kEdit_Copy:
    case kEdit_Paste: Run_Global(number, cell); break;
    case kChild_Reference_Change: Tell_Parent(pane_message::Child_Reference_Change_Notice, cell); break;
    case kNotify_Alternate_Caption_Change: Notify_Alternate_Caption_Change(); break;
    case kReload_All: Tell_Children(display::vldr_message::Reload_All, 0); break;
    case kReload_RSK: Tell_Children(display::vldr_message::Reload_RSK, cell); break;
    case kSelection_Changed: Selection_Changed(); break;
    case kToggle_Multipane_Link:
    case kToggle_Multipane_Paging: Toggle_Multipane(number); break;
    case kOpen_To_Full_Window:
      if (Editor() != nullptr)
        Open_To_Full_Window();
      else
        Open_Position_To_Full_Window();
      break;
    case Script_Caret_Moved: Caret_Moved(); break;
    case Script_Finalization: Tell_Children(pane_message::Finalization_Message, 0); break;
    case kClose_Button:
      // A pane closes itself only when both its caption strip and the button on it are shown;
      // otherwise the click climbs from parent to parent until a pane meets that test. A pane with
      // no parent left ends the climb with Top_Close_Button.
      if (Caption_Visible() && Close_Button_Visible()) {
        Send_Close_Window();
      } else if (TVLDR_Control* parent = Parent_Pane()) {
        TScript_Cell data = cell;
        parent->Send_Command(kClose_Button, data);
      } else {
        Top_Close_Button();
      }
      break;
    case kChild_Caption_Change:
      if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Child_Caption_Change(cell);
      break;
    case kAlign:
      if (display::TVLDR_Virtual_Editor* editor = Editor()) {
        display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
        // Switches between the alignments 0 and 4; with one of the others set, such as 2, the
        // command changes nothing.
        if (ve.Get_Alignment() == display::TAlignment(4))
          ve.Set_Alignment(display::TAlignment(0));
        else if (ve.Get_Alignment() == display::TAlignment(0))
          ve.Set_Alignment(display::TAlignment(4));
      }
      break;
    case kCreate_Debugger: cell = 0; break;
    // While a note is edited, Paste follows what the clipboard now holds.
    case kClipboard_Change:
      if (Is_Editing()) Update_Paste_Commands();
      break;
    case kLost_Key: Lost_Key(); break;
    case kQuery_Reference: Send_Focus_Reference(); break;
    case kQuery_Print: cell = Editor() ? -1 : 0; break;
    case kFind_Found: Find_Next(false); break;
    case kReplace_Found: Find_Next(true); break;
    case kReplace_Replaced: Replace(); break;
    case kReset_Current_Context:
      if (Linked_Pane) {
        Linked_Pane->Send_Reset_Current_Context();
      } else {
        for (int32_t i = 0; i < Child_Pane_Count(); ++i)
          if (TVLDR_Control* child = Child_Pane(i)) child->Send_Reset_Current_Context();
      }
      break;
    case kCopy_Selection_Or_Reference: Copy_Selection_Or_Reference(); break;
    case kTranslate_Hint:
      if (TVLDR_Control* parent = Parent_Pane()) parent->Send_Translate_Hint();
      break;
    case kWindow_Child_Focus_Notification:
      if (cell != reinterpret_cast<TScript_Cell>(this))
        for (int32_t i = 0; i < Child_Pane_Count(); ++i)
          if (TVLDR_Control* child = Child_Pane(i)) child->Send_Window_Child_Focus_Notification(cell);
      break;
    case kRefresh_Display: Refresh_Display(); break;
    case kSave_Edits: Send_Save_Edits(); break;
    case kEdit_Find: Show_Find_Dialog(); break;
    case kEdit_Replace: Show_Replace_Dialog(); break;
    case kSearch_For_SubKey:
      if (TVLDR_Control* parent = Parent_Pane()) {
        TScript_Cell data = cell;
        parent->Send_Command(kSearch_For_SubKey, data);
      }
      break;
    default: Handle_Caret_And_Print_Command(number, cell); break;
  }
}

// Asks the content for its text and applies the copy limit. The limit only concerns an editor with
// a real selection; text from other content, or from an editor whose selection is empty, comes
// back whole. An empty result means no content, no text or a selection over the limit, and a
// caller cannot tell these apart.
std::string TVLDR_Control::Contents_Query(bool with_tags) {
  QWidget* content = Content();
  if (content == nullptr) return std::string();
  const display::TMessage_Result answer =
      display::Perform_Program_Message(content, display::vldr_message::Query_Selection_Text, 0, with_tags ? 3 : 1);
  // The answer is an address carried as a number; the text is copied at once, so nothing here
  // depends on how long the content keeps its buffer.
  std::string text = answer ? std::string(reinterpret_cast<const char*>(answer)) : std::string();
  if (text.empty()) return text;
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || editor != content) return text;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  if (ve.Selection_Start_Offset(0) == ve.Selection_End_Offset(0)) return text;
  // The limit itself is still allowed: were it 500, a text with 500 blanks would pass and one with
  // 501 would get the message box and come back empty.
  if (count_blanks(text) > COPY_LIMIT_BLANKS) {
    pane_boxes::Show(foundation::Substitute_1(foundation::Msg_Selection_Spans_More_Than_Words_261(),
                                              std::to_string(COPY_LIMIT_BLANKS)),
                     4112);
    return std::string();
  }
  return text;
}

// Returns whether the pane may close and leaves the verdict in Close_Action, where caNone means
// refused. The pane's own unsaved note comes first, then the child panes, then the pages. Panes
// asked before a refusal have already handled their close command.
bool TVLDR_Control::Close_Query() {
  if (display::TVLDR_Virtual_Editor* editor = Editor()) {
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    if (!ve.Get_Read_Only() && ve.Get_Modified()) {
      // Answer 2 keeps the pane open. Answer 6 goes through Compile_Note, and a failure there also
      // keeps it open, so that the text is not lost. Any other answer drops the changes by
      // clearing the modified mark, so that a further close query does not ask about them again.
      switch (Ask_Save(true)) {
        case 2:
          Close_Action = caNone;
          return false;
        case 6:
          if (!Compile_Note()) {
            Close_Action = caNone;
            return false;
          }
          break;
        default: ve.Set_Modified(false); break;
      }
    }
    if (Is_Editing()) End_Note_Edit();
  }
  // Every child pane is asked, and the first pane of every page of the page control (the panes
  // shown as tabs); a refusal stops the asking.
  auto refuses = [this](TVLDR_Control* child) {
    if (child == nullptr) return false;
    child->Send_Close_Window();
    Close_Action = child->Close_Action;
    return Close_Action == caNone;
  };
  for (int32_t i = 0; i < Child_Pane_Count(); ++i)
    if (refuses(Child_Pane(i))) return false;
  for (int32_t i = 0; i < page_control_->Page_Count(); ++i)
    for (QObject* child : page_control_->Page(i)->children())
      if (auto* pane = dynamic_cast<TVLDR_Control*>(child)) {
        if (refuses(pane)) return false;
        break;
      }
  // Without a child to ask, this is the value Close_Action had on entry; Send_Command presets it
  // to caFree, so the pane closes unless something has set caNone since.
  return Close_Action != caNone;
}

// Copies the selection in three forms: plain text and rich text with the reference above and the
// source line below, and markup of the selection alone. A pane without content does nothing.
void TVLDR_Control::Copy_Selection_Or_Reference() {
  QWidget* content = Content();
  if (content == nullptr) return;
  const bool active =
      display::Perform_Program_Message(content, display::vldr_message::Query_Selection_Active, 0, 0) != 0;
  if (!active) {
    // Without a selection the Bible reference at the editor's caret is copied.
    if (Editor()) Copy_Reference_At_Caret();
    return;
  }
  std::string text, rtf, markup;
  try {
    text = Send_Contents(true);
    // An empty text, such as Contents_Query gives for a selection over the limit, ends the copy
    // here and leaves the clipboard as it was.
    if (text.empty()) return;
    if (display::TVLDR_Virtual_Editor* editor = Editor()) {
      display::TKavrel_Render_Interface source(Work_Index());
      editor->Virtual_Editor().Render_Selection_Into(0, &source);
      markup = source.Get_Text();
    }
    // A pane without a work has no source line.
    const std::string source_line = Work_Index() >= 0 ? app_core::Reference_Source_Line(Work_Index()) : std::string();
    // For a reference R, a text T and a source line S this gives the lines R, T and S, each ended
    // by a carriage return and line feed; without a source line an empty line closes the text. The
    // rich text is made from the result, so it carries the same lines.
    text = Get_Selection_Reference() + "\r\n" + text + "\r\n" + source_line + "\r\n";
    rtf = app_core::Plain_Rich_Text(text);
    app_core::Copy_To_Clipboard(text, rtf, markup);
  } catch (const std::exception&) {
    pane_boxes::Show(foundation::Msg_Copy_To_Clipboard_Failed_257(), 4113);
  }
}

void TVLDR_Control::Refresh_Display() {
  display::TVLDR_Virtual_Editor* editor = Editor();
  if (editor == nullptr || Work_Index() < 0) return;
  Caret_Movement_Mode = CMM_Ignore;
  uint32_t key = 0;
  try {
    app_core::TReference_Work_Info* work = app_core::Reference_Work_List().Get_Item(Work_Index());
    // Only the three commentary kinds turn the reference text into a key, by book, chapter or
    // verse; for other kinds, and when the lookup throws, the new source starts at key 0.
    switch (Data_Kind) {
      case foundation::DK_Commentary_Book: key = app_core::Bible_Info().Book_As_Key(Reference_Text); break;
      case foundation::DK_Commentary_Chapter: key = app_core::Bible_Info().Chapter_As_Key(Reference_Text); break;
      case foundation::DK_Commentary_Verse: {
        const int32_t found = work->Verse_Key(Reference_Text);
        // A verse that is not found comes back negative and must not be converted as it is: -1
        // would become the key 4294967295.
        key = found < 0 ? 0 : uint32_t(found);
        break;
      }
      default: break;
    }
  } catch (const std::exception&) {
    key = 0;
  }
  auto source = std::make_shared<display::TText_Section_Iterator>(Work_Index(), Data_Kind);
  if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(true);
  source->Set_Key(key);
  // The editor must move to the new source before Own_Source lets go of the old one; the other
  // order could destroy a source the editor still reads. The editor gets a bare pointer, so
  // Own_Source is what keeps the new source alive after this method returns.
  editor->Virtual_Editor().Set_Data_Source(source.get());
  Own_Source = source;
  Caret_Movement_Mode = CMM_Normal;
}

}  // namespace app_script
