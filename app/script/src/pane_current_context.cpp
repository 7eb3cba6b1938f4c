// Script_Current_Context: a pane's Bible references at the caret sent to the Bible pane it is
// linked with, one at once, several through a menu.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "app_core/bible_references.h"
#include "app_core/current_pane.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/bible_reference_list.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

// The static is built on first use, so a lookup can be installed even while other files' statics
// are being set up. Until Set_Caret_References fills it, callers fall back to work_references.
TCaret_References& caret_references() {
  static TCaret_References lookup;
  return lookup;
}

TMenu_Chooser& menu_chooser() {
  static TMenu_Chooser chooser;
  return chooser;
}

// The verses of the Bible references at the caret, by the work of the pane's editor.
std::vector<uint32_t> work_references(TVLDR_Control& pane) {
  std::vector<uint32_t> verses;
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor) return verses;
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  display::TGeneric_Iterator* source = ve.Get_Data_Source();
  // A missing data source becomes -1, which the range check below turns into an empty result.
  const int32_t work = source ? source->Get_Reference_Work() : -1;
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return verses;
  int32_t distance = 0;
  display::TTag tag{};
  ve.Tag_Before_Caret(distance, tag);
  display::TBible_Reference_List list(
      app_core::Reference_Work_List().Get_Item(work)->Reference_List(source->Get_Data_Kind(), ve.Get_Caret_Key(), tag));
  if (!list.List()) return verses;
  // Negative entries are dropped before the cast, which would turn -1 into 4294967295. Order and
  // duplicates are kept, so the same verse listed twice still counts as two references.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (const int32_t verse = list.Get_Item(i); verse >= 0) verses.push_back(uint32_t(verse));
  return verses;
}

// Depth first: the pane itself, then each child's whole subtree before the next child.
// Template_Kind decides, so a pane matches by its template's kind and by its own Data_Kind only
// when the template names none.
TVLDR_Control* first_of_kind(TVLDR_Control* pane, uint8_t kind) {
  if (!pane) return nullptr;
  if (pane->Template_Kind() == kind) return pane;
  for (int32_t i = 0; i < pane->Child_Pane_Count(); ++i)
    if (TVLDR_Control* found = first_of_kind(pane->Child_Pane(i), kind)) return found;
  return nullptr;
}

}  // namespace

void Set_Caret_References(TCaret_References lookup) { caret_references() = std::move(lookup); }

void Set_Menu_Chooser(TMenu_Chooser chooser) { menu_chooser() = std::move(chooser); }

// Only the nearest link on the way up is searched. If it holds no Bible pane the result is null,
// even when a pane further up has another link.
TVLDR_Control* TVLDR_Control::Find_Bible_Pane() const {
  for (const TVLDR_Control* pane = this; pane; pane = pane->Parent_Pane())
    if (pane->Linked_Pane) return first_of_kind(pane->Linked_Pane, foundation::DK_Bible);
  return nullptr;
}

// The negative work lets the dispatch through even to a pane that keeps to its own work, and with
// paragraph -1 and an empty reference Follow_Dispatch neither places the caret by offset nor marks
// a tag.
void TVLDR_Control::Send_Bible_Reference(uint32_t verse) {
  TVLDR_Control* linked = nullptr;
  for (TVLDR_Control* pane = this; pane && !linked; pane = pane->Parent_Pane()) linked = pane->Linked_Pane;
  if (!linked) return;
  // A move of the third mode: from a reference the user picked, not from a key change.
  linked->Send_Dispatcher(this, -2, -1, {}, "", 0, verse, 3, foundation::DK_Bible);
  // The dispatch went to the linked pane, but the focus belongs to the Bible pane, which may be
  // nested inside it.
  if (TVLDR_Control* bible = Find_Bible_Pane(); bible && bible->Content()) app_core::Set_Focus_Destination(bible->Content());
}

// Uses the same lookup as Current_Context but does not check for a linked Bible pane, so true does
// not promise that a verse can be sent.
bool TVLDR_Control::Has_Caret_References() {
  return !(caret_references() ? caret_references()(*this) : work_references(*this)).empty();
}

void TVLDR_Control::Current_Context() {
  if (Popup_Owner) {
    // The popup's key in the owner's key box, with the steps to the next and previous key.
    const int32_t key = Pane_Key();
    if (TReference_Box* box = Popup_Owner->Key_Box()) {
      box->Set_Box_Key(key);
      box->Set_Box_Text(app_core::Reference_Text_For_Kind(Work_Index(), Data_Kind, key));
    }
    Store_Key_Value(key);
    // A negative key must stay out: cast to unsigned, -1 would equal the value that means no key.
    // When this test fails, both commands keep their previous state.
    if (Work_Index() >= 0 && Work_Index() < app_core::Reference_Work_List().Count() && key >= 0) {
      const app_core::TReference_Work_Info& info = *app_core::Reference_Work_List().Get_Item(Work_Index());
      Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, 27), info.Next_Key(Data_Kind, uint32_t(key)) != 0xFFFFFFFFu);
      Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, 28), info.Prior_Key(Data_Kind, uint32_t(key)) != 0xFFFFFFFFu);
    }
    return;
  }
  TVLDR_Control* parent = Parent_Pane();
  display::TVLDR_Virtual_Editor* editor = Editor();
  // The cast gives null for a null source too, so an editor without data counts as having no text
  // section.
  const bool text_section = editor && dynamic_cast<display::TText_Section_Iterator*>(
                                          editor->Virtual_Editor().Get_Data_Source()) != nullptr;
  if (!Find_Bible_Pane() || !text_section) {
    if (parent) parent->Send_Current_Context(0);
    return;
  }
  const std::vector<uint32_t> verses = caret_references() ? caret_references()(*this) : work_references(*this);
  if (verses.empty()) {
    if (parent) parent->Send_Current_Context(0);
    return;
  }
  if (verses.size() == 1) {
    Send_Bible_Reference(verses.front());
    return;
  }
  // Actions are added in the order of verses, one for each, so an action's index is also its
  // verse's index.
  QMenu menu;
  for (uint32_t verse : verses) {
    const std::string caption = app_core::Bible_Reference_Text(verse);
    QAction* action = menu.addAction(platform::ui::toolkit_text(caption));
    const std::string hint = app_core::Load_Hint("Current_Context", "Set Bible pane to |", caption, true);
    action->setStatusTip(platform::ui::toolkit_text(hint));
    action->setToolTip(platform::ui::toolkit_text(hint));
  }
  int32_t chosen = -1;
  if (menu_chooser()) {
    chosen = menu_chooser()(menu);
  } else if (QAction* taken = menu.exec(QCursor::pos())) {
    chosen = int32_t(menu.actions().indexOf(taken));
  }
  // The check covers a dismissed menu and an out-of-range answer from the chooser: with three
  // verses, 0 to 2 send one, while -1 or 3 sends nothing.
  if (chosen >= 0 && chosen < int32_t(verses.size())) Send_Bible_Reference(verses[size_t(chosen)]);
}

}  // namespace app_script
