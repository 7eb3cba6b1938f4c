#pragma once
// The search forms: one borderless form per kind of reference work, placed on a page of the
// "Search Criteria" dialog. Each offers the criteria its kind needs (phrase, reference work, book
// range, section, testament, case, options), keeps its reference-work list up to date and, after
// every change, tells the dialog through On_Criteria_Changed whether its criteria are complete.
// The dialog talks to a form only through the virtual operations of TSearch_Form.
//
// The phrase boxes are editable combo boxes whose items are the form's phrase history (the
// dialog keeps it); the text is taken as typed.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace app_dialogs {

class TSearch_Form : public QWidget {
 public:
  // valid, start book text, end book text, message.
  using TCriteria_Notification =
      std::function<void(bool, const std::string&, const std::string&, const std::string&)>;

  explicit TSearch_Form(QWidget* owner = nullptr);

  int32_t Category = -1;  // index of the program's category list
  int32_t Work = -1;      // catalogue index of the work to show
  bool Locked = false;    // the work box shows only Work, disabled
  uint8_t Kind = 0;
  TCriteria_Notification On_Criteria_Changed;

  virtual void Changed();
  virtual QComboBox* Phrase_Control() { return nullptr; }
  virtual bool Case_Sensitive() const { return false; }
  virtual void Initialize_Captions() {}
  // The name of the reference work to search, and the selected entry of the work list.
  virtual std::string Domain_Text() const { return ""; }
  virtual std::string Domain_Item() const { return ""; }
  virtual std::string End_Book() const { return ""; }
  // Bit 0 search footnotes, bit 1 exclude headings.
  virtual int32_t Search_Flags() const { return 1; }
  virtual uint8_t Get_Kind() const { return Kind; }
  virtual std::string Phrase_Text();
  // Reloads the lists, keeping the selections.
  virtual void Refresh_Domains() {}
  // The first preparation, with a work index or -1.
  virtual void Set_Up(int32_t) {}
  virtual void Set_Testament(bool) {}
  virtual void Set_Kind(uint8_t kind) { Kind = kind; }
  virtual void Set_Phrase(const std::string& text);
  virtual std::string Start_Book() const { return ""; }
  void Notify_Criteria(bool valid, const std::string& start, const std::string& end, const std::string& message);
  // The form's help context (the page's).
  int32_t Help_Context() const { return help_context_; }

 protected:
  // Rebuilds a work box from Work, Locked and Category: a locked form shows its one work,
  // disabled; an unknown work leaves the box empty and disabled.
  void Show_Domain(QComboBox& box);
  // Every Bible book; a start box selects the first, an end box the last.
  static void Fill_Book_Box(QComboBox& box, bool is_start);
  // An editable phrase box with its label above, and the options group.
  QComboBox* make_phrase_box(const std::string& caption, int32_t help);
  QComboBox* make_work_box(const std::string& caption, int32_t help);
  void make_options(bool footnotes, bool headings);
  int32_t option_flags() const;

  int32_t help_context_ = 0;
  QLabel* phrase_label_ = nullptr;
  QLabel* work_label_ = nullptr;
  QCheckBox* search_footnotes_ = nullptr;
  QCheckBox* exclude_headings_ = nullptr;
};

class TBible_Search : public TSearch_Form {
 public:
  enum TRange { Old_Testament = 0, New_Testament = 1, Whole_Bible = 2, Custom_Range = 3 };
  explicit TBible_Search(QWidget* owner = nullptr);
  void Changed() override;
  QComboBox* Phrase_Control() override { return Bible_PhraseCombo; }
  bool Case_Sensitive() const override { return Bible_CaseCheckBox->isChecked(); }
  std::string Domain_Text() const override;
  std::string Domain_Item() const override;
  std::string Start_Book() const override;
  std::string End_Book() const override;
  int32_t Search_Flags() const override { return option_flags(); }
  std::string Phrase_Text() override;
  void Refresh_Domains() override;
  void Set_Up(int32_t work) override;
  // The range choice's click.
  void Choose_Range(int32_t range);
  int32_t Range() const;

  QComboBox *Bible_PhraseCombo, *Bible_StartBookCombo, *Bible_EndBookCombo, *Bible_DomainCombo;
  QCheckBox* Bible_CaseCheckBox;
  QGroupBox* SearchRangeGroup;
  QButtonGroup* range_buttons;

 private:
  void notify();
  void book_edited(QComboBox* box);
  std::string custom_start_, custom_end_;
  bool busy_ = false;
};

class TBook_Search : public TSearch_Form {
 public:
  explicit TBook_Search(QWidget* owner = nullptr, uint8_t kind = 5);
  void Changed() override;
  QComboBox* Phrase_Control() override { return Book_PhraseCombo; }
  bool Case_Sensitive() const override { return Book_CaseCheckBox->isChecked(); }
  std::string Domain_Text() const override;
  std::string Domain_Item() const override;
  int32_t Search_Flags() const override { return option_flags(); }
  void Refresh_Domains() override;
  void Set_Up(int32_t work) override;

  QComboBox *Book_PhraseCombo, *Book_DomainCombo;
  QCheckBox* Book_CaseCheckBox;

 protected:
  // The category of the form's kind.
  int32_t kind_category() const;
};

// The forms over one category's works that differ from the Book form in their kind, list label
// and help contexts.
class TDictionary_Search : public TBook_Search {
 public:
  explicit TDictionary_Search(QWidget* owner = nullptr);
};
class TEncyclopedia_Search : public TBook_Search {
 public:
  explicit TEncyclopedia_Search(QWidget* owner = nullptr);
};
class TLexicon_Search : public TBook_Search {
 public:
  explicit TLexicon_Search(QWidget* owner = nullptr);
};
class TSong_Search : public TBook_Search {
 public:
  explicit TSong_Search(QWidget* owner = nullptr);
};

class TCommentary_Search : public TSearch_Form {
 public:
  explicit TCommentary_Search(QWidget* owner = nullptr);
  void Changed() override;
  QComboBox* Phrase_Control() override { return Commentary_PhraseCombo; }
  bool Case_Sensitive() const override { return Commentary_CaseCheckBox->isChecked(); }
  std::string Domain_Text() const override;
  std::string Domain_Item() const override;
  std::string Start_Book() const override;
  std::string End_Book() const override;
  int32_t Search_Flags() const override { return option_flags(); }
  // Verse 9, Chapter 8, Book 7 by the section choice.
  uint8_t Get_Kind() const override;
  void Set_Kind(uint8_t kind) override;
  void Refresh_Domains() override;
  void Set_Up(int32_t work) override;

  QComboBox *Commentary_PhraseCombo, *Commentary_DomainCombo, *Commentary_StartBookCombo, *Commentary_EndBookCombo;
  QCheckBox* Commentary_CaseCheckBox;
  QGroupBox* Commentary_Section_Group;
  QButtonGroup* section_buttons;
};

class TEnglishmans_Search : public TSearch_Form {
 public:
  explicit TEnglishmans_Search(QWidget* owner = nullptr);
  QComboBox* Phrase_Control() override { return Englishmans_StrongsCombo; }
  std::string Domain_Text() const override;
  std::string Domain_Item() const override { return "KJV"; }
  std::string Start_Book() const override;
  std::string End_Book() const override;
  void Refresh_Domains() override;
  void Set_Up(int32_t work) override;
  void Set_Testament(bool old) override;
  // The testament button's click.
  void Testament_Click(bool old);

  QComboBox *Englishmans_StrongsCombo, *Englishmans_StartBookCombo, *Englishmans_EndBookCombo;
  QGroupBox* Englishmans_TestamentGroup;
  QRadioButton *Old_Testament_Radio_Button, *New_Testament_Radio_Button;

 private:
  void notify();
  void fill_books(bool old);
};

}  // namespace app_dialogs
