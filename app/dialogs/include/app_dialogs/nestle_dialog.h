#pragma once
// The notice an interlinear shows at a verse the Nestle text omits: caption "INFORMATION", the
// message with the verse's reference in place of its first "$", OK, Help (no action of its own)
// and "Don't show this message again".
#include <functional>
#include <string>

#include "app_shell/dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app_dialogs {

class TNestle_Dialog : public app_shell::TDialog {
 public:
  // The message with its first "$" replaced by the reference text.
  explicit TNestle_Dialog(const std::string& reference, QWidget* parent = nullptr);

  QLabel* Nestle_Message = nullptr;
  QCheckBox* Dont_Show_Again = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Help_Button = nullptr;
};

// Shows the notice for the verse modally; answers whether "Don't show this message again" was
// checked. A test may answer instead (nullptr: the dialog).
bool Show_Nestle_Notice(const std::string& reference);
void Set_Nestle_Notice_Answer(std::function<bool(const std::string& reference)> answer);

}  // namespace app_dialogs
