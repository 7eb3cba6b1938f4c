#pragma once
// The "Word count" form of a study note: under "Statistics:" the words, the characters without
// and with spaces and the paragraphs, each figure right-aligned beside its name; OK closes it,
// Help shows help context 27400. The opener counts and fills the figures; nothing is read back.
#include <cstdint>

#include "app_shell/dialog.h"

class QLabel;
class QPushButton;

namespace app_dialogs {

class TWord_Count_Form : public app_shell::TDialog {
 public:
  explicit TWord_Count_Form(QWidget* parent = nullptr);
  void Set_Figures(int32_t words, int32_t characters, int32_t characters_with_spaces, int32_t paragraphs);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Words = nullptr;
  QLabel* Chars = nullptr;
  QLabel* Chars_With_Spaces = nullptr;
  QLabel* Paragraphs = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Help_Button = nullptr;
};

}  // namespace app_dialogs
