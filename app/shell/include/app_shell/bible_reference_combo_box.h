#pragma once
// The reference edit of Bible verses.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TBible_Reference_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TBible_Reference_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Bible_Reference_Combo; }
};

}  // namespace app_shell
