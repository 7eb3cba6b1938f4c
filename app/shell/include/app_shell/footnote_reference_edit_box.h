/*
 * Specialises the general reference edit box by overriding its edit kind.
 */
#pragma once
// The reference edit of footnotes.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TFootnote_Reference_Edit_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TFootnote_Reference_Edit_Box(QWidget* owner);
  // Not yet in effect while the base constructor runs.
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Footnote_Edit; }
};

}  // namespace app_shell
