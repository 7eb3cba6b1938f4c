#pragma once
// A reference edit box whose entries come from a list, chosen in a selection dialog: its dialog
// button (glyph "M_BUTTON") is hidden unless asked for and takes the box's hint.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TVLDR_Selection_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TVLDR_Selection_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Selection_Box; }
  void Set_Hint_Text(const std::string& hint) override;
  void Set_Dialog_Button_Visible(bool visible) override;
  bool Dialog_Button_Visible() const override { return dialog_button_visible_; }
  void Set_Help_Context(int32_t value) override;
  QWidget* Dialog_Button() const { return dialog_button_; }

 private:
  QWidget* dialog_button_;
  bool dialog_button_visible_ = false;
};

}  // namespace app_shell
