// TStrongs_Num_Combo_Box.
#include "app_shell/strongs_num_combo_box.h"

namespace app_shell {

TStrongs_Num_Combo_Box::TStrongs_Num_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
}

}  // namespace app_shell
