#pragma once
// The print options dialog of File > Print: what to print from the current pane, one of seven
// codes (0 the selection, 1 the page, 2 the article, 3 the reference work, 4 the answers only,
// 5 the questions only, 6 questions and answers), each offered when the pane has its command
// enabled. It shows the guided-help work's short page on the chosen option, offers the printer
// set-up, and its check box makes the chosen option the stored default print operation (the
// preference "Default Printing", persisted at once); Cancel puts back the default it found.
#include <QTextBrowser>
#include <array>
#include <cstdint>
#include <functional>

#include "app_shell/dialog.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace app_dialogs {

// The pane commands that offer each code: 88, 247, 87, 249, 257, 258, 256.
inline constexpr std::array<int32_t, 7> PRINT_OPTION_COMMANDS = {88, 247, 87, 249, 257, 258, 256};

class TPrintOptionsDlg : public app_shell::TDialog {
 public:
  // enabled: per code, whether the pane offers it.
  TPrintOptionsDlg(const std::array<bool, 7>& enabled, QWidget* parent = nullptr);

  // Shows the dialog modally: the chosen code after Print, -1 after Cancel.
  int32_t Run();
  // The code of the checked option; the stored default when none is checked.
  int32_t Chosen() const;

  QGroupBox* GroupBox1 = nullptr;
  std::array<QRadioButton*, 7> Options = {};
  QTextBrowser* Help_Hint = nullptr;
  QCheckBox* DefaultCheckBox = nullptr;
  QPushButton* Print_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;
  QPushButton* Setup_Button = nullptr;

 private:
  void show_option();
  void set_default(int32_t code);

  // The stored default when the dialog was shown.
  int32_t shown_default_ = 0;
};

// The guided-help page of each code ("POD_Selection.htm" and so on).
const char* Print_Option_Page(int32_t code);

// A test's look at the dialog once it is shown (before the user acts); nullptr: none.
void Set_Print_Options_Watcher(std::function<void(TPrintOptionsDlg&)> watcher);

}  // namespace app_dialogs
