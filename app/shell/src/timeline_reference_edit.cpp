// TTimeline_Reference_Edit.
#include "app_shell/timeline_reference_edit.h"

namespace app_shell {

TTimeline_Reference_Edit::TTimeline_Reference_Edit(QWidget* owner) : TVLDR_Reference_Edit_Box(owner) {
}

}  // namespace app_shell
