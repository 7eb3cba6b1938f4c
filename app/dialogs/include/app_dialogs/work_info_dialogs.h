#pragma once
// Two dialogs about one reference work:
//
// The "Reference Work" information dialog (global command 275, for the current pane's work): the
// work's name and version as caption; a page per text the work tells about itself, each in a
// read-only editor: the copyright page ("Copyright"), the title page ("Title Page") and one page
// per additional page the work holds (captioned with its name). An additional page takes the keys
// and the mouse as a reading pane does (the caret, selecting and scrolling keys; Ctrl+C is Copy,
// Esc closes); a double click on a link there follows it: a program link asks first (only a web address is ever opened), a
// macro link runs the macro, a script link says scripts are not implemented. Print prints the
// active page under the work's name; Copy puts the copyright or title page's plain text on the
// clipboard, and from an additional page the text selected, or without a selection the page as a
// reference of the work (its name as heading, the work's source line); Close ends the dialog. A
// work the catalogue does not know closes it at once.
//
// The "Create a Study Note Reference Work" dialog (global command 220) in its creation mode: the
// pages Info (author, short copyright, full name, short name, the file name that follows the
// short name, the Read Only box, shown disabled), Copyright and Title Page (source text); OK is
// enabled only while the full and the short name are filled in, and creates the work in the
// category "Commentary" with a Bookshelf and a Pathmarker entry, compiles the two pages into it
// and announces it.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
struct Ttag;
class QPushButton;
class QTabWidget;

namespace display {
class TVLDR_Editor;
}

namespace app_dialogs {

class TRW_Info_Dialog : public app_shell::TDialog {
 public:
  explicit TRW_Info_Dialog(QWidget* parent = nullptr);

  // The full name of the work to show (set by the opener before Load_Pages).
  std::string Work_Name;
  // Finds the work and makes its pages; false when the catalogue does not know it.
  bool Load_Pages();
  // Shows the dialog modally when the work is known; its modal result (mrCancel when not shown).
  int32_t Run();
  // The active page to the clipboard: the copyright and title page as plain text; an additional
  // page's selected text, or without a selection its text headed by its name and followed by the
  // work's source line (Copy_Reference_To_Clipboard).
  void Copy_Page();
  // The active page rendered afresh into an editor of its own and printed on the printer under
  // the work's name; the pages printed.
  int32_t Print_Page(QPrinter& printer);
  // A link of an additional page: program, macro and script links are followed; others do nothing.
  void Follow_Link(const Ttag& tag);
  // A command of an additional page's keys or mouse: Ctrl+C's Copy; Esc closes the dialog; a
  // macro's command runs the macro (the caret, selection and scrolling macros of a reading pane's
  // keys); the editor's notice to follow the text at the caret (a double click) follows a link
  // there; others do nothing.
  void Page_Command(display::TVLDR_Editor& page, int32_t command);

  QTabWidget* Pages = nullptr;
  // The page editors in page order.
  std::vector<display::TVLDR_Editor*> Editors;
  int32_t Copyright_Page = -1;
  int32_t Title_Page = -1;
  QPushButton* Print_Button = nullptr;
  QPushButton* Copy_Button = nullptr;
  QPushButton* Close_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 private:
  int32_t work_index_ = -1;
  // How each page's content is rendered, in page order.
  std::vector<std::function<void(display::TVLDR_Editor&)>> renderers_;
  // The additional-text key of each page, in page order; -1 for the copyright and title pages.
  std::vector<int64_t> page_keys_;
};

class TNew_RW_Form : public app_shell::TDialog {
 public:
  explicit TNew_RW_Form(QWidget* parent = nullptr);

  // Creates the work from the fields (OK in creation mode); false, with the dialog to stay open,
  // when the work could not be created.
  bool Create_Work();
  // Attributes mode for the work of that full name (caption message 182): the file name, short
  // name and full name fixed, the author, short copyright, short name and read-only mark taken
  // from the work; a work that cannot be edited (none of that name, or a read-only mark that
  // cannot be cleared) shows StaticLabel, a disabled OK and read-only pages.
  void Show_Attributes(const std::string& full_name);
  // OK in attributes mode: the work takes the author, short copyright, names and read-only mark;
  // a page whose text was edited is compiled into the work.
  bool Save_Attributes();
  bool Creating = true;

  QTabWidget* Page_Control = nullptr;
  QLineEdit* Author = nullptr;
  QLineEdit* Short_Copyright = nullptr;
  QLineEdit* Full_Name = nullptr;
  QLineEdit* Short_Name = nullptr;
  QLabel* File_Name = nullptr;
  QCheckBox* Read_Only = nullptr;
  QPlainTextEdit* Copyright_Memo = nullptr;
  QPlainTextEdit* Title_Page_Memo = nullptr;
  QLabel* Static_Label = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

  // The folder new works are made in (the engine's default path); tests may set another.
  std::string Default_Folder;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void names_changed();
  // Compiles a memo's text into the general-text key (0 copyright, 1 title page) of the work.
  bool write_page(int32_t work, uint32_t key, QPlainTextEdit& memo);
};

// Global command 275: the information dialog for the current pane's work. Global command 220: the
// new study-note work dialog in creation mode with its Read Only box disabled; opened by the
// Preferences dialog's New button it is captioned "Create a New Study Note" (message 205).
void Show_Work_Information();
void Show_New_Study_Note_Work(bool from_preferences = false);
// The same dialog in attributes mode for a work (the reference works page's "Attributes"); true
// when saved.
bool Show_Work_Attributes(const std::string& full_name);

// A test's look at each dialog once it is shown (before the user acts); nullptr: none.
void Set_RW_Info_Dialog_Watcher(std::function<void(TRW_Info_Dialog&)> watcher);
void Set_New_RW_Form_Watcher(std::function<void(TNew_RW_Form&)> watcher);

}  // namespace app_dialogs
