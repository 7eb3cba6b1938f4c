// A pane's work, its stored and pending keys, and the steps from one work to the next.
#include <QWidget>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/program_message_delivery.h"
#include "app_script/dispatcher.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// The program message by which a pane tells its parent that it switched works.
constexpr int32_t START_QA_MESSAGE = 45;

bool valid_work(int32_t work) { return work >= 0 && work < app_core::Reference_Work_List().Count(); }

void use_work(int32_t work, bool take) {
  if (!valid_work(work)) return;
  app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
  if (take)
    info->Attach_Work();
  else
    info->Detach_Work();
}

// A listed work the pane can step to: in the catalogue, not hidden, and offering the pane's kind.
bool available(int32_t work, uint8_t kind) {
  if (!valid_work(work)) return false;
  const app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(work);
  return !info.Hidden() && info.Has_Kind(kind);
}

// The work holds the verse, or a nearest verse of its book (which then becomes the key).
bool holds_verse(int32_t work, uint32_t& key) {
  if (!valid_work(work)) return false;
  return app_core::Reference_Work_List().Get_Item(work)->Find_Nearest_Verse(key);
}

}  // namespace

void TVLDR_Control::Set_Pane_Reference_Work(int32_t work) {
  if (work == work_index_) return;
  Last_Dispatched_Key = -1;
  use_work(work_index_, false);
  work_index_ = work;
  use_work(work, true);
  // The key box that serves the pane chooses among the new work's keys.
  if (Flags & PANE_FOCUSED)
    if (TReference_Box* box = Key_Box()) box->Set_Box_Work(work);
  if (QWidget* parent = parentWidget())
    display::Perform_Program_Message(parent, START_QA_MESSAGE, 0, reinterpret_cast<intptr_t>(static_cast<QWidget*>(this)));
}

void TVLDR_Control::Store_Key_Value(int32_t key) {
  TReference_Box* box = Key_Box();
  if (box && (Flags & PANE_FOCUSED)) {
    // The pane that the box serves shows the key there at once.
    const std::string before = Reference_Text;
    box->Set_Box_Key(key);
    if (box->Is_Selection_Box()) {
      Key_Index = box->Get_Item_Index();
      const int32_t count = box->Item_Count();
      box->Set_Box_Enabled(count > 1);
      box->Enable_Previous_Controls(Key_Index > 0);
      box->Enable_Next_Controls(Key_Index < count - 1);
      Reference_Text = box->Box_Text();
    } else {
      Reference_Text = app_core::Reference_Text_For_Kind(work_index_, Template_Kind(), key);
      box->Set_Box_Text(Reference_Text);
    }
    Stored_Key = key;
    Send_Key_Changed(Reference_Text != before);
    return;
  }
  if (!(Flags & PANE_FOCUSED)) {
    if (key != Key_Value()) {
      Pending_Key = key;
      if (Subordinate()) Send_Key_Changed(true);
    } else if (key != Pending_Key) {
      Pending_Key = -1;
    }
  }
  Stored_Key = key;
}

bool TVLDR_Control::Apply_Pending_Key() {
  bool applied = false;
  if (!Pending_Reference_Text.empty()) {
    Reference_Text = Pending_Reference_Text;
    Pending_Reference_Text.clear();
    applied = true;
  }
  if (Pending_Key >= 0) {
    Stored_Key = Pending_Key;
    Pending_Key = -1;
    applied = true;
  }
  return applied;
}

int32_t TVLDR_Control::Next_Work(int32_t work) const {
  if (Works_List.empty()) return app_core::Next_Work_In_Category(Category_Index, work);
  const int32_t count = int32_t(Works_List.size());
  int32_t position = -1;
  for (int32_t i = 0; i < count; ++i)
    if (Works_List[size_t(i)] == work) {
      position = i;
      break;
    }
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t candidate = Works_List[size_t((position + step) % count)];
    if (candidate == work) break;
    if (available(candidate, Data_Kind)) return candidate;
  }
  return work;
}

int32_t TVLDR_Control::Previous_Work(int32_t work) const {
  if (Works_List.empty()) return app_core::Previous_Work_In_Category(Category_Index, work);
  const int32_t count = int32_t(Works_List.size());
  int32_t position = count;
  for (int32_t i = 0; i < count; ++i)
    if (Works_List[size_t(i)] == work) {
      position = i;
      break;
    }
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t candidate = Works_List[size_t(((position - step) % count + count) % count)];
    if (candidate == work) break;
    if (available(candidate, Data_Kind)) return candidate;
  }
  return work;
}

bool TVLDR_Control::Query_Change(bool flag) {
  Send_Change_Reference(flag);
  if (Change_Action != caNone && Dispatcher_Exists()) {
    TDispatch dispatch;
    Make_Dispatch_With_Flag(this, work_index_, Data_Kind, dispatch, uint8_t(flag), 1, {}, "", 0, 0);
    Dispatcher().Test_Dispatch(this, dispatch);
  }
  return Change_Action != caNone;
}

bool TVLDR_Control::Step_Work(bool forward) {
  if (!Query_Change(false)) return false;
  const int32_t old_work = work_index_;
  auto step = [&](int32_t from) { return forward ? Next_Work(from) : Previous_Work(from); };
  int32_t work = step(old_work);
  if (Data_Kind == foundation::DK_Bible && valid_work(work)) {
    // The parsed reference when the pane knows it, else its reference text parsed.
    const uint32_t verse =
        Parsed_Bible_Reference >= 0 ? uint32_t(Parsed_Bible_Reference) : app_core::Parse_Bible_Reference(Reference_Text);
    const int32_t first = work;
    uint32_t key = verse;
    // Round the works in this direction until one holds the verse or a nearest one of its book;
    // the walk that comes back to where it began keeps the pane where it was.
    while (!holds_verse(work, key)) {
      key = verse;
      work = step(work);
      if (work == first || work == old_work || !valid_work(work)) {
        work = old_work;
        break;
      }
    }
    if (work != old_work) {
      Parsed_Bible_Reference = int32_t(key);
      Reference_Text = app_core::Bible_Reference_Text(key);
    }
  }
  if (work == old_work) return false;
  Send_Set_Reference_Work();
  Set_Pane_Reference_Work(work);
  Send_Focus();
  return true;
}

}  // namespace app_script
