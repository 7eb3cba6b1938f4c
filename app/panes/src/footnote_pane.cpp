#include "app_panes/footnote_pane.h"

#include <memory>

#include <QApplication>

#include "app_core/kind_reference_texts.h"
#include "app_display/editor_copies.h"
#include "app_display/footnote_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_script/reference_boxes.h"

namespace app_panes {

namespace {

constexpr int32_t SCRIPT_TOGGLE_FOOTNOTE = 110;

std::unique_ptr<TFootnote_Pane_Executor> executor;

display::TFootnote_Iterator* footnote_source(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  return editor ? dynamic_cast<display::TFootnote_Iterator*>(editor->Virtual_Editor().Get_Data_Source()) : nullptr;
}

bool window_has_focus(const QWidget& control) {
  const QWidget* focused = QApplication::focusWidget();
  return focused && focused->window() == control.window();
}

}  // namespace

int32_t Footnote_Owner_Key(const app_script::TVLDR_Control& pane) {
  const app_script::TVLDR_Control* owner = pane.Popup_Owner;
  if (!owner) return -1;
  std::string text = owner->Reference_Text;
  if (app_script::TReference_Box* box = owner->Key_Box(); box && window_has_focus(*owner)) text = box->Box_Text();
  return app_core::Parse_Reference_For_Kind(text, pane.Work_Index(), owner->Data_Kind);
}

void Follow_Footnote_Owner(app_script::TVLDR_Control& pane) {
  display::TFootnote_Iterator* source = footnote_source(pane);
  if (!source) return;
  int32_t key = Footnote_Owner_Key(pane);
  if (key < 0) key = pane.Pane_Key();
  if (key < 0) return;
  source->Load_Footnotes(uint32_t(key));
  display::TAbstract_Virtual_Editor& editor = pane.Editor()->Virtual_Editor();
  editor.Reload_All();
  pane.Editor()->update();
}

void TFootnote_Pane_Executor::Execute(int32_t number, app_script::TScript_Control* control,
                                      app_script::TScript_Cell& data) {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(control);
  switch (number) {
    case 3: case 7: case 14: case 74: return;
    case 20:
      if (pane) pane->Send_Command(SCRIPT_TOGGLE_FOOTNOTE);
      return;
    case 22: case 23:
      if (pane) Follow_Footnote_Owner(*pane);
      return;
    case 109:
      // The kind is that of the footnotes' owner, which the pane's own source keeps.
      if (display::TFootnote_Iterator* source = pane ? footnote_source(*pane) : nullptr; source && pane->Pane_Key() >= 0)
        display::Copy_Footnotes(pane->Work_Index(), source->Get_Data_Kind(), uint32_t(pane->Pane_Key()));
      return;
    default:
      (void)data;
      if (number >= 500 && number <= 32767)
        app_script::Report_Invalid_Script("Footnote Pane", number);
      else
        app_script::Report_Unimplemented_Script("Footnote Pane", number);
  }
}

void Start_Footnote_Pane() {
  executor = std::make_unique<TFootnote_Pane_Executor>();
  app_script::Set_Script_Executor(FOOTNOTE_CATEGORY, executor.get());
}

void Finish_Footnote_Pane() {
  app_script::Set_Script_Executor(FOOTNOTE_CATEGORY, nullptr);
  executor.reset();
}

}  // namespace app_panes
