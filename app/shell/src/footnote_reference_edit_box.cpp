// TFootnote_Reference_Edit_Box.
#include "app_shell/footnote_reference_edit_box.h"

namespace app_shell {

// Passes the owner to the base class and adds nothing itself.
TFootnote_Reference_Edit_Box::TFootnote_Reference_Edit_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
}

}  // namespace app_shell
