#pragma once
// The reference edit of timelines.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TTimeline_Reference_Edit : public TVLDR_Reference_Edit_Box {
 public:
  explicit TTimeline_Reference_Edit(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Timeline_Edit; }
};

}  // namespace app_shell
