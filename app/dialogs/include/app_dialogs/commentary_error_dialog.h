#pragma once
// The commentary question, asked when a commentary has no entry for a reference: the opener (the
// commentary pane's go-to-reference routine) sets the caption to the commentary's name and the
// message text, and reads the answer: Yes (6) go there anyway, No (7), Cancel (2). Esc answers
// No. Ticking "Don't ask this question again" switches the preference "Commentary\Warning" off
// and stores it at once (clearing the tick switches it on again); while it is off the opener does
// not ask.
#include <cstdint>

#include "app_shell/dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app_dialogs {

class TCommentary_Error_Dialog : public app_shell::TDialog {
 public:
  TCommentary_Error_Dialog();

  QLabel* Message_Label = nullptr;
  QLabel* Question_Label = nullptr;
  QPushButton* Commentary_Error_Yes = nullptr;
  QPushButton* Commentary_Error_No = nullptr;
  QPushButton* Commentary_Error_Cancel = nullptr;
  QPushButton* Commentary_Error_Help = nullptr;
  QCheckBox* Do_Not_Ask_Box = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace app_dialogs
