// The sub-reference box a template shares among its panes, the pane's key and sub-reference
// tables, and the steps to the next or previous key and sub-reference.
//
// The sub-reference box serves the active pane as the key box does: while another pane has it,
// a pane keeps its sub-reference text as its own and shows it again when it is bound.
#include <QWidget>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"

namespace app_script {

namespace {

constexpr uint32_t NO_KEY = 0xFFFFFFFFu;

enum : int32_t { kNext_Reference = 27, kPrevious_Reference = 28 };

const TScript_Class* template_of(const TVLDR_Control& pane) {
  const TScript_Class* found = pane.Script_Class();
  return found && found->Base_Code != 0 ? found : nullptr;
}

const app_core::TReference_Work_Info* entry_of(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return nullptr;
  return app_core::Reference_Work_List().Get_Item(work);
}

// A box that lists a table, at an index: -1 becomes 0; a table of one or none disables the box;
// otherwise the box is enabled with its previous controls off at the first entry and its next
// controls off at the last; the box selects the table's text at the index.
void refresh_listing_box(TReference_Box& box, int32_t& index, const std::vector<std::string>& table) {
  if (index == -1) index = 0;
  const int32_t count = int32_t(table.size());
  if (count <= 1) {
    box.Set_Box_Enabled(false);
  } else {
    box.Set_Box_Enabled(true);
    box.Enable_Previous_Controls(index > 0);
    box.Enable_Next_Controls(index < count - 1);
  }
  if (index >= 0 && index < count) box.Set_Item_Index(box.Index_Of(table[size_t(index)]));
}

}  // namespace

TReference_Box* TVLDR_Control::Sub_Reference_Box() const {
  const TScript_Class* found = template_of(*this);
  return found ? Reference_Box_Of(found->Sub_Reference_Box) : nullptr;
}

std::string TVLDR_Control::Get_SubReference_Text() const {
  if (!Sub_Reference_Text.empty()) return Sub_Reference_Text;
  TReference_Box* box = Sub_Reference_Box();
  return box ? box->Box_Text() : std::string();
}

void TVLDR_Control::Set_SubReference_Text(const std::string& text) {
  TReference_Box* box = Sub_Reference_Box();
  const bool focused = (Flags & PANE_FOCUSED) != 0;
  if (box && focused) {
    // The pane the box serves shows the text there and stands at its entry.
    box->Set_Box_Text(text);
    if (box->Is_Selection_Box()) {
      Sub_Reference_Index = box->Index_Of(text);
      box->Set_Item_Index(Sub_Reference_Index);
    }
    return;
  }
  Sub_Reference_Text = text;
  if (focused) {
    Update_Current_Context(false);
    Send_Set_SubReference();
  }
}

void TVLDR_Control::Set_SubReference_Index(int32_t index) {
  if (index == Sub_Reference_Index) return;
  Sub_Reference_Index = index;
  if (Script_Name().empty()) return;
  if (TReference_Box* box = Sub_Reference_Box(); box && (Flags & PANE_FOCUSED)) box->Set_Item_Index(index);
}

void TVLDR_Control::Set_Key_Index(int32_t index) {
  if (index == Key_Index) return;
  Key_Index = index;
  if (!Script_Name().empty())
    if (TReference_Box* box = Key_Box(); box && box->Is_Selection_Box() && (Flags & PANE_FOCUSED))
      box->Set_Item_Index(index);
  Send_Key_Changed(true);
}

void TVLDR_Control::Set_Key_Source(const std::vector<std::string>& table) {
  Key_Table = table;
  Refresh_Key_Source();
}

void TVLDR_Control::Refresh_Key_Source() {
  if (Script_Name().empty()) return;
  TReference_Box* box = Key_Box();
  if (!box || !box->Is_Selection_Box()) return;
  Key_Index = 0;
  if (!(Flags & PANE_FOCUSED)) return;
  box->Set_Source(Key_Table);
  if (Key_Table.empty()) {
    app_core::Log_Error("Empty topic set");
    return;
  }
  box->Set_Item_Index(Key_Index);
  box->Set_Box_Enabled(Key_Table.size() > 1);
}

void TVLDR_Control::Set_Key_List(const std::vector<int32_t>& works) {
  Works_List = works;
  if (Applied()) Fill_Work_Box();
}

void TVLDR_Control::Refresh_SubReference_Box() {
  if (TReference_Box* box = Sub_Reference_Box()) refresh_listing_box(*box, Sub_Reference_Index, Sub_Reference_Table);
}

void TVLDR_Control::Bind_Sub_Reference_Box() {
  TReference_Box* box = Sub_Reference_Box();
  if (!box) return;
  TVLDR_Control* served = this;
  box->On_Change = [served] { served->Sub_Reference_Box_Change(); };
  box->Set_Box_Help_Context(template_of(*this)->Sub_Reference_Help());
  box->Set_Source(Sub_Reference_Table);
  box->Set_Item_Index(Sub_Reference_Index);
  box->Dialog_Caption = app_core::Reference_Work_Name(Work_Index()) + " " + foundation::Sub_Key_Nouns(Data_Kind);
  Refresh_SubReference_Box();
  // A text kept while another pane had the box gives the pane's entry, when the table lists it.
  if (!Sub_Reference_Text.empty() && box->Is_Selection_Box()) {
    const int32_t index = box->Index_Of(Sub_Reference_Text);
    if (index >= 0) {
      Sub_Reference_Index = index;
      box->Set_Item_Index(index);
    }
  }
  Sub_Reference_Text.clear();
}

void TVLDR_Control::Unbind_Sub_Reference_Box() {
  TReference_Box* box = Sub_Reference_Box();
  if (!box) return;
  box->On_Change = nullptr;
  Sub_Reference_Text = box->Box_Text();
}

void TVLDR_Control::Sub_Reference_Box_Change() {
  TReference_Box* box = Sub_Reference_Box();
  if (!box || (Flags & PANE_DESTROYING)) return;
  if (!Query_Change(false)) {
    // Refused by the pane or a linked one: the box goes back to the pane's entry.
    box->Set_Item_Index(Sub_Reference_Index);
    return;
  }
  Sub_Reference_Index = box->Get_Item_Index();
  Refresh_SubReference_Box();
  const bool focused = (Flags & PANE_FOCUSED) != 0;
  if (box->Box_Has_Focus() || focused) Send_Set_SubReference();
  if (!focused) Send_Focus();
}

bool TVLDR_Control::Step_SubReference(bool forward) {
  if (!Query_Change(false)) return false;
  TReference_Box* box = Sub_Reference_Box();
  if (!box) {
    app_core::Log_Error(forward ? foundation::Msg_Executing_Next_SubReference_With_No_435()
                                : foundation::Msg_Executing_Previous_SubReference_With_No_437());
    return false;
  }
  const int32_t count = int32_t(Sub_Reference_Table.size());
  const int32_t index = Sub_Reference_Index + (forward ? 1 : -1);
  if (index < 0 || index >= count) return false;
  Sub_Reference_Index = index;
  Refresh_SubReference_Box();
  Send_Set_SubReference();
  Send_Focus();
  return true;
}

bool TVLDR_Control::Step_Reference(bool forward) {
  TReference_Box* own_box = Key_Box();
  if (!own_box && !Popup_Owner) return false;
  if (!Query_Change(false)) return false;
  if (Popup_Owner) {
    // A popup's content steps through the keys of its work from the key its owner's box shows.
    TReference_Box* box = Popup_Owner->Key_Box();
    const app_core::TReference_Work_Info* entry = entry_of(Work_Index());
    if (!box || !entry) return false;
    const int32_t from = app_core::Parse_Reference_For_Kind(box->Box_Text(), Work_Index(), Data_Kind);
    if (from < 0) return false;
    const uint32_t key =
        forward ? entry->Next_Key(Data_Kind, uint32_t(from)) : entry->Prior_Key(Data_Kind, uint32_t(from));
    if (key == NO_KEY) return false;
    box->Set_Box_Key(int32_t(key));
    box->Set_Box_Text(app_core::Reference_Text_For_Kind(Work_Index(), Data_Kind, int32_t(key)));
    Store_Key_Value(int32_t(key));
    Send_Set_Reference();
    const uint32_t further = forward ? entry->Next_Key(Data_Kind, key) : entry->Prior_Key(Data_Kind, key);
    Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, forward ? kNext_Reference : kPrevious_Reference),
                   further != NO_KEY);
    Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, forward ? kPrevious_Reference : kNext_Reference), true);
    return true;
  }
  if (own_box->Is_Selection_Box()) {
    const int32_t count = int32_t(Key_Table.size());
    if (forward ? Key_Index < count - 1 : Key_Index > 0) Key_Index += forward ? 1 : -1;
    Refresh_Key_Box();
  }
  Send_Set_Reference();
  Send_Focus();
  return true;
}

}  // namespace app_script
