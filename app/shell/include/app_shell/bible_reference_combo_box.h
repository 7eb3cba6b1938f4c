#pragma once
// The local toolbars' box of Bible verses (Bible and interlinear windows): an edit with a glyph
// button ("R_BUTTON") and a caption button (part 3, type 5), both opening the "Verse Reference"
// dialog. Enter takes a typed whole verse; any other text never reaches the window: the box shows
// the last accepted reference again and opens the dialog on it. Enter without a change does
// nothing.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TBible_Reference_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TBible_Reference_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Bible_Reference_Combo; }

  // The first verse of the text.
  int32_t Get_Key() const override;
  // Shows the text, raises On_New_Reference and tells the bound pane.
  void Set_Text(const std::string& text) override;
  // Opens the "Verse Reference" dialog on the edit's text (single verses only); after OK the
  // dialog's reference becomes the text. When the current pane's template has a work box the
  // dialog lists the works of the pane's category with the pane's work selected; another work
  // chosen there goes to the work box (and so moves the pane) after OK and after Cancel alike.
  void Choose_Reference();

 protected:
  bool Edit_Key_Press(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* glyph_button_;
  QWidget* caption_button_;
};

}  // namespace app_shell
