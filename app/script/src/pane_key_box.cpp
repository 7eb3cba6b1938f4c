// The boxes a template shares among its panes (work box, key box): which pane they serve, what
// a pane keeps while it does not have them, and what the pane does when the user picks a new key
// or work in them.
#include <QWidget>
#include <algorithm>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/kind_relations.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/pane_control.h"
#include "app_script/script_class.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// Guards the Get_Item calls and name lookups below: a negative index or one at or past the
// catalogue's count is refused.
bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

// A class whose Base_Code is 0 counts as no template, so both box lookups answer null for it.
const TScript_Class* template_of(const TVLDR_Control& pane) {
  const TScript_Class* found = pane.Script_Class();
  return found && found->Base_Code != 0 ? found : nullptr;
}

// Sets the pane's flag for the duration of a scope and clears it on every path.
class Tflag_scope {
 public:
  Tflag_scope(uint8_t& flags, uint8_t flag) : flags_(flags), flag_(flag) { flags_ |= flag_; }
  // The flag is cleared, not put back to its earlier value, so scopes for the same flag must not
  // nest. Key_Box_Change keeps to this by returning when the flag is already set.
  ~Tflag_scope() { flags_ &= uint8_t(~flag_); }
  Tflag_scope(const Tflag_scope&) = delete;
  Tflag_scope& operator=(const Tflag_scope&) = delete;

 private:
  uint8_t& flags_;
  uint8_t flag_;
};

}  // namespace

// Looked up again through the script class at each call and not kept in the pane. Null means the
// pane has no template or no such box, and the callers below test for it.
TReference_Box* TVLDR_Control::Key_Box() const {
  const TScript_Class* found = template_of(*this);
  return found ? Reference_Box_Of(found->Key_Box) : nullptr;
}

TReference_Box* TVLDR_Control::Work_Box() const {
  const TScript_Class* found = template_of(*this);
  return found ? Reference_Box_Of(found->Work_Box) : nullptr;
}

// Brings the selection box in line with Key_Table and Key_Index. For a box of another sort only
// the first step has an effect: an unset index of -1 becomes 0.
void TVLDR_Control::Refresh_Key_Box() {
  TReference_Box* box = Key_Box();
  if (!box) return;
  if (Key_Index == -1) Key_Index = 0;
  const int32_t count = int32_t(Key_Table.size());
  if (box->Is_Selection_Box()) {
    if (count <= 1) {
      box->Set_Box_Enabled(false);
    } else {
      box->Set_Box_Enabled(true);
      // With three keys, index 0 gives only next, index 1 gives both, and index 2 gives only
      // previous.
      box->Enable_Previous_Controls(Key_Index > 0);
      box->Enable_Next_Controls(Key_Index < count - 1);
    }
    // The index can lie outside the table, for instance when the table is empty; the box then
    // keeps its item. The item is found by its text, so the box's numbering need not match the
    // table's.
    if (Key_Index >= 0 && Key_Index < count) box->Set_Item_Index(box->Index_Of(Key_Table[size_t(Key_Index)]));
  }
}

// The text goes to one of two places. A focused pane takes it as Reference_Text, and shows it in
// the box if there is one. An unfocused pane only keeps it as pending, because the shared box may
// be serving another pane; Bind_Boxes picks it up later.
void TVLDR_Control::Set_Reference_Text(const std::string& text) {
  TReference_Box* box = Key_Box();
  if (!box) {
    if (Flags & PANE_FOCUSED)
      Reference_Text = text;
    else
      Pending_Reference_Text = text;
    return;
  }
  if (!(Flags & PANE_FOCUSED)) {
    Pending_Reference_Text = text;
    return;
  }
  // Must be compared before Reference_Text is overwritten below, or Send_Key_Changed would be told
  // that nothing changed.
  const bool changed = Reference_Text != text;
  box->Set_Box_Text(text);
  if (box->Is_Selection_Box()) {
    Key_Index = box->Index_Of(text);
    const int32_t count = box->Item_Count();
    box->Set_Box_Enabled(count > 1);
    box->Enable_Previous_Controls(Key_Index > 0);
    box->Enable_Next_Controls(Key_Index < count - 1);
  }
  Reference_Text = text;
  // An older pending text would otherwise replace this one at the next Bind_Boxes.
  Pending_Reference_Text.clear();
  Send_Key_Changed(changed);
}

// The table is searched after Set_Reference_Text, so the pane's own table has the last word on
// Key_Index over the box's position. The first of equal entries wins, and a text not in the table
// leaves the index as it stands.
void TVLDR_Control::Set_Pane_Key(const std::string& text) {
  Set_Reference_Text(text);
  for (size_t i = 0; i < Key_Table.size(); ++i)
    if (Key_Table[i] == text) {
      Key_Index = int32_t(i);
      break;
    }
  if (Key_Box()) Send_Set_Reference();
}

// Connects the shared boxes to this pane and moves what was kept as pending into the pane and the
// key box. The answer is true when a pending text or key was taken over. Unbind_Boxes is the
// counterpart.
bool TVLDR_Control::Bind_Boxes() {
  TReference_Box* key_box = Key_Box();
  TReference_Box* work_box = Work_Box();
  Bind_Sub_Reference_Box();
  if (!key_box && !work_box) return Apply_Pending_Key();
  // The dereference holds because a box can only have been found through a template, and the case
  // of no box has returned above.
  const TScript_Class& found = *template_of(*this);
  TVLDR_Control* served = this;
  if (work_box && Not_Subordinate()) {
    work_box->Set_Box_Help_Context(found.Work_Box_Help());
    work_box->On_Change = [served] { served->Work_Box_New_Reference(); };
    Fill_Work_Box();
  }
  if (!key_box) return Apply_Pending_Key();
  // The callbacks keep a bare pointer to this pane, so Unbind_Boxes has to clear them before the
  // pane goes or another pane takes the box.
  key_box->On_Change = [served] { served->Key_Box_Change(); };
  key_box->On_Focus = [served] { served->Send_Reference_Edit_Focus(0); };
  key_box->Set_Box_Help_Context(found.Key_Box_Help());
  if (key_box->Is_Selection_Box()) {
    key_box->Set_Source(Key_Table);
    key_box->Set_Item_Index(Key_Index);
  }
  key_box->Dialog_Caption = app_core::Reference_Work_Name(work_index_);
  Refresh_Key_Box();
  bool applied = false;
  // What the pane was given while another pane had the box is its own again.
  const std::string text = Pending_Reference_Text;
  if (!text.empty()) {
    Pending_Reference_Text.clear();
    Reference_Text = text;
    applied = true;
  }
  if (!key_box->Is_Selection_Box()) key_box->Set_Box_Text(Reference_Text);
  // -1 stands for no pending key. If Unbind_Boxes saved 1200, Stored_Key becomes 1200 here, the
  // pending key returns to -1, and the box is set to 1200 below.
  if (Pending_Key >= 0) {
    Stored_Key = Pending_Key;
    Pending_Key = -1;
    applied = true;
  }
  // A selection box stands at its key index; a box of one work's keys (a book's sections) takes
  // the pane's work first.
  key_box->Set_Box_Work(work_index_);
  if (!key_box->Is_Selection_Box()) key_box->Set_Box_Key(Stored_Key);
  return applied;
}

void TVLDR_Control::Unbind_Boxes() {
  if (TReference_Box* key_box = Key_Box()) {
    key_box->On_Change = nullptr;
    key_box->On_Focus = nullptr;
    // What the user sees in the box is saved as pending, so the next Bind_Boxes can show it again.
    // A selection box needs no saving, since Key_Index already holds its place.
    if (!key_box->Is_Selection_Box()) {
      Pending_Reference_Text = key_box->Box_Text();
      Pending_Key = key_box->Box_Key();
    }
  }
  if (TReference_Box* work_box = Work_Box()) work_box->On_Change = nullptr;
  Unbind_Sub_Reference_Box();
}

// Applies a key the user picked: ask whether the change is allowed, check and store the key, send
// the new reference, then tell of the key change or take the focus. A refusal or a verse the work
// lacks puts the old text back and sends no reference.
void TVLDR_Control::Key_Box_Change() {
  // The box's text and key are set further down; a change raised by that, while the flag is up,
  // ends here instead of starting over.
  if (Flags & (PANE_DESTROYING | PANE_APPLYING_KEY)) return;
  TReference_Box* box = Key_Box();
  if (!box) return;
  Tflag_scope applying(Flags, PANE_APPLYING_KEY);
  if (!Query_Change(false)) {
    box->Set_Box_Text(Reference_Text);
    return;
  }
  if (box->Is_Selection_Box()) Key_Index = box->Get_Item_Index();
  Refresh_Key_Box();
  if (box->Box_Has_Focus() || (Flags & PANE_FOCUSED)) {
    const std::string text = box->Box_Text();
    if (Template_Kind() == foundation::DK_Bible) {
      // A verse counts only if the pane's work has Bible data for it. The index is tested first,
      // because Get_Item needs a valid one.
      const uint32_t verse = app_core::Parse_Bible_Reference(text);
      const bool held = valid_work(work_index_) &&
                        app_core::Reference_Work_List().Get_Item(work_index_)->Has_Data(foundation::DK_Bible, verse);
      if (!held) {
        box->Set_Box_Text(Reference_Text);
        return;
      }
      Parsed_Bible_Reference = int32_t(verse);
      Stored_Key = int32_t(verse);
      box->Set_Box_Key(int32_t(verse));
    } else if (box->Box_Key() >= 0) {
      // A negative box key means there is none to take, so Stored_Key keeps its value while the
      // text is still taken over.
      Stored_Key = box->Box_Key();
    }
    Reference_Text = text;
  }
  {
    const TCaret_Movement_Mode mode = Caret_Movement_Mode;
    // The caret mode is immediate only while the reference is sent. The local guard puts the old
    // mode back even if the script throws.
    Caret_Movement_Mode = CMM_Immediate;
    struct Trestore {
      TVLDR_Control& pane;
      TCaret_Movement_Mode mode;
      ~Trestore() { pane.Caret_Movement_Mode = mode; }
    } restore{*this, mode};
    Send_Set_Reference();
  }
  // A pane that already has the focus only reports the new key; another one asks for the focus
  // instead.
  if (Flags & PANE_FOCUSED)
    Send_Key_Changed(true);
  else
    Send_Focus();
  Send_Reset_Current_Context();
}

// The box gives only a name, so the work is found by comparing names through the whole catalogue,
// and the first of equal names wins. An unknown name or the present work changes nothing.
void TVLDR_Control::Work_Box_New_Reference() {
  TReference_Box* box = Work_Box();
  if (!box) return;
  if (!Query_Change(false)) {
    box->Set_Box_Text(app_core::Reference_Work_Name(work_index_));
    return;
  }
  const std::string name = box->Box_Text();
  int32_t work = -1;
  for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
    if (app_core::Reference_Work_Name(i) == name) {
      work = i;
      break;
    }
  if (work < 0 || work == work_index_) return;
  // The work is set before the messages go out, so that their handlers find the pane already on
  // the new work.
  Set_Pane_Reference_Work(work);
  Send_Set_Reference_Work();
  Send_Focus();
}

void TVLDR_Control::Fill_Work_Box() {
  TReference_Box* box = Work_Box();
  if (!box) return;
  // The list is built from the category only while it is empty; after that it is reused, with the
  // pane's present work added at the end if it is missing.
  if (Works_List.empty()) Fill_Works_From_Category();
  if (valid_work(work_index_) && std::find(Works_List.begin(), Works_List.end(), work_index_) == Works_List.end())
    Works_List.push_back(work_index_);
  std::vector<std::string> names;
  for (int32_t work : Works_List)
    if (valid_work(work)) names.push_back(app_core::Reference_Work_Name(work));
  box->Set_Source(names);
  const int32_t index = box->Index_Of(app_core::Reference_Work_Name(work_index_));
  // A name not found in the box falls back to the first item.
  box->Set_Item_Index(index < 0 ? 0 : index);
  box->Set_Box_Enabled(names.size() > 1);
}

// Fills Works_List from the bookshelf of the pane's category. If that gives nothing, another
// category that files the pane's work is looked for, and Category_Index moves to it for good.
void TVLDR_Control::Fill_Works_From_Category() {
  const uint8_t kind = Template_Kind();
  const app_core::TCategory_List& categories = app_core::Category_List();
  auto valid_category = [&](int32_t category) { return category >= 0 && category < categories.Count(); };
  // Whether the category's bookshelf offers the pane's work for the pane's kind.
  auto holds_work = [&](int32_t category) {
    return valid_category(category) && valid_work(work_index_) &&
           categories.Get_Item(category)->Bookshelf->Index_Of_Work(work_index_, Data_Kind) >= 0;
  };
  auto fill = [&](int32_t category) {
    if (!valid_category(category)) return;
    app_core::TCategory_Entry_List* shelf = categories.Get_Item(category)->Bookshelf;
    const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
    shelf->For_Each_Entry([&](app_core::TCategory_Entry& entry) {
      // A folder entry is no work itself and is passed over.
      if (entry.Sub_Entries || !valid_work(entry.Work)) return;
      // An entry of kind 0 names no kind of its own and is judged by the template's kind.
      const uint8_t offered = entry.Kind != 0 ? entry.Kind : kind;
      if (!app_core::Kinds_Compatible(offered, kind)) return;
      // Present: still listed in the catalogue, shown, and holding the entry's kind.
      const app_core::TReference_Work_Info& info = *catalogue.Get_Item(entry.Work);
      if (!info.Is_Listed() || !info.Has_Kind(offered)) return;
      // A work filed twice (in a folder as well) is offered once.
      if (std::find(Works_List.begin(), Works_List.end(), entry.Work) == Works_List.end())
        Works_List.push_back(entry.Work);
    });
  };
  fill(Category_Index);
  if (!Works_List.empty()) return;
  // Nothing to offer there: the category that files the pane's work takes its place, the one of
  // the work's own keyword first, then the one of the template's kind, else the first that files it.
  int32_t category = app_core::Category_Of_Work(work_index_);
  if (!holds_work(category)) category = categories.Find_Kind(kind);
  if (!holds_work(category)) {
    category = -1;
    for (int32_t i = 0; i < categories.Count() && category < 0; ++i)
      if (holds_work(i)) category = i;
  }
  // The present category has just been tried and gave nothing, so filling from it again would be
  // pointless.
  if (category < 0 || category == Category_Index) return;
  Category_Index = category;
  fill(category);
}

}  // namespace app_script
