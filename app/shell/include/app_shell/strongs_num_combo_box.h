#pragma once
// The reference edit of Strong's numbers.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TStrongs_Num_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TStrongs_Num_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Strongs_Combo; }
};

}  // namespace app_shell
