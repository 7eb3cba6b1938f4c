#pragma once
// The reference edit of songs.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TSong_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TSong_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Song_Combo; }
};

}  // namespace app_shell
