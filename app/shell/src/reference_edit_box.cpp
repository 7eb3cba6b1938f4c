// TVLDR_Reference_Edit_Box.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

TVLDR_Reference_Edit_Box::TVLDR_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit(owner) {
  edit_ = new QLineEdit(this);
  Add_Part(edit_, 1);
}

}  // namespace app_shell
