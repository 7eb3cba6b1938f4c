#pragma once
// A reference edit box whose entries come from a list, chosen in a selection dialog: its dialog
// button (glyph "M_BUTTON") is hidden unless asked for and takes the box's hint. As a template's
// work or key box it holds the entries the bound pane gives it, one of them selected; the
// selected entry's index stands for the key.
#include <vector>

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

  // Setting the text selects the first entry of that text, if any.
  void Set_Box_Text(const std::string& text) override;
  int32_t Box_Key() const override { return index_; }
  void Set_Box_Key(int32_t key) override { Set_Item_Index(key); }
  bool Is_Selection_Box() const override { return true; }
  int32_t Get_Item_Index() const override { return index_; }
  void Set_Item_Index(int32_t index) override;
  std::string Get_Item_Text(int32_t index) const override;
  int32_t Item_Count() const override { return int32_t(entries_.size()); }
  int32_t Index_Of(const std::string& text) const override;
  // The entries become the texts given; none is selected.
  void Set_Source(const std::vector<std::string>& texts) override;

 protected:
  // A typed text selects the entry it names, letter case aside; a text naming none selects none.
  void Take_Typed_Text() override;

 private:
  QWidget* dialog_button_;
  bool dialog_button_visible_ = false;
  std::vector<std::string> entries_;
  int32_t index_ = -1;
};

}  // namespace app_shell
