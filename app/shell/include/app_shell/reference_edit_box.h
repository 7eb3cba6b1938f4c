#pragma once
// The reference edit with its one-line edit.
#include <QLineEdit>

#include "app_shell/reference_edit.h"

namespace app_shell {

class TVLDR_Reference_Edit_Box : public TVLDR_Reference_Edit {
 public:
  explicit TVLDR_Reference_Edit_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Edit_Box; }
  QLineEdit* Edit() const { return edit_; }

 private:
  QLineEdit* edit_;
};

}  // namespace app_shell
