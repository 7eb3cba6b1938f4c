#pragma once
// The key box of lexicon windows: a Strong's number typed as "OT:" or "NT:" and the number.
//
// Enter upper-cases the text and asks the engine whether it is one Strong's number: when it is,
// On_New_Reference is raised, the text is kept and the focus goes back to the pane; otherwise the
// message box "Invalid Strongs number! ..." is shown and the text stays. Enter is consumed either
// way. The testament button (right) switches the first character between O and N (any text not
// beginning with O gets an O) and sets the text, raising On_New_Reference; it is hidden while the
// "Reduced buttons" preference is set. The dialog button (right of it, glyph "R_BUTTON2") runs the
// program's command 76, which asks for a number in the Strong's number dialog.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TVLDR_Caption_Button;
class TVLDR_Speed_Button;

class TStrongs_Num_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  // The message of a text that is not a Strong's number.
  static constexpr const char* INVALID_NUMBER_TEXT =
      "Invalid Strongs number! Use OT:# for Old Testament and NT:# for New Testament!";

  explicit TStrongs_Num_Combo_Box(QWidget* owner);
  ~TStrongs_Num_Combo_Box() override;
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Strongs_Combo; }

  TVLDR_Caption_Button* Testament_Button() const { return testament_button_; }
  TVLDR_Speed_Button* Dialog_Button() const { return dialog_button_; }
  // The testament button's click.
  void Toggle_Testament();

  // Every live box's testament button shown, or hidden (the "Reduced buttons" preference).
  static void Show_Testament_Buttons(bool visible);

 protected:
  bool Edit_Key_Press(QKeyEvent* event) override;

 private:
  TVLDR_Caption_Button* testament_button_;
  TVLDR_Speed_Button* dialog_button_;
};

// The text with the testament letter switched: upper case, then its first character N when it
// is O and O otherwise; an empty text stays empty.
std::string Toggled_Testament_Text(const std::string& text);

}  // namespace app_shell
