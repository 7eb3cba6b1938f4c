#pragma once
// The program's message box form: the caption "Message" (message 203, or the one asked for), a
// word-wrapping text, an OK button (message 145 "&OK"; Yes with a Yes/No box) and a Help button
// (message 138 "&Help"), a No button for a Yes/No box and an optional check box, sized to the
// text (the label holds every line its wrapped text takes, a short text on one line), centred over
// the main window. Every control carries a help context counted from the box's context H: the form H, OK
// (Yes) H + 1, Help H + 2, No H + 3, the check box H + 4 (none when H is 0).
//
// The form sees keys before its controls, whatever the shift state: H clicks Help; N clicks No
// when there is one; O clicks OK when it is an OK button or its caption is message 145; Y clicks
// it when it is a Yes button or its caption is "Yes". Other keys go on to the control.
//
// Closing a box with the window's close button or Esc answers No for a Yes/No box (the callers
// take Yes as consent), OK for an OK box.
//
// Design sizes (pixels): label top 12; buttons 75 × 25 at top 8, OK at left 8 and Help at 91
// (No takes Help's place and Help moves right by the distance between them); the form's client
// is 350 wide before it is sized.
#include <cstdint>
#include <string>

#include "app_core/message_boxes.h"
#include "app_shell/dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app_dialogs {

// What the OK button stands for.
enum class TButton_Kind { OK, Yes };

class TMessage_Box : public app_shell::TDialog {
 public:
  // The form of one Show_Message_Box call, built and sized, not shown.
  TMessage_Box(const std::string& caption, const std::string& text, int32_t help_context,
               const std::string& check_text, bool yes_no, int32_t kind, bool ticked);

  // The dialog result of a finished form: the button's result, or for a closed box No (Yes/No
  // box) or the kind (OK box).
  int32_t Answer() const;
  bool Ticked() const;

  // The form's key handling (see above); true when the key clicked a button.
  bool Form_Key_Down(int key);

  QLabel* Text = nullptr;
  QWidget* Button_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Message_Help = nullptr;
  QPushButton* No_Button = nullptr;  // a Yes/No box only
  QCheckBox* Check_Box = nullptr;    // with a check-box text only
  TButton_Kind OK_Kind = TButton_Kind::OK;
  int32_t Kind;
  // The height of one line of the text as the form measured it.
  int32_t Line_Height = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int32_t answer_ = 0;
};

// The box registered as the program's message box (message_boxes.h): shows the form modally,
// or, without a screen (the offscreen platform), answers at once with the platform's headless
// answer for such a box and leaves the tick as it was.
class TProgram_Message_Box final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string& check_text, bool yes_no, int32_t kind, bool& ticked,
                           int32_t icon) override;
};

}  // namespace app_dialogs
