// TSong_Combo_Box.
#include "app_shell/song_combo_box.h"

namespace app_shell {

TSong_Combo_Box::TSong_Combo_Box(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
}

}  // namespace app_shell
