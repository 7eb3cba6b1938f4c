#pragma once
// The modal "Search Criteria" dialog through which every interactive search of reference works is
// specified, and the two routines that launch a search with it:
//   Open_Search_Results  the global search (command 183): every permitted page, the results
//                        opened in a new window of the searched kind;
//   Show_Search_Dialog   the search of a pane (command 181 and the concordance panes): the one
//                        page of the pane's kind, preset with its work, the hits handed back.
// The dialog is a tab page control with one page per kind of reference work; each page hosts the
// search form of its kind (search_forms.h). The dialog checks the criteria after every change
// (status panel 0 and the OK button), keeps the phrase histories and builds the query on OK.
//
// One instance per run, created on first use, so that the histories and the forms' choices last
// for the run.
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_dialogs/search_forms.h"
#include "app_shell/dialog.h"

namespace app_core {
class TSearch_Hit_List;
}

namespace display {
class TKey_Translator;
}

class QKeyEvent;

namespace app_dialogs {

class TInsert_Symbol_Form;

class TSearch_Dialog : public app_shell::TDialog {
 public:
  static constexpr int32_t HELP_CONTEXT = 25;
  static constexpr int32_t PAGE_COUNT = 8;

  explicit TSearch_Dialog(QWidget* owner = nullptr);
  ~TSearch_Dialog() override;

  // The page of the data kind (-1 for a kind without one), its sheet and its form (nullptr until
  // the page was first shown for its kind).
  static int32_t Page_Of_Kind(uint8_t kind);
  QWidget* Sheet(int32_t page) const { return sheets_[size_t(page)]; }
  TSearch_Form* Form(int32_t page) const { return forms_[size_t(page)]; }
  bool Tab_Visible(int32_t page) const { return SearchPageControl->isTabVisible(page); }
  TSearch_Form* Active_Form() const;

  int32_t Category_Index = -1;
  int32_t Preset_Work = -1;
  bool Locked = false;
  std::string Query;

  void Show_Kind_Page(uint8_t kind);
  // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page that shows, round the end; false when
  // no other page shows.
  bool Step_Page(bool forward);
  void Update_Tabs();
  void Show_All_Tabs(bool flag);
  // The forms' notification; the result is OK's enabled state.
  bool Criteria_Changed(bool valid, const std::string& start, const std::string& end, const std::string& message);
  bool Check_Domain_Range(const std::string& work_name, const std::string& start, const std::string& end, uint8_t kind);
  void Search_OKClick();
  // What happens whenever the dialog becomes active, and on a page change.
  void Activated();

  QComboBox* Active_Phrase_Control() const;
  bool Active_Case_Sensitive() const;
  std::string Active_Domain_Text() const;
  std::string Active_Domain_Item() const;
  std::string Active_Phrase_Text() const;
  std::string Active_Start_Book() const;
  std::string Active_End_Book() const;
  uint8_t Active_Kind() const;
  int32_t Search_Flags() const;
  void Set_Active_Phrase(const std::string& text);
  int32_t Selected_Work() const;
  void Set_Work(int32_t work);
  void Set_Testament(bool old);
  void Set_Search_Status(const std::string& text);
  std::string Search_Status() const;

  void Dialog_Done(int32_t& action) override;
  void done(int result) override;

  QWidget* SearchPanel;
  QTabWidget* SearchPageControl;
  QWidget* ButtonPanel;
  QPushButton *Search_OK, *Search_Cancel, *Search_Help;
  QLabel *Status_Panel_0, *Status_Panel_1;

  // Character entry in the phrase boxes: the boxes of the forms made so far; the translator of the
  // program's default key bindings through which their keys pass, so that a key sequence such as
  // Ctrl+' then e types one accented character; the symbol picker (Ctrl+I), made on first use and
  // left open while it inserts; the box, caret and selection length to insert at; the dialog's own
  // font, whose height and colour the boxes keep when they take the picker's face.
  std::vector<QComboBox*> Phrase_Boxes;
  std::unique_ptr<display::TKey_Translator> Key_Translator;
  TInsert_Symbol_Form* Symbol_Form = nullptr;
  QComboBox* Insert_Control = nullptr;
  int32_t Insert_Start = 0;
  int32_t Insert_Length = 0;
  QFont Symbol_Font;
  // A key down in a phrase box; true when the key was consumed.
  bool Phrase_Key_Down(QComboBox* box, const QKeyEvent& event);
  // The picker's insert notification: the boxes take its face, status panel 1 its text type, and
  // its character goes into the box.
  void Insert_Symbol();
  // Replaces the Insert_Length characters after Insert_Start with the character of the code
  // (Windows-1252), the caret after it; the next insertion follows it.
  void Insert_Character(QComboBox* box, int32_t code);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QWidget*, PAGE_COUNT> sheets_{};
  std::array<TSearch_Form*, PAGE_COUNT> forms_{};
  int closing_result_ = 0;
};

// The dialog of the run, created on first use; Free_Search_Dialog ends it (at the program's end).
TSearch_Dialog& Search_Dialog();
bool Search_Dialog_Exists();
void Free_Search_Dialog();
// Whether the forms were set up in this run (the first tab update does it).
bool Search_Forms_Set_Up();

// Cancel in a pane search.
class EAborted_Search_Dialog : public std::runtime_error {
 public:
  EAborted_Search_Dialog() : std::runtime_error("Aborted search dialog") {}
};

// The search of a pane: the page of the category's kind (the Englishman's page for category -1 or
// a category without caption, the testament following the domain hint), preset and shown
// modally. Out: the work name, the query and the domain text. Raises EAborted_Search_Dialog
// unless the dialog closes with OK. The hit list is the caller's (nullptr when the search could
// not run).
app_core::TSearch_Hit_List* Show_Search_Dialog(int32_t category, uint8_t kind, std::string& work_name,
                                               std::string& phrase, std::string& domain_text, bool lock);

// How the dialog is shown: modally by default; tests put in a step of their own that fills the
// dialog and answers its modal result.
using TShow_Search_Dialog_Modal = int32_t (*)(TSearch_Dialog& dialog);
TShow_Search_Dialog_Modal Set_Search_Dialog_Shower(TShow_Search_Dialog_Modal shower);
// Shows the dialog the way set (modally by default); its modal result.
int32_t Show_Search_Dialog_Modal(TSearch_Dialog& dialog);

}  // namespace app_dialogs
