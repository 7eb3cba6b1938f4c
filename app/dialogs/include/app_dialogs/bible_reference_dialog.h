#pragma once
// The "Verse Reference" dialog: the user picks a Bible reference of a granularity (0 a whole
// book, 1 a chapter, 2 a verse range, 3 a single verse) by typing it or through the book list and
// the chapter and verse fields, and optionally the reference work it is for. Every reference is
// parsed, checked and written by the engine's Bible information (app_core::TBible_Info); the
// canon's book names, chapter and verse counts come from there.
//
// Each change of the reference, the book, a number field or the work runs the checks; a problem
// is shown in the status line with its help context and disables OK. The work panel (RW_Panel)
// is hidden unless an opener shows it and fills RefWorks.
//
// Program-wide, shared by every instance: the current book key, the reference work (0 until first
// set, so the last chosen work carries over) and the busy flag that keeps the change handler from
// running inside itself.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstdint>
#include <string>

#include "app_shell/dialog.h"

namespace display {
class TInt_Edit;
}

namespace app_dialogs {

class TBible_Reference_Dialog : public app_shell::TDialog {
 public:
  static constexpr int32_t HELP_CONTEXT = 17;
  // Where a change came from.
  enum TAspect { Reference, Book_List, Ref_Works, Begin_Chapter, Begin_Verse, End_Chapter, End_Verse };

  explicit TBible_Reference_Dialog(QWidget* owner = nullptr);

  int32_t RefWorkNum() const;
  void Set_RefWorkNum(int32_t work);
  int32_t NoteRangeFlag() const { return note_range_flag_; }
  void Set_NoteRangeFlag(int32_t flag);
  const std::string& RangeText() const { return range_text_; }
  void Set_RangeText(const std::string& text);
  int32_t Book_Num() const { return Verse_Book_List->currentIndex(); }
  void Set_Book_Num(int32_t book);
  int32_t Begin_Chapter_Num() const;
  void Set_Begin_Chapter_Num(int32_t value);
  int32_t Begin_Verse_Num() const;
  void Set_Begin_Verse_Num(int32_t value);
  int32_t End_Chapter_Num() const;
  void Set_End_Chapter_Num(int32_t value);
  int32_t End_Verse_Num() const;
  void Set_End_Verse_Num(int32_t value);
  bool Verse_Only_Mode() const { return verse_only_mode_; }
  void Set_Verse_Only_Mode(bool on);

  int32_t Chapters_In_Book() const { return chapters_in_book_; }
  int32_t Verses_In_Begin_Chapter() const { return verses_in_begin_chapter_; }
  int32_t Verses_In_End_Chapter() const { return verses_in_end_chapter_; }
  std::string Status_Text() const { return status_text_; }
  int32_t Status_Help_Context() const { return status_help_context_; }

  // The change handler.
  void Aspect_Change(TAspect source);
  // OK: completes the reference to the granularity and closes with OK.
  void Verse_OK_ButtonClick();
  // The granularity button's click.
  void Granularity_Click(int32_t granularity);
  void Show_Status(const std::string& text, int32_t help_context);

  QWidget* RW_Panel_Widget;
  QLabel* RefWorkLabel;
  QComboBox* RefWorks;
  QWidget* Reference_Panel;
  QLabel* Label13;
  QLineEdit* Verse_Reference;
  QGroupBox* GroupBox2;
  QLabel *Label10, *Label2, *Label3, *Label6, *Label7, *Label8, *Label9;
  QComboBox* Verse_Book_List;
  display::TInt_Edit *Verse_Begin_Chapter, *Verse_Begin_Verse, *Verse_End_Chapter, *Verse_End_Verse;
  QGroupBox* GroupBox1;
  QToolButton *Verse_Book_Button, *Verse_Chapter_Button, *Verse_Single_Button, *Verse_Range_Button;
  QWidget* Bottom_Panel;
  QPushButton *Verse_OK_Button, *Verse_Cancel_Button, *Verse_Help_Button;
  QLabel* Status_Bar;

 private:
  bool check_typed();
  bool check_book();
  bool check_begin_chapter();
  bool check_begin_verse();
  bool check_end_chapter();
  bool check_end_verse();
  void compose();
  void data_check();
  void update_chapter_count();
  void update_verse_counts();
  uint32_t engine_book() const;
  void fit_width(QWidget* right_edge);

  int32_t note_range_flag_ = 3;
  std::string range_text_;
  bool verse_only_mode_ = false;
  int32_t chapters_in_book_ = 0;
  int32_t verses_in_begin_chapter_ = 0;
  int32_t verses_in_end_chapter_ = 0;
  std::string status_text_;
  int32_t status_help_context_ = 0;
};

// Registers the dialog as the toolbar reference boxes' chooser and as the dialog the panes ask a
// reference with (app_core::Set_Reference_Dialog_Face); Finish takes both back.
void Start_Bible_Reference_Dialog();
void Finish_Bible_Reference_Dialog();

}  // namespace app_dialogs
