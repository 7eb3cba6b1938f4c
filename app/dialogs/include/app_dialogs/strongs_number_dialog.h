#pragma once
// The "Strong's Number" dialog: the user types a number and picks its testament; the lexicon panes
// read back the engine key of "OT:" or "NT:" and the number. OK is enabled exactly while the
// engine knows that number; every change of the number and every click of the testament checks
// again, so the dialog never shows a message. The work panel (RW_Panel) is filled by the opener.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <string>

#include "app_shell/dialog.h"

namespace display {
class TInt_Edit;
}

namespace app_dialogs {

class TStrongs_Number_Dialog : public app_shell::TDialog {
 public:
  static constexpr int32_t HELP_CONTEXT = 5900;

  explicit TStrongs_Number_Dialog(QWidget* owner = nullptr);

  QWidget* RW_Panel_Widget;
  QLabel* Label2;
  QComboBox* RefWorks;
  QLabel* Label1;
  display::TInt_Edit* Strongs_Number;
  QGroupBox* Testament;
  QRadioButton* Old_Testament_Button;
  QRadioButton* New_Testament_Button;
  QPushButton* Strongs_Number_OK;
  QPushButton* Strongs_Number_Cancel;
  QPushButton* Strongs_Number_Help;

  // "NT:" or "OT:" by the testament chosen, followed by the number field's text.
  std::string Number_Text() const;
  // Enables OK exactly when the engine reads Number_Text as a valid number.
  void Validate();
};

// The engine key of the number in the dialog; -1 when the engine has no valid number for it.
int32_t Strongs_Lookup(const TStrongs_Number_Dialog& dialog);

}  // namespace app_dialogs
