// TVLDR_RW_Selection_Box.
#include "app_shell/rw_selection_box.h"

namespace app_shell {

// The owner goes straight to the base, which does the construction.
TVLDR_RW_Selection_Box::TVLDR_RW_Selection_Box(QWidget* owner) : TVLDR_Selection_Box(owner) {
}

}  // namespace app_shell
