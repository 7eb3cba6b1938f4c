#pragma once
// The two bookmark dialogs over the program's bookmark list (app_core/bookmarks.h).
//
// TAdd_Bookmark_Form asks for the name of a new bookmark at a place its opener fills in (work
// name, reference text, the four numbers of the entry). Every change of the name checks it: a
// blank name (or one holding a control character or a list delimiter) disables OK and shows
// message 377; a name already in the list, in any case, turns OK into message 148 ("Rename"),
// which replaces that entry in place instead of appending. OK stores the entry and saves the list.
// With OK captioned message 144 the form is the rename prompt of the list dialog and stores
// nothing.
//
// TBookmark_Form lists the bookmarks sorted ("name<TAB>work"), selects the first line that begins
// with the typed text, and opens (OK), renames or deletes the selected one. Deleting the last line
// closes the dialog with Cancel.
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app_shell/dialog.h"
#include "app_shell/global_actions.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app_dialogs {

class TAdd_Bookmark_Form : public app_shell::TDialog {
 public:
  explicit TAdd_Bookmark_Form(QWidget* parent = nullptr);

  // The entry's fields 2 to 5, set by the opener.
  int32_t Kind = 0;
  int32_t Key = 0;
  int32_t Position = 0;
  int32_t Offset = 0;

  QLabel* Query_Label = nullptr;
  QLabel* RW_Name = nullptr;
  QLabel* RW_Key = nullptr;
  QLineEdit* New_Name = nullptr;
  QLabel* Error_Panel = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Abort_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  // Turns the form into the rename prompt for the old name.
  void Make_Rename_Prompt(const std::string& old_name);
  bool Rename_Mode() const;
  // The name check (runs on every change of New_Name); what it leaves shown is logged.
  void Name_Changed();
  // OK: stores the entry unless in rename mode, then closes with OK.
  void OK_Click();
  // The trimmed name as stored bytes.
  std::string Name() const;

 private:
  void Check_Name();
};

class TBookmark_Form : public app_shell::TDialog {
 public:
  explicit TBookmark_Form(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* Edit = nullptr;
  QListWidget* List_Box = nullptr;
  QPushButton* Open_Button = nullptr;
  QPushButton* Rename_Button = nullptr;
  QPushButton* Delete_Button = nullptr;
  QPushButton* Close_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  // Shows the rename prompt; the modal result. Replaced by tests.
  std::function<int32_t(TAdd_Bookmark_Form& prompt)> Run_Prompt;

  // Fills the list from the bookmark list (empty entries skipped), sorted without regard to case.
  void Fill();
  int32_t Selected_Index() const;
  // The line at index; empty past the end.
  std::string Item_Text(int32_t index) const;
  // Incremental selection after a change of Edit.
  void Edit_Changed();
  // Puts the selected line's name into Edit (without selecting again) and updates the buttons.
  void Follow_Selection();
  void Update_Buttons();
  void Delete_Click();
  void Rename_Click();
  // Up (true) or Down in Edit.
  void Move_Selection(bool up);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Add_Line(const std::string& line);
  bool following_ = false;
};

// The name of the bookmark the list was closed on with Open (result mrOk and a line selected);
// false otherwise.
bool Chosen_Bookmark(const TBookmark_Form& form, int32_t result, std::string& name);

// Fills the add dialog with the place the add-bookmark command found: work name, reference
// text, default name (checked at once) and the entry's four numbers.
void Fill_Add_Bookmark_Form(TAdd_Bookmark_Form& form, const app_shell::TBookmark_Place& place);

// The global Bookmarks command chooses through the list dialog, and the add-bookmark command asks
// through the add dialog, from now on (app_shell::Global_Action_Hooks); Finish gives the first
// its plain list back and leaves the second without a dialog.
void Start_Bookmark_Dialog();
void Finish_Bookmark_Dialog();

}  // namespace app_dialogs
