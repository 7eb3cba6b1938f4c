/*
 * A text box for references that calls On_Change when Enter is pressed and On_Focus when it gains
 * the focus.
 */
#include "app_shell/vldr_reference_edit.h"

namespace app_shell {

TVLDR_Reference_Edit::TVLDR_Reference_Edit(QWidget* parent) : display::TXEdit(parent) {
  // Enter ends a reference the user typed.
  connect(this, &QLineEdit::returnPressed, this, [this] {
    // Reset before the callback, so On_Change already finds -1 as the key.
    key_ = -1;
    if (On_Change) On_Change();
  });
}

std::string TVLDR_Reference_Edit::Box_Text() const { return Get_Text(); }

void TVLDR_Reference_Edit::Set_Box_Text(const std::string& value) { Set_Text(value); }

void TVLDR_Reference_Edit::focusInEvent(QFocusEvent* event) {
  display::TXEdit::focusInEvent(event);
  if (On_Focus) On_Focus();
}

}  // namespace app_shell
