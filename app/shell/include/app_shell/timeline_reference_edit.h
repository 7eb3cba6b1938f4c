#pragma once
// The key box of timeline windows: a selection box whose entries are the timeline's keys. When
// the pane reports its current key i, the box selects entry i and shows its text, without
// raising On_New_Reference.
#include "app_shell/selection_box.h"

namespace app_shell {

class TTimeline_Reference_Edit : public TVLDR_Selection_Box {
 public:
  explicit TTimeline_Reference_Edit(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Timeline_Edit; }
  void Set_Box_Key(int32_t key) override;
};

}  // namespace app_shell
