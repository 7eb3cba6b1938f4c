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
  // Opens the custom-dictionary dialog (connected by the spelling form).
  QPushButton* Custom_Button = nullptr;

 private:
  void accept_choice();
  TChoice choice_;
  std::vector<std::string> previous_;
};

// "Custom dictionaries": a check list of the user's own dictionary files by full name, kept in
// "Custom dictionaries\Available" (every listed file) and "Custom dictionaries\Selected" (the
// checked ones), each name behind the character 1. It starts with the default file, checked; each
// show reads the stored lists (a listed file that has gone is dropped, the first entry always
// kept). OK stores both lists and hands each file whose mark changed to the choice callback;
// Cancel puts back the list of the show. New creates an empty file and lists it; Add lists an
// existing file (once, names compared without case); Remove takes the selected entry off the list
// (the file stays); Edit opens the selected file in a text editor and then rewrites it upper-cased,
// sorted, each word once, and hands it to the callback so the speller reloads it.
class TCustom_Dictionary_Form final : public QDialog {
 public:
  using TChoice = std::function<void(const std::string& file, bool checked)>;
  // Asks for a file: to create (New) or an existing one (Add); "" when the user gives none.
  using TChoose_File = std::function<std::string(bool create)>;
  // Runs the editor on the file until it ends; false when it could not be started.
  using TRun_Editor = std::function<bool(const std::string& file)>;
  static constexpr const char* SELECTED_VALUE = "Custom dictionaries\\Selected";
  static constexpr const char* AVAILABLE_VALUE = "Custom dictionaries\\Available";
  TCustom_Dictionary_Form(const std::string& default_file, TChoice choice, QWidget* parent = nullptr);
  std::vector<std::string> Listed() const;
  std::vector<std::string> Checked() const;
  // Whether the file is listed, and then its mark.
  bool Lists(const std::string& file, bool& checked) const;
  // Writes both lists under key + "\Available" and key + "\Selected".
  void Save_Lists(const std::string& key);

  // Replaced by tests; by default a file dialog and the system's text editor.
  TChoose_File Choose_File;
  TRun_Editor Run_Editor;

  QListWidget* List_Box = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* New_Button = nullptr;
  QPushButton* Edit_Button = nullptr;
  QPushButton* Add_Button = nullptr;
  QPushButton* Remove_Button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fill(const std::string& available, const std::string& selected);
  void append(const std::string& file);
  void new_dictionary();
  void edit_dictionary();
  void add_dictionary();
  void accept_choice();
  std::string default_file_;
  TChoice choice_;
  std::string kept_available_, kept_selected_;
  // The checked files last handed to the choice callback.
  std::string applied_;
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
  TCustom_Dictionary_Form& Custom_Dictionaries() { return *custom_dictionaries_; }
  // Brings the speller in line with an entry of the custom list (a full file name) or of the
  // dictionaries list (a file of the program folder): checked, the file is added and loaded under
  // its name; not checked, the list goes.
  void Apply_Dictionary_Choice(const std::string& name, bool checked);
  // Puts the file first in the custom list, checked, and loads it (a missing file gives an empty
  // list). The form starts with CUSTOM.DIC in the first folder of the works' path.
  void Use_Custom_Dictionary(const std::string& file);
  // The custom dictionary that Add writes to: the custom list's first entry when it is checked,
  // else "" (Add then adds nothing).
  std::string Custom_Dictionary() const;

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
  TCustom_Dictionary_Form* custom_dictionaries_ = nullptr;
  QLabel* label_ = nullptr;
  std::vector<std::string> change_from_, change_to_;
  std::string word_shown_;
  int32_t user_action_ = 0;
};

// The form of the run, made on first use.
TSpell_Check_Form& Spell_Check_Form();
void Free_Spell_Check_Form();

}  // namespace app_dialogs
