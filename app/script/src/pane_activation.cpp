// What a pane sets as it becomes the active pane and as it stops being it, beyond its tools list:
// the work-stepping, footnote, display-navigation, find, search-pane, print and information
// commands, the tag commands at the caret, the pane's labels, and the notices its parent and its
// window's root pane receive.
#include <exception>

#include "app_core/command_state.h"
#include "app_core/control_tree.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/fake_reference_work.h"
#include "app_display/program_message_delivery.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/control_retirement.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

enum : int32_t {
  kNext_Reference = 27,
  kPrevious_Reference = 28,
  kNext_Reference_Work = 25,
  kPrevious_Reference_Work = 26,
  kDisplay_Next_Reference = 58,
  kDisplay_Previous_Reference = 59,
  kPrint_Article = 87,
  kPrint_Selection = 88,
  kToggle_Footnote = 110,
  kFind = 181,
  kFind_Next = 182,
  kSearch_Pane = 211,
  kPrint_Page = 247,
  kCopy_Answer_All = 253,
  kPrint_Question_Only = 258,
};

// The item of a work's item table that counts its question-and-answer entries.
constexpr int32_t QUESTION_AND_ANSWER_ITEM = 47;

// The program message a pane's parent hears when the pane becomes active (word 0) or stops being
// it (word 65535), with the pane.
constexpr int32_t CHILD_FOCUS_CHANGE_MESSAGE = 26;
constexpr intptr_t CHILD_DEFOCUSED = 65535;

// The window templates under which a pane keeps the search pane only by the preference.
bool under_search_hiding_window(const TVLDR_Control& pane) {
  for (TVLDR_Control* up = pane.Parent_Pane(); up; up = up->Parent_Pane()) {
    const std::string& name = up->Script_Name();
    if (name == "Multipane Bible Window" || name == "Concordance Window" || name == "Combination Pane") return true;
  }
  return false;
}

bool has_work(int32_t work) {
  if (work < 0) return false;
  try {
    return app_core::Reference_Work_List().Get_Item(work) != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

// Whether Find may search the work's text: a work of the catalogue may be searched, one of the
// program's own works only when it says so; a pane without a work has nothing that refuses it.
bool work_can_find(int32_t work) {
  if (!has_work(work)) return true;
  const auto* own = dynamic_cast<const display::TFake_Reference_Work*>(app_core::Reference_Work_List().Get_Item(work));
  return own == nullptr || own->Can_Find();
}

// Whether the work's item table counts question-and-answer entries for the kind.
bool has_answers(int32_t work, uint8_t kind) {
  if (!has_work(work)) return false;
  const app_core::TReference_Work_Info* entry = app_core::Reference_Work_List().Get_Item(work);
  return entry && entry->Metric(kind, QUESTION_AND_ANSWER_ITEM) > 0;
}

}  // namespace

TVLDR_Control* TVLDR_Control::Popup_Ancestor() const {
  for (TVLDR_Control* up = Parent_Pane(); up; up = up->Parent_Pane()) {
    TVLDR_Control* panel = up->Popup_Panel();
    if (panel && (panel == this || panel->isAncestorOf(this))) return up;
  }
  return nullptr;
}

void TVLDR_Control::Activation_Opening_States(bool first) {
  const TScript_Class* key_template = Popup_Owner ? Popup_Owner->Script_Class() : Script_Class();
  if (!first && Popup_Owner) {
    // A popup's content steps its own keys: by whether its work has a key before and after.
    bool previous = false, next = false;
    try {
      if (const app_core::TReference_Work_Info* entry =
              Work_Index() >= 0 ? app_core::Reference_Work_List().Get_Item(Work_Index()) : nullptr) {
        const uint32_t key = uint32_t(Key_Value());
        previous = Key_Value() >= 0 && entry->Prior_Key(Data_Kind, key) != NO_KEY;
        next = Key_Value() >= 0 && entry->Next_Key(Data_Kind, key) != NO_KEY;
      }
    } catch (const std::exception&) {
      previous = next = false;
    }
    Enable_Global(kPrevious_Reference, previous);
    Enable_Global(kNext_Reference, next);
  }
  if (first) {
    // The work can be stepped when the template's work box has another work to offer.
    const bool one_work_books = Data_Kind == foundation::DK_Book && app_core::Preferences().No_RW_Spin_General_Books;
    const int32_t work = Work_Index();
    const bool more_works = key_template && key_template->Has_Work_Box && !one_work_books && work >= 0 &&
                            Next_Work(work) != work;
    Enable_Global(kNext_Reference_Work, more_works);
    Enable_Global(kPrevious_Reference_Work, more_works);
  }
  const bool popup_shown = Subordinate() || (popup_panel_ && popup_panel_->isVisibleTo(this));
  Check_Command(Make_Script_Id(GLOBAL_CATEGORY, kToggle_Footnote), popup_shown);
  Enable_Global(kToggle_Footnote, has_work(Work_Index()) && Editor() != nullptr);
  Enable_Global(kFind, false);
  // Coming back to a pane in the classic arrangement closes the choice pane shown for it.
  if (app_core::Classic_UI && !first) Hide_Window_Choice_Pane(this);
}

void TVLDR_Control::Activation_States() {
  const TScript_Class* own = Script_Class();
  QWidget* window = app_core::Find_Owner_Window(this);
  app_core::TDocument_Window_Face* window_face = app_core::Document_Window_Face_Of(window);
  if (window_face) {
    QWidget* focus_pane = window_face->Remembered_Pane();
    const bool is_focus_pane = focus_pane != nullptr && (focus_pane == this || focus_pane == Popup_Owner);
    const bool navigation =
        !((own && !own->Display_Navigation_When_Focused && is_focus_pane) || (own && own->No_Display_Navigation));
    Enable_Global(kDisplay_Next_Reference, navigation);
    Enable_Global(kDisplay_Previous_Reference, navigation);
  }
  Update_Auto_Tag_Command();
  Show_Toolbars();
  Update_Bookmark_Command();
  if (!Script_Name().empty())
    Show_Tool_Group("Global_Editing_Tools",
                              Data_Kind != 0 && own && own->Editing_Tools_Allowed && own->Editing_Tools_Allowed_2);
  Update_Content_Commands();
  Send_Alignment(reinterpret_cast<TScript_Cell>(Content()));

  Update_Search_Commands();
  Enable_Global(kFind_Next, Hit_List() != nullptr);

  display::TVLDR_Virtual_Editor* editor = Editor();
  const bool section_caret =
      editor != nullptr &&
      dynamic_cast<display::TText_Section_Iterator*>(editor->Virtual_Editor().Get_Data_Source()) != nullptr &&
      editor->Virtual_Editor().Get_Caret_Enabled();
  if (section_caret)
    Update_Tag_Commands_At_Caret();
  else if (Script_Name() != "Combination Pane")
    Disable_Tag_Commands();

  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kPrint_Article), editor != nullptr);
  Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, kPrint_Page), editor != nullptr);
  if (editor) Enable_Global(kPrint_Selection, editor->Virtual_Editor().Get_Selection_Active(0));
  // Copying and printing questions and answers: an editor over a work that has them.
  const bool answers = editor != nullptr && has_answers(Work_Index(), Data_Kind);
  for (int32_t number = kCopy_Answer_All; number <= kPrint_Question_Only; ++number)
    Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, number), answers);

  if (Has_Writable_Editor()) Show_Editing_Tools(true);
  Activation_Info_Panel(first_activation_);
  Show_Edit_Menu_Item(true);
  // A pane that comes back while it edits a note takes the Edit menu back on (its leaving turned
  // it off).
  if (Is_Editing()) Enable_Edit_Menu_Item(true);

  Update_Paste_Commands();
}

void TVLDR_Control::Update_Search_Commands() {
  const TScript_Class* own = Script_Class();
  Enable_Global(kFind, !Script_Name().empty() && !(own && own->No_Search) && work_can_find(Work_Index()));
  Enable_Global(kSearch_Pane, under_search_hiding_window(*this) ? !app_core::Preferences().Hide_Search : true);
}

void TVLDR_Control::Activation_Closing_Notices() {
  // In a multipane grid the active pane's editor drives the grid's scroll bar.
  if (TVLDR_Control* parent = Parent_Pane(); parent && parent->Multipane() && Editor()) parent->Take_Scroll_Bar(Editor());
  display::Perform_Program_Message(parentWidget(), CHILD_FOCUS_CHANGE_MESSAGE, 0, reinterpret_cast<intptr_t>(this));
  QWidget* window = app_core::Find_Owner_Window(this);
  if (app_core::TDocument_Window_Face* face = app_core::Document_Window_Face_Of(window))
    if (auto* root = dynamic_cast<TVLDR_Control*>(face->Content_Pane()))
      root->Send_Window_Child_Focus_Notification(reinterpret_cast<TScript_Cell>(this));
}

void TVLDR_Control::Deactivation_States() {
  QWidget* destination = Current_Control();
  if (destination && (destination == this || destination->parentWidget() == this)) Set_Focus_Destination(nullptr);
  if (!(Flags & PANE_DESTROYING))
    display::Perform_Program_Message(parentWidget(), CHILD_FOCUS_CHANGE_MESSAGE, CHILD_DEFOCUSED,
                                     reinterpret_cast<intptr_t>(this));
}

void TVLDR_Control::Set_Label_Text(QObject* label, const std::string& text) {
  if (label == nullptr) return;
  if (applied_) app_core::Apply_Control_Texts({{text, label}});
  for (auto& entry : Label_List)
    if (entry.second == label) {
      entry.first = text;
      return;
    }
  Label_List.emplace_back(text, label);
}

void TVLDR_Control::Apply_Labels() const {
  std::vector<std::pair<std::string, QObject*>> lines;
  // A label that went away meanwhile is passed over.
  for (const auto& entry : Label_List)
    if (entry.second) lines.emplace_back(entry.first, entry.second.data());
  app_core::Apply_Control_Texts(lines);
}

}  // namespace app_script
