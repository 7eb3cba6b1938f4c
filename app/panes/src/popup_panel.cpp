#include "app_panes/popup_panel.h"

#include "app_script/control_retirement.h"

namespace app_panes {

TPopup_Panel::TPopup_Panel(app_script::TVLDR_Control* owner) : TVLDR_Control(owner) {}

void TPopup_Panel::Add_Content(app_script::TVLDR_Control* content, uint8_t kind) {
  if (!content) return;
  content->Data_Kind = kind;
  if (!stack_.empty()) stack_.back()->hide();
  stack_.push_back(content);
  Insert_Content(content);
  Set_Caption_Text(content->Caption_Title());
}

void TPopup_Panel::Clear_Stack() {
  while (stack_.size() > 1) {
    app_script::Retire_Control(stack_.back());
    stack_.pop_back();
  }
  if (stack_.empty()) return;
  stack_.front()->show();
  Set_Active_Child(stack_.front());
  Set_Caption_Text(stack_.front()->Caption_Title());
}

app_script::TVLDR_Control* TPopup_Panel::Stack_Item(int32_t index) const {
  return index >= 0 && index < Stack_Count() ? stack_[size_t(index)] : nullptr;
}

}  // namespace app_panes
