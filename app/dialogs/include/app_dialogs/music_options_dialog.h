#pragma once
// "Music playback options": the check boxes "Repeat mode" and "Shuffle", both clear when the
// dialog is made. The music pane makes it once, shows it when asked and reads the two boxes; OK
// keeps what was ticked, Cancel (or Escape) puts back the states the boxes had when it was shown.
// Help shows help context 28500.
#include "app_shell/dialog.h"

class QCheckBox;
class QPushButton;

namespace app_dialogs {

class TMusic_Options_Dialog : public app_shell::TDialog {
 public:
  explicit TMusic_Options_Dialog(QWidget* parent = nullptr);

  QCheckBox* Repeat_Mode = nullptr;
  QCheckBox* Shuffle = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown_repeat_ = false;
  bool shown_shuffle_ = false;
};

}  // namespace app_dialogs
