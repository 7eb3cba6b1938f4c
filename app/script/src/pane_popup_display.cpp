// A pane shows a key in its popup panel: the panel's content follows the key, and a key of
// another work or kind (or a footnote) gets content of its own on top of the panel's stack.
#include <QWidget>

#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/footnote_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "foundation/data_kinds.h"

namespace app_script {

namespace {

// The footnote source of a pane's editor; nullptr when it shows something else.
display::TFootnote_Iterator* footnote_source(const TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor) return nullptr;
  return dynamic_cast<display::TFootnote_Iterator*>(editor->Virtual_Editor().Get_Data_Source());
}

// The paragraph of the footnote whose tag value is the position; -1 when the loaded footnotes
// hold none.
int32_t footnote_paragraph(const display::TFootnote_Iterator& source, int32_t position) {
  const app_core::TRSK_List* footnotes = source.Footnotes();
  if (!footnotes || position < 0) return -1;
  app_core::TRSK_Record record{};
  for (int32_t i = 0; i < footnotes->Count(); ++i) {
    footnotes->Get_Record(i, record);
    if (record.Key == uint32_t(position)) return i;
  }
  return -1;
}

}  // namespace

TVLDR_Control* TVLDR_Control::Popup_Content() const {
  TVLDR_Control* panel = popup_panel_;
  for (TVLDR_Control* up = Parent_Pane(); !panel && up; up = up->Parent_Pane()) panel = up->popup_panel_;
  return panel ? dynamic_cast<TVLDR_Control*>(panel->Content()) : nullptr;
}

void TVLDR_Control::Switch_Popup_Key(TVLDR_Control& content, int32_t key) {
  if (key < 0 || content.Pane_Key() == key) return;
  content.Store_Key_Value(key);
  if (display::TFootnote_Iterator* source = footnote_source(content)) {
    source->Load_Footnotes(uint32_t(key));
    content.Editor()->Virtual_Editor().Reload_All();
  }
}

TVLDR_Control* TVLDR_Control::Show_In_Popup_Panel(int32_t target, uint8_t kind, bool footnote, int32_t position) {
  if (Subordinate() && kind != foundation::DK_Footnote) {
    TVLDR_Control* parent = Parent_Pane();
    return parent ? parent->Show_In_Popup_Panel(target, kind, footnote, position) : nullptr;
  }
  if (Flags & PANE_DESTROYING) return nullptr;
  update();
  if (footnote) Show_Popup_Panel(true);
  TVLDR_Control* content = Popup_Content();
  if (position < 0) {
    if (content) Switch_Popup_Key(*content, target);
    return content;
  }
  if (kind == foundation::DK_Footnote) {
    // A footnote of the popup's own text: new content over the same work.
    if (content) content = Build_Popup_Content(content->Work_Index(), kind, target);
  } else if (content && (target != Popup_Target_Key || Work_Index() != Popup_Target_Work)) {
    content = Build_Popup_Content(Work_Index(), kind, target);
  }
  if (!content) return nullptr;
  Popup_Target_Key = target;
  Popup_Target_Work = Work_Index();
  Switch_Popup_Key(*content, target);
  if (display::TFootnote_Iterator* source = footnote_source(*content)) {
    const int32_t paragraph = footnote_paragraph(*source, position);
    if (paragraph >= 0) {
      display::TAbstract_Virtual_Editor& ve = content->Editor()->Virtual_Editor();
      ve.Set_Key(uint32_t(paragraph));
      ve.Select_Paragraph(2, ve.Get_Caret_Paragraph());
    }
  }
  return content;
}

}  // namespace app_script
