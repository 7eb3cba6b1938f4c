#pragma once
// The reference edit of Bible ranges at a level (0 book, 1 chapter, 3 verse).
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TBible_Range_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TBible_Range_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Bible_Range_Combo; }
};

}  // namespace app_shell
