#pragma once
// The selection box of reference works.
#include "app_shell/selection_box.h"

namespace app_shell {

class TVLDR_RW_Selection_Box : public TVLDR_Selection_Box {
 public:
  explicit TVLDR_RW_Selection_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Work_Selection_Box; }
};

}  // namespace app_shell
