#pragma once
// The reference edit of a book's sections: beside the edit a caption button (part 3, type 5) and
// a choose button (glyph "R_BUTTON").
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TOutline_Reference_Edit_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TOutline_Reference_Edit_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Outline_Edit; }
};

}  // namespace app_shell
