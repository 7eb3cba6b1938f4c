#pragma once
// The pane's find and replace dialogs: modeless Qt dialogs with the options of the program's
// search (direction, whole word, match case; the replace dialog adds the replacement text,
// Replace and Replace All). Each click of Find Next, Replace or Replace All calls the handler the
// pane bound to the dialog; the pane reads the dialog's texts and options then.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app_script {

// The option bits, with the values the program's search reads.
enum : uint32_t {
  frDown = 0x1,
  frFindNext = 0x8,
  frReplace = 0x10,
  frWholeWord = 0x20,
  frReplaceAll = 0x400,
  frMatchCase = 0x800,
};

class TFind_Dialog : public QDialog {
 public:
  // With_Replace: the replace dialog.
  TFind_Dialog(QWidget* owner, bool with_replace);

  bool Is_Replace_Dialog() const { return with_replace_; }
  std::string Find_Text() const;
  void Set_Find_Text(const std::string& text);
  std::string Replace_Text() const;
  void Set_Replace_Text(const std::string& text);
  // frDown, frWholeWord and frMatchCase as the controls show them, with frFindNext, frReplace
  // or frReplaceAll of the button last pressed.
  uint32_t Options() const;
  void Set_Options(uint32_t options);

  // The controls, named for tests that press them.
  QPushButton& Find_Button() const { return *find_; }
  QPushButton* Replace_Button() const { return replace_; }
  QPushButton* Replace_All_Button() const { return replace_all_; }

  // Bound by the pane: Find Next (and, in the replace dialog, Replace and Replace All).
  std::function<void()> On_Find;
  std::function<void()> On_Replace;

 private:
  bool with_replace_;
  uint32_t last_button_ = frFindNext;
  QLineEdit* find_text_ = nullptr;
  QLineEdit* replace_text_ = nullptr;
  QCheckBox* whole_word_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* replace_ = nullptr;
  QPushButton* replace_all_ = nullptr;
};

}  // namespace app_script
