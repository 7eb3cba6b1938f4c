// TBible_Reference_Combo_Box.
#include "app_shell/bible_reference_combo_box.h"

namespace app_shell {

TBible_Reference_Combo_Box::TBible_Reference_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
}

}  // namespace app_shell
