// TBible_Reference_Dialog ("Verse Reference").
#include "app_dialogs/bible_reference_dialog.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app_core/application_errors.h"
#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/program_globals.h"
#include "app_core/query_reference.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/selection_lists.h"
#include "app_display/int_edit.h"
#include "app_shell/bible_reference_chooser.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

// Program-wide state of the dialog.
uint32_t current_book_key = 0;
// Shared by all dialogs of this class and kept after one closes. At -1 Aspect_Change does nothing,
// so no field is checked.
int32_t reference_work = 0;
// One flag for the whole program, set while Aspect_Change works.
bool busy = false;

constexpr uint32_t NO_VALUE = 0xFFFFFFFFu;
constexpr int32_t TYPED_HELP_CONTEXT = 3959;

void set_help(QWidget* control, int32_t context) { control->setProperty(app_core::HELP_CONTEXT_PROPERTY, context); }

// Gives -1 for a blank field, for text that is no number and for a number too large for an int,
// while a typed 0 stays 0. The checks therefore test for blank text on its own, since -1 would
// pass an upper limit.
int32_t number_in(const QLineEdit* field) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  return ok ? value : -1;
}

// A text that differs from the old one emits textChanged, and so runs Aspect_Change unless the
// busy flag is set.
void write_number(QLineEdit* field, int32_t value) { field->setText(QString::number(value)); }

// Sets the busy flag for a scope and clears it again.
struct Tbusy {
  // Does not nest: the end of an inner scope would clear the flag for the outer one. Aspect_Change
  // tests busy before it creates one.
  Tbusy() { busy = true; }
  ~Tbusy() { busy = false; }
};

}  // namespace

// Builds the widgets, fills the book list and connects the change handlers last, so that setting
// things up runs no checks. The caller then gives the reference text and the granularity before
// showing the dialog.
TBible_Reference_Dialog::TBible_Reference_Dialog(QWidget* owner) : app_shell::TDialog(owner) {
  setObjectName("Bible_Reference_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Verse_Reference_229()));
  set_help(this, HELP_CONTEXT);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  RW_Panel_Widget = new QWidget(this);
  RW_Panel_Widget->setObjectName("RW_Panel");
  auto* rw_row = new QHBoxLayout(RW_Panel_Widget);
  rw_row->setContentsMargins(7, 4, 7, 0);
  RefWorkLabel = new QLabel(platform::ui::toolkit_text(foundation::Msg_Reference_Work_415()), RW_Panel_Widget);
  RefWorks = new QComboBox(RW_Panel_Widget);
  rw_row->addWidget(RefWorkLabel);
  rw_row->addWidget(RefWorks, 1);
  // Hidden unless the toolbar's chooser has a list of works to offer.
  RW_Panel_Widget->hide();
  column->addWidget(RW_Panel_Widget);

  Reference_Panel = new QWidget(this);
  auto* reference_row = new QHBoxLayout(Reference_Panel);
  reference_row->setContentsMargins(7, 6, 7, 0);
  Label13 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Bible_Reference_104()), Reference_Panel);
  Verse_Reference = new QLineEdit(Reference_Panel);
  Verse_Reference->setObjectName("Verse_Reference");
  set_help(Verse_Reference, 1400);
  reference_row->addWidget(Label13);
  reference_row->addWidget(Verse_Reference, 1);
  column->addWidget(Reference_Panel);

  auto* middle = new QWidget(this);
  middle->setFixedHeight(130);
  GroupBox2 = new QGroupBox(platform::ui::toolkit_text(foundation::Msg_Reference_334()), middle);
  GroupBox2->setGeometry(7, 0, 300, 125);
  Label10 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Book_114()), GroupBox2);
  Label10->setGeometry(10, 24, 48, 18);
  Verse_Book_List = new QComboBox(GroupBox2);
  Verse_Book_List->setGeometry(60, 21, 225, 24);
  set_help(Verse_Book_List, 1406);
  Label2 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Beginning_103()), GroupBox2);
  Label2->setGeometry(60, 50, 110, 16);
  Label3 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Ending_283()), GroupBox2);
  Label3->setGeometry(180, 50, 110, 16);
  Label6 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Chapter_238()), GroupBox2);
  Label6->setGeometry(60, 68, 55, 16);
  Label7 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Verse_526()), GroupBox2);
  Label7->setGeometry(117, 68, 55, 16);
  Label8 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Chapter_238()), GroupBox2);
  Label8->setGeometry(180, 68, 55, 16);
  Label9 = new QLabel(platform::ui::toolkit_text(foundation::Msg_Verse_526()), GroupBox2);
  Label9->setGeometry(237, 68, 55, 16);
  const auto number_field = [this](int x) {
    auto* field = new display::TInt_Edit(GroupBox2);
    field->setGeometry(x, 86, 50, 24);
    return field;
  };
  Verse_Begin_Chapter = number_field(60);
  Verse_Begin_Verse = number_field(117);
  Verse_End_Chapter = number_field(180);
  Verse_End_Verse = number_field(237);

  GroupBox1 = new QGroupBox(platform::ui::toolkit_text(foundation::Msg_This_Reference_Is_For_A_335()), middle);
  GroupBox1->setGeometry(314, 0, 204, 125);
  auto* group = new QButtonGroup(GroupBox1);
  group->setExclusive(true);
  const auto granularity_button = [&](const std::string& caption, int y, int32_t granularity) {
    auto* button = new QToolButton(GroupBox1);
    button->setText(platform::ui::toolkit_text(caption));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setGeometry(10, y, 184, 22);
    group->addButton(button, granularity);
    connect(button, &QToolButton::clicked, this, [this, granularity] { Granularity_Click(granularity); });
    return button;
  };
  // The codes are 0 book, 1 chapter, 2 verse range and 3 single verse. On the screen the single
  // verse stands above the range, so position and code differ for the last two.
  Verse_Book_Button = granularity_button(foundation::Msg_Book_113(), 20, 0);
  Verse_Chapter_Button = granularity_button(foundation::Msg_Chapter_238(), 45, 1);
  Verse_Single_Button = granularity_button(foundation::Msg_Single_Verse_530(), 70, 3);
  Verse_Range_Button = granularity_button(foundation::Msg_Verse_Range_527(), 95, 2);
  // setChecked does not emit clicked, so this marks the button without showing or hiding fields;
  // Granularity_Click does that.
  Verse_Single_Button->setChecked(true);
  column->addWidget(middle);

  Bottom_Panel = new QWidget(this);
  auto* bottom = new QVBoxLayout(Bottom_Panel);
  bottom->setContentsMargins(7, 0, 7, 0);
  auto* buttons = new QHBoxLayout;
  Verse_OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_145()), Bottom_Panel);
  Verse_OK_Button->setDefault(true);
  set_help(Verse_OK_Button, 1402);
  Verse_Cancel_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), Bottom_Panel);
  set_help(Verse_Cancel_Button, 1403);
  Verse_Help_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_138()), Bottom_Panel);
  set_help(Verse_Help_Button, 1404);
  buttons->addStretch(1);
  for (QPushButton* button : {Verse_OK_Button, Verse_Cancel_Button, Verse_Help_Button}) buttons->addWidget(button);
  bottom->addLayout(buttons);
  Status_Bar = new QLabel(Bottom_Panel);
  Status_Bar->setFrameShape(QFrame::StyledPanel);
  bottom->addWidget(Status_Bar);
  column->addWidget(Bottom_Panel);
  column->addStretch(1);
  connect(Verse_OK_Button, &QPushButton::clicked, this, [this] { Verse_OK_ButtonClick(); });
  connect(Verse_Cancel_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Verse_Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(HELP_CONTEXT, false); });
  status_text_ = foundation::Msg_Test_499();
  Status_Bar->setText(platform::ui::toolkit_text(status_text_));

  // The books of the canon, first to last, in the user's name style.
  app_core::TBible_Info& bible = app_core::Bible_Info();
  // The list's row 0 is the first book of the canon; engine_book and Set_RangeText convert between
  // row and book number by adding or subtracting that first number.
  const uint32_t first = bible.First_Bible_Book(), last = bible.Last_Bible_Book();
  // The NO_VALUE test ends the loop at the largest uint32_t, where book <= last alone could stay
  // true for ever.
  for (uint32_t book = first; book <= last && book != NO_VALUE; ++book)
    Verse_Book_List->addItem(platform::ui::toolkit_text(bible.Book_As_String(book, 0)));

  // Every change runs the checks; a text set by the dialog itself runs them too (the busy flag
  // keeps them from running inside themselves).
  connect(RefWorks, &QComboBox::activated, this, [this](int) { Aspect_Change(Ref_Works); });
  connect(Verse_Reference, &QLineEdit::textChanged, this, [this] { Aspect_Change(Reference); });
  // activated fires on the user's choice only, so setCurrentIndex in Set_Book_Num and
  // Set_RefWorkNum runs no checks.
  connect(Verse_Book_List, &QComboBox::activated, this, [this](int) { Aspect_Change(Book_List); });
  connect(Verse_Begin_Chapter, &QLineEdit::textChanged, this, [this] { Aspect_Change(Begin_Chapter); });
  connect(Verse_Begin_Verse, &QLineEdit::textChanged, this, [this] { Aspect_Change(Begin_Verse); });
  connect(Verse_End_Chapter, &QLineEdit::textChanged, this, [this] { Aspect_Change(End_Chapter); });
  connect(Verse_End_Verse, &QLineEdit::textChanged, this, [this] { Aspect_Change(End_Verse); });

  fit_width(GroupBox1);
  resize(width(), 264);
  Verse_Reference->setFocus();
}

// Fixes the width 14 pixels past the given box. right() is the last pixel inside, hence the + 1:
// GroupBox1 at 314 with width 204 gives 517 + 1 + 14 = 532, and GroupBox2 gives 321.
void TBible_Reference_Dialog::fit_width(QWidget* right_edge) {
  setFixedWidth(right_edge->geometry().right() + 1 + 14);
}

// ---- Properties ----

int32_t TBible_Reference_Dialog::RefWorkNum() const { return reference_work; }

// The work is looked up in the list by its name. A work that is not listed leaves the selection
// alone but is still noted as the current one.
void TBible_Reference_Dialog::Set_RefWorkNum(int32_t work) {
  const int index = RefWorks->findText(platform::ui::toolkit_text(app_core::Reference_Work_Name(work)));
  if (index >= 0) RefWorks->setCurrentIndex(index);
  reference_work = work;
}

// Fixes the granularity for the caller: the buttons are hidden, so the user cannot change it, and
// the dialog shrinks to the reference box. A flag outside 0 to 3 is stored, but Granularity_Click
// then leaves the fields as they are.
void TBible_Reference_Dialog::Set_NoteRangeFlag(int32_t flag) {
  note_range_flag_ = flag;
  GroupBox1->hide();
  fit_width(GroupBox2);
  Granularity_Click(flag);
}

void TBible_Reference_Dialog::Set_Verse_Only_Mode(bool on) {
  // Without a change nothing is touched, so the granularity already set stays.
  if (on == verse_only_mode_) return;
  Granularity_Click(3);
  GroupBox1->setVisible(!on);
  fit_width(on ? static_cast<QWidget*>(GroupBox2) : GroupBox1);
  verse_only_mode_ = on;
}

// Takes a reference over into range_text_ and spreads it over the book, chapter and verse fields.
// An invalid text changes neither; it only shows the message, which also disables OK.
void TBible_Reference_Dialog::Set_RangeText(const std::string& text) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  if (!bible.Is_Valid_Verse_Range(text)) {
    Show_Status(foundation::Substitute_1(foundation::Msg_Is_Not_A_Valid_Verse_357(), text), TYPED_HELP_CONTEXT);
    return;
  }
  range_text_ = text;
  // Setting an equal text again would move the caret to the end while the user is typing, since
  // check_typed comes here with the text just typed.
  if (platform::ui::stored_text(Verse_Reference->text()) != text) Verse_Reference->setText(platform::ui::toolkit_text(text));
  uint32_t first_book, last_book, first_chapter, last_chapter, first_verse, last_verse;
  bible.Bible_Range_Information(text, first_book, last_book, first_chapter, last_chapter, first_verse, last_verse);
  // The list counts from 0: if the first book is number 1, book 43 is row 42.
  Set_Book_Num(int32_t(first_book - bible.First_Bible_Book()));
  Set_Begin_Chapter_Num(int32_t(first_chapter));
  Set_Begin_Verse_Num(int32_t(first_verse));
  Set_End_Chapter_Num(int32_t(last_chapter));
  Set_End_Verse_Num(int32_t(last_verse));
  // The order matters: the chapter count depends on the book row set above, and the verse counts
  // depend on the chapter count.
  update_chapter_count();
  update_verse_counts();
}

void TBible_Reference_Dialog::Set_Book_Num(int32_t book) { Verse_Book_List->setCurrentIndex(book); }

int32_t TBible_Reference_Dialog::Begin_Chapter_Num() const { return number_in(Verse_Begin_Chapter); }
int32_t TBible_Reference_Dialog::Begin_Verse_Num() const { return number_in(Verse_Begin_Verse); }
int32_t TBible_Reference_Dialog::End_Chapter_Num() const { return number_in(Verse_End_Chapter); }
int32_t TBible_Reference_Dialog::End_Verse_Num() const { return number_in(Verse_End_Verse); }

void TBible_Reference_Dialog::Set_Begin_Chapter_Num(int32_t value) { write_number(Verse_Begin_Chapter, value); }

void TBible_Reference_Dialog::Set_Begin_Verse_Num(int32_t value) {
  write_number(Verse_Begin_Verse, value);
  // While the ending verse is hidden it follows the beginning one, so a single verse 16 is held as
  // 16 to 16. isHidden tells whether the field itself was hidden and works before the dialog is on
  // the screen, when isVisible would still be false.
  if (Verse_End_Verse->isHidden()) write_number(Verse_End_Verse, value);
}

void TBible_Reference_Dialog::Set_End_Chapter_Num(int32_t value) { write_number(Verse_End_Chapter, value); }
void TBible_Reference_Dialog::Set_End_Verse_Num(int32_t value) { write_number(Verse_End_Verse, value); }

// ---- Status line, granularity and counts ----

void TBible_Reference_Dialog::Show_Status(const std::string& text, int32_t help_context) {
  // The help context doubles as the error mark: 0 enables OK, any other number disables it. A
  // message that should only inform must therefore be shown with 0.
  Verse_OK_Button->setEnabled(help_context == 0);
  status_text_ = text;
  status_help_context_ = help_context;
  Status_Bar->setText(platform::ui::toolkit_text(text));
  Status_Bar->setToolTip(platform::ui::toolkit_text(text));
  // Without an error, help on the status line leads to the dialog's own topic.
  set_help(Status_Bar, help_context != 0 ? help_context : HELP_CONTEXT);
}

// Shows the fields the granularity needs and gives the hidden ones values that fit it. Codes
// outside 0 to 3 are ignored.
void TBible_Reference_Dialog::Granularity_Click(int32_t granularity) {
  if (granularity < 0 || granularity > 3) return;
  note_range_flag_ = granularity;
  // Indexed by granularity code, so the range button comes before the single verse button here.
  QToolButton* buttons[] = {Verse_Book_Button, Verse_Chapter_Button, Verse_Range_Button, Verse_Single_Button};
  buttons[granularity]->setChecked(true);
  const bool range = granularity == 2;
  const bool chapter_shown = granularity != 0;
  const bool verse_shown = granularity == 2 || granularity == 3;
  Label2->setVisible(range);
  Label3->setVisible(range);
  Label6->setVisible(chapter_shown);
  Verse_Begin_Chapter->setVisible(chapter_shown);
  Label7->setVisible(verse_shown);
  Verse_Begin_Verse->setVisible(verse_shown);
  Label8->setVisible(range);
  Label9->setVisible(range);
  Verse_End_Chapter->setVisible(range);
  Verse_End_Verse->setVisible(range);
  switch (granularity) {
    case 0:
      for (QLineEdit* field : {static_cast<QLineEdit*>(Verse_Begin_Chapter), static_cast<QLineEdit*>(Verse_Begin_Verse),
                               static_cast<QLineEdit*>(Verse_End_Chapter), static_cast<QLineEdit*>(Verse_End_Verse)})
        write_number(field, 1);
      // Set last, because each number written above can run the checks, and compose would then
      // write its own text into this field.
      Verse_Reference->setText(Verse_Book_List->currentText());
      break;
    case 1:
      // A chapter is held as verse 1 of the same chapter at both ends; the text becomes the book
      // and chapter alone, such as "Genesis 3".
      Set_Begin_Verse_Num(1);
      Verse_End_Chapter->setText(Verse_Begin_Chapter->text());
      Set_End_Verse_Num(1);
      Verse_Reference->setText(Verse_Book_List->currentText() + " " + Verse_Begin_Chapter->text());
      break;
    case 3:
      // A single verse is a range whose end equals its beginning. The verse range below needs no
      // such step and keeps the numbers in the fields.
      Verse_End_Chapter->setText(Verse_Begin_Chapter->text());
      Verse_End_Verse->setText(Verse_Begin_Verse->text());
      break;
    default: break;
  }
  update();
}

uint32_t TBible_Reference_Dialog::engine_book() const {
  // With no book selected the index is -1, which is raised to 0 and so stands for the first book.
  return app_core::Bible_Info().First_Bible_Book() + uint32_t(std::max(0, Verse_Book_List->currentIndex()));
}

void TBible_Reference_Dialog::update_chapter_count() {
  chapters_in_book_ = int32_t(app_core::Bible_Info().Chapters_In_Book(engine_book()));
  // A book with a single chapter, such as Jude, leaves no chapter to choose, so the field and the
  // Chapter button are disabled.
  const bool several = chapters_in_book_ > 1;
  Verse_Begin_Chapter->setEnabled(several);
  Verse_Chapter_Button->setEnabled(several);
}

void TBible_Reference_Dialog::update_verse_counts() {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const auto verses_in = [&](int32_t chapter) {
    // A blank or too large chapter gets 0 verses without asking the engine; a blank one reads as
    // -1 and would become a huge number in the cast. chapters_in_book_ must already belong to the
    // current book.
    return chapter >= 1 && chapter <= chapters_in_book_ ? int32_t(bible.Verses_In_Chapter(engine_book(), uint32_t(chapter)))
                                                        : 0;
  };
  verses_in_begin_chapter_ = verses_in(Begin_Chapter_Num());
  verses_in_end_chapter_ = verses_in(End_Chapter_Num());
}

// ---- Checks ----

bool TBible_Reference_Dialog::check_typed() {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const std::string text = platform::ui::stored_text(Verse_Reference->text());
  // The text must first be a valid range and then fit the granularity: "Genesis 3" is taken for a
  // chapter but refused for a verse range.
  bool accepted = bible.Is_Valid_Verse_Range(text);
  if (accepted) {
    switch (note_range_flag_) {
      case 0: accepted = bible.Is_Whole_Book(text); break;
      // A whole book stands for its first chapter, which OK completes it to.
      case 1: accepted = bible.Is_Whole_Chapter(text) || bible.Is_Whole_Book(text); break;
      case 2: accepted = !bible.Is_Whole_Book(text) && !bible.Is_Whole_Chapter(text); break;
      // For a single verse any valid range passes here; OK later completes a whole book or chapter
      // to its first verse.
      default: break;
    }
  }
  if (!accepted) {
    Show_Status(foundation::Msg_Invalid_Reference_354(), TYPED_HELP_CONTEXT);
    return false;
  }
  // Runs while Aspect_Change holds the busy flag, so filling the fields does not start their own
  // checks.
  Set_RangeText(text);
  return true;
}

// Checks a newly chosen book and then the numbers left from the old one, since the new book may be
// shorter: chapter 30 of Genesis does not exist in Jude. The book is looked up through its first
// verse, as in "Genesis 1:1", and a key that is negative as a signed number means it was not
// found.
bool TBible_Reference_Dialog::check_book() {
  current_book_key = app_core::Bible_Info().Book_As_Key(platform::ui::stored_text(Verse_Book_List->currentText()) + " 1:1");
  if (int32_t(current_book_key) < 0) {
    Show_Status(foundation::Msg_Invalid_Book_352(), 3964);
    return false;
  }
  // Must come before the chapter checks, which compare against this count.
  update_chapter_count();
  return check_begin_chapter() && check_end_chapter();
}

bool TBible_Reference_Dialog::check_begin_chapter() {
  // The ending fields are shown for a verse range only, so their being hidden tells the checks
  // which messages and comparisons apply.
  const bool range = !Verse_End_Chapter->isHidden();
  const int32_t chapter = Begin_Chapter_Num();
  if (Verse_Begin_Chapter->text().trimmed().isEmpty()) {
    Show_Status(range ? foundation::Msg_Beginning_Chapter_Is_Blank_106() : foundation::Msg_Chapter_Is_Blank_109(), 3960);
    return false;
  }
  // In a book of 50 chapters, 51 is refused and the message names 50 as the limit.
  if (chapter > chapters_in_book_) {
    const std::string count = std::to_string(chapters_in_book_);
    Show_Status(foundation::Substitute_1(range ? foundation::Msg_Beginning_Chapter_Should_Be_1_102()
                                               : foundation::Msg_Chapter_Should_Be_1_239(),
                                         count),
                3955);
    return false;
  }
  if (range && End_Chapter_Num() < chapter) {
    Show_Status(foundation::Msg_Beginning_Chapter_Cannot_Be_Greater_100(), 3955);
    return false;
  }
  // The limit for the verses belongs to the chapter just accepted, so it is refreshed before the
  // verse is checked against it.
  update_verse_counts();
  return check_begin_verse();
}

bool TBible_Reference_Dialog::check_begin_verse() {
  const bool range = !Verse_End_Verse->isHidden();
  if (Verse_Begin_Verse->text().trimmed().isEmpty()) {
    Show_Status(range ? foundation::Msg_Beginning_Verse_Is_Blank_107() : foundation::Msg_Verse_Is_Blank_112(), 3961);
    return false;
  }
  // For a chapter of 31 verses, 31 passes and 32 is refused. The count comes from the last
  // update_verse_counts.
  if (Begin_Verse_Num() > verses_in_begin_chapter_) {
    Show_Status(foundation::Substitute_1(foundation::Msg_Verse_Should_Be_1_528(), std::to_string(verses_in_begin_chapter_)),
                3957);
    return false;
  }
  if (range && End_Verse_Num() < Begin_Verse_Num()) {
    Show_Status(foundation::Msg_Beginning_Verse_Cannot_Be_Greater_101(), 3957);
    return false;
  }
  return true;
}

bool TBible_Reference_Dialog::check_end_chapter() {
  // Without a verse range there is no ending to check, so a hidden field passes.
  if (Verse_End_Chapter->isHidden()) return true;
  if (Verse_End_Chapter->text().trimmed().isEmpty()) {
    Show_Status(foundation::Msg_Ending_Chapter_Is_Blank_110(), 3960);
    return false;
  }
  if (End_Chapter_Num() > chapters_in_book_) {
    Show_Status(
        foundation::Substitute_1(foundation::Msg_Ending_Chapter_Should_Be_1_281(), std::to_string(chapters_in_book_)),
        3956);
    return false;
  }
  if (End_Chapter_Num() < Begin_Chapter_Num()) {
    Show_Status(foundation::Msg_Ending_Chapter_Cannot_Be_Less_280(), 3955);
    return false;
  }
  // The ending chapter has its own verse count, which check_end_verse reads next.
  update_verse_counts();
  return check_end_verse();
}

bool TBible_Reference_Dialog::check_end_verse() {
  if (Verse_End_Verse->isHidden()) return true;
  if (Verse_End_Verse->text().trimmed().isEmpty()) {
    Show_Status(foundation::Msg_Ending_Verse_Is_Blank_111(), 3961);
    return false;
  }
  // Measured against the ending chapter, whose length can differ from that of the beginning one.
  if (End_Verse_Num() > verses_in_end_chapter_) {
    Show_Status(foundation::Substitute_1(foundation::Msg_Verse_Should_Be_1_528(), std::to_string(verses_in_end_chapter_)),
                3958);
    return false;
  }
  if (End_Verse_Num() < Begin_Verse_Num()) {
    Show_Status(foundation::Msg_Ending_Verse_Cannot_Be_Less_282(), 3957);
    return false;
  }
  return true;
}

// Writes the reference text from the fields once they have passed their checks, in the form the
// engine gives it, and then looks whether the chosen work covers it. Aspect_Change holds the busy
// flag meanwhile, so the new text does not start check_typed.
void TBible_Reference_Dialog::compose() {
  // A blank chapter reads as -1 and would become a huge number in the cast below.
  if (Begin_Chapter_Num() < 0) return;
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t book = engine_book();
  const uint32_t begin_chapter = uint32_t(Begin_Chapter_Num());
  // The checked button decides which numbers count. A whole chapter is passed as verse 1 to its
  // last verse: chapter 3 with 24 verses goes in as 3, 3, 1, 24. A whole book is just its name.
  std::string text;
  if (Verse_Range_Button->isChecked())
    text = bible.Range_In_Single_Book_As_String(book, begin_chapter, uint32_t(End_Chapter_Num()),
                                                uint32_t(Begin_Verse_Num()), uint32_t(End_Verse_Num()));
  else if (Verse_Single_Button->isChecked())
    text = bible.Range_In_Single_Book_As_String(book, begin_chapter, begin_chapter, uint32_t(Begin_Verse_Num()),
                                                uint32_t(Begin_Verse_Num()));
  else if (Verse_Chapter_Button->isChecked())
    text = bible.Range_In_Single_Book_As_String(book, begin_chapter, begin_chapter, 1,
                                                bible.Verses_In_Chapter(book, begin_chapter));
  else
    text = platform::ui::stored_text(Verse_Book_List->currentText());
  Verse_Reference->setText(platform::ui::toolkit_text(text));
  data_check();
}

// Tells on the status line which work is chosen and whether it has something at the reference.
// Both messages carry help context 0, so a work without data there does not stop the user from
// pressing OK.
void TBible_Reference_Dialog::data_check() {
  // The list of works is empty when the dialog is used for a reference alone, and then there is no
  // work to look into.
  if (RefWorks->count() == 0) return;
  const std::string name = platform::ui::stored_text(RefWorks->currentText());
  const int32_t work = app_core::Find_Reference_Work(name);
  // Noted before the test, so a name that is not found also changes the program-wide work.
  reference_work = work;
  if (work < 0) {
    app_core::Report_Application_Error("Error getting an index for " + name);
    return;
  }
  const uint32_t key = app_core::Parse_Bible_Reference(platform::ui::stored_text(Verse_Reference->text()));
  app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
  if (!info) return;
  Show_Status(info->Full_Name(), 0);
  // For a Bible the name is enough; its notes are not looked up.
  if (info->Has_Kind(foundation::DK_Bible)) return;
  const bool commentary = info->Has_Kind(foundation::DK_Commentary);
  // One note on the verse, its chapter or its book is enough for a commentary to count as covering
  // the reference.
  const bool noted = commentary && (info->Has_Note(int32_t(key), foundation::DK_Commentary_Verse) ||
                                    info->Has_Note(int32_t(key), foundation::DK_Commentary_Book) ||
                                    info->Has_Note(int32_t(key), foundation::DK_Commentary_Chapter));
  // A treasury is left with its name, while works of other kinds get the message without a lookup.
  if ((commentary && !noted) || (!commentary && !info->Has_Kind(foundation::DK_Treasury)))
    Show_Status(foundation::Msg_No_Data_For_This_Reference_382(), 0);
}

// The single entry for changes in the fields. Typed text is checked and spread over the fields; a
// changed field is checked and the text is composed from the fields. Both ways write widgets that
// signal back here, and the busy test makes those inner calls return at once.
void TBible_Reference_Dialog::Aspect_Change(TAspect source) {
  if (busy || reference_work == -1) return;
  // Releases the flag on each way out of the function, the early returns included.
  Tbusy held;
  // Clears the message of an earlier failure and enables OK; a check that fails below shows its
  // own message and disables it again.
  Show_Status(std::string(), 0);
  if (source == Reference) {
    if (check_typed()) {
      data_check();
      Verse_OK_Button->setEnabled(true);
      return;
    }
  } else {
    bool passed = false;
    switch (source) {
      case Book_List: passed = check_book(); break;
      // Another work changes no number, so there is nothing to check; compose runs data_check for
      // the new work.
      case Ref_Works: passed = true; break;
      case Begin_Chapter: passed = check_begin_chapter(); break;
      case Begin_Verse: passed = check_begin_verse(); break;
      case End_Chapter: passed = check_end_chapter(); break;
      case End_Verse: passed = check_end_verse(); break;
      default: break;
    }
    if (passed) {
      compose();
      Verse_OK_Button->setEnabled(true);
      return;
    }
  }
  Verse_OK_Button->setEnabled(false);
}

void TBible_Reference_Dialog::Verse_OK_ButtonClick() {
  if (Begin_Chapter_Num() == 0) Set_Begin_Chapter_Num(1);
  if (End_Chapter_Num() == 0) Set_End_Chapter_Num(1);
  // compose changes only the text field, so range_text_ is brought up to date from it before it is
  // completed and handed to the caller.
  Set_RangeText(platform::ui::stored_text(Verse_Reference->text()));
  app_core::TBible_Info& bible = app_core::Bible_Info();
  std::string completed;
  // A chapter was asked for but a book given: "Genesis" becomes "Genesis 1".
  if (note_range_flag_ == 1 && bible.Is_Whole_Book(range_text_)) {
    completed = range_text_ + " 1";
  } else if (note_range_flag_ == 2 || note_range_flag_ == 3) {
    // A verse was asked for: "Genesis" becomes "Genesis 1:1", and "Genesis 3" becomes "Genesis
    // 3:1".
    if (bible.Is_Whole_Book(range_text_))
      completed = range_text_ + " 1:1";
    else if (bible.Is_Whole_Chapter(range_text_))
      completed = range_text_ + ":1";
  }
  if (!completed.empty()) {
    // The change handler takes the completed text over, also when the fields had already
    // composed the same text.
    const QSignalBlocker quiet(Verse_Reference);
    Verse_Reference->setText(platform::ui::toolkit_text(completed));
    // Called directly because the blocked signal cannot do it; check_typed passes the completed
    // text to Set_RangeText, which stores it in range_text_.
    Aspect_Change(Reference);
  }
  done(app_shell::mrOk);
}

// ---- The chooser of the toolbar reference boxes and of the panes ----

namespace {

// The dialog as the panes ask for a reference (a Bible or commentary opened without a place, a
// pane's reference query): captioned as the asker says, the work panel hidden.
class Tpane_reference_dialog final : public app_core::TReference_Dialog_Face {
 public:
  bool Show_Reference_Dialog(const std::string& caption, bool verse_only, int32_t note_range_mode,
                             std::string& text) override {
    TBible_Reference_Dialog dialog(app_core::Main_Window());
    if (!caption.empty()) dialog.setWindowTitle(platform::ui::toolkit_text(caption));
    if (verse_only) dialog.Set_Verse_Only_Mode(true);
    // The text goes in before the granularity, because Granularity_Click derives the hidden fields
    // and the text from the numbers already loaded.
    dialog.Set_RangeText(text);
    dialog.Set_NoteRangeFlag(note_range_mode);
    dialog.RW_Panel_Widget->hide();
    // After a cancel the caller's text stays as it was.
    if (dialog.Show_Modal() != app_shell::mrOk) return false;
    text = dialog.RangeText();
    return true;
  }
};

// Lives as long as the program, since its address is registered below and compared again in
// Finish_Bible_Reference_Dialog.
Tpane_reference_dialog pane_reference_dialog;

}  // namespace

// Registers the dialog twice: as the face the panes call, and as the chooser behind the toolbar's
// reference boxes, which can also offer a list of works.
void Start_Bible_Reference_Dialog() {
  app_core::Set_Reference_Dialog_Face(&pane_reference_dialog);
  app_shell::Set_Bible_Reference_Chooser([](app_shell::TBible_Reference_Request& request) {
    TBible_Reference_Dialog dialog(request.Owner);
    if (request.Verse_Only_Mode) dialog.Set_Verse_Only_Mode(true);
    dialog.Set_RangeText(request.Range_Text);
    dialog.Set_NoteRangeFlag(request.Note_Range_Flag);
    // A negative category asks for a reference alone, and the work panel stays hidden as the
    // constructor left it.
    if (request.Work_Category >= 0) {
      QComboBox& works = *dialog.RefWorks;
      app_core::Fill_Category_Combo_Box(request.Work_Category, works, false, request.Work_Kind, request.Work);
      if (works.count() == 0) {
        dialog.RW_Panel_Widget->hide();
      } else {
        dialog.RW_Panel_Widget->show();
        if (works.count() == 1) {
          works.setCurrentIndex(0);
          // A single work leaves nothing to choose. The disabled box also makes Work_List_Used
          // false further down.
          works.setEnabled(false);
        } else if (request.Work >= 0) {
          dialog.Set_RefWorkNum(request.Work);
        }
        // Records the work selected before the dialog is shown, while Chosen_Work holds the one
        // selected at its end.
        request.Noted_Work = platform::ui::stored_text(works.currentText());
      }
    }
    const bool accepted = dialog.Show_Modal() == app_shell::mrOk;
    // The work chosen counts whether the dialog was accepted or cancelled.
    request.Work_List_Used = !dialog.RW_Panel_Widget->isHidden() && dialog.RefWorks->isEnabled();
    request.Chosen_Work = platform::ui::stored_text(dialog.RefWorks->currentText());
    if (!accepted) return false;
    // The reference, unlike the work, is handed back only when the dialog was accepted.
    request.Range_Text = dialog.RangeText();
    return true;
  });
}

void Finish_Bible_Reference_Dialog() {
  app_shell::Set_Bible_Reference_Chooser(nullptr);
  // Only this dialog is taken back: one registered after it stays.
  app_core::TReference_Dialog_Face* current = app_core::Set_Reference_Dialog_Face(nullptr);
  // The call above has already taken out whatever face was registered, so one that is not this
  // dialog's has to be put back.
  if (current != &pane_reference_dialog) app_core::Set_Reference_Dialog_Face(current);
}

}  // namespace app_dialogs
