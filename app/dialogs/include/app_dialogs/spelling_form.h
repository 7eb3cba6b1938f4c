#pragma once
// The "Spelling" form: a modeless window, made once and kept, that owns one speller for its life
// and judges the word pairs the spelling walk hands it. A pair the speller knows (or a word in the
// change-all list) is answered at once; an unknown first word is shown in the editable
// Current_Word box and the form waits, processing events, until a button decides or the form is
// hidden:
//   Ignore        the word passes (0);
//   Ignore All    the word passes and is added to the speller's main list for the form's life;
//   Change        the box's text replaces the word (2);
//   Change all    the same, and the word is kept with its replacement for later pairs;
//   Add           the word passes and is added to the custom dictionary, which is saved;
//   Options       the options dialog, modal: on OK its first three boxes become the speller's
//                 option bits, and its fourth tells the walk to pass over Bible book abbreviations;
//   Close         hides the form: the walk ends.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app_script/note_edit_texts.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;
class TSpell_Checker;

namespace app_dialogs {

// "Spell Checking options": four check boxes, all checked when made; OK keeps them, Cancel puts back
// the states they had when the dialog was shown. "Save as global" writes the four states to the
// program's stored options under GLOBAL_KEY ("True" or "False" under KEY\Ignore All Uppercase,
// ...\Ignore Numbers, ...\Ignore Non Alphanumeric, ...\Ignore Bible Book Abbreviations);
// "Restore from global" reads them back, a state not stored staying as it is.
class TSpell_Check_Options final : public QDialog {
 public:
  static constexpr const char* GLOBAL_KEY = "Spell Check Options";
  explicit TSpell_Check_Options(QWidget* parent = nullptr);
  // The speller's option bits of the first three boxes: 1 upper case, 2 numbers, 4 other characters.
  int32_t Option_Bits() const;
  void Save_Options(const std::string& key);
  void Restore_Options(const std::string& key);

  QCheckBox* Ignore_All_Uppercase = nullptr;
  QCheckBox* Ignore_Numbers = nullptr;
  QCheckBox* Ignore_Non_Alphanumeric = nullptr;
  QCheckBox* Ignore_Bible_Book_Abbreviations = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Save_Global_Button = nullptr;
  QPushButton* Restore_Global_Button = nullptr;
  // Shows the dictionaries dialog, modal.
  QPushButton* Dictionaries_Button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<bool> kept_;
};

// "Dictionaries": a check list of "MS Word" (disabled: no word processor is asked here) and the
// dictionary files (*.DIC) of a folder by their bare names, checked as the stored selection
// "Dictionaries\Selected" says (a value of names each behind the character 1; an empty one
// selects every file). OK stores the checked entries and hands each entry whose mark changed to
// the choice callback (name, checked); Cancel applies nothing.
class TDictionaries_Form final : public QDialog {
 public:
  using TChoice = std::function<void(const std::string& name, bool checked)>;
  static constexpr const char* MS_WORD = "MS Word";
  static constexpr const char* SELECTED_VALUE = "Dictionaries\\Selected";
  TDictionaries_Form(const std::string& folder, TChoice choice, QWidget* parent = nullptr);
  // The entries checked now, "MS Word" included when it is.
  std::vector<std::string> Checked() const;

  QListWidget* List_Box = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;

 private:
  void accept_choice();
  TChoice choice_;
  std::vector<std::string> previous_;
};

class TSpell_Check_Form final : public QDialog, public app_script::TSpell_Judge {
 public:
  explicit TSpell_Check_Form(QWidget* parent = nullptr);
  ~TSpell_Check_Form() override;

  // Check_Word_Pair: 0 the first word is fine, 1 the whole text and 2 its first word are in the
  // change-all list (Current_Word holds the replacement), 3 the pair is known as a whole, 4 the
  // first word is unknown: the form shows it and waits.
  int32_t Check_Word_Pair(const std::string& text);
  // The walk's judge: Check_Word_Pair, and for 4 the wait for the user's answer (-1 when the form
  // was hidden).
  int32_t Judge(const std::string& words, std::string& replacement) override;
  void Finished() override { hide(); }

  TSpell_Checker& Speller() { return *speller_; }
  // 4 while the form waits for the user, 0 after Ignore or Ignore All, 2 after Change.
  int32_t User_Action() const { return user_action_; }
  // Whether Bible book abbreviations pass without asking (the options dialog's fourth box).
  bool Ignore_Book_Abbreviations() const;
  TSpell_Check_Options& Options() { return *options_; }
  TDictionaries_Form& Dictionaries() { return *dictionaries_; }
  // Brings the speller in line with a dictionaries-list entry: checked, the program folder's file
  // of that name is added and loaded; not checked, the list goes.
  void Apply_Dictionary_Choice(const std::string& name, bool checked);
  // The custom dictionary that Add writes to (a file name, also its name in the speller): loaded
  // now (a missing file gives an empty list) and used from then on. The form starts with
  // CUSTOM.DIC in the first folder of the works' path.
  void Use_Custom_Dictionary(const std::string& file);
  const std::string& Custom_Dictionary() const { return custom_; }

  QLineEdit* Current_Word = nullptr;
  QPushButton* Ignore_Button = nullptr;
  QPushButton* Ignore_All_Button = nullptr;
  QPushButton* Change_Button = nullptr;
  QPushButton* Change_All_Button = nullptr;
  QPushButton* Add_Button = nullptr;
  QPushButton* Options_Button = nullptr;
  QPushButton* Close_Button = nullptr;

 private:
  void set_changes_enabled(bool enabled);
  TSpell_Checker* speller_;
  TSpell_Check_Options* options_ = nullptr;
  TDictionaries_Form* dictionaries_ = nullptr;
  std::string custom_;
  QLabel* label_ = nullptr;
  std::vector<std::string> change_from_, change_to_;
  std::string word_shown_;
  int32_t user_action_ = 0;
};

// The form of the run, made on first use.
TSpell_Check_Form& Spell_Check_Form();
void Free_Spell_Check_Form();

}  // namespace app_dialogs
