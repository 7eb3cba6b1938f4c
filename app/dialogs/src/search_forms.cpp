/*
 * Builds the search pages, one widget per kind of text, on a common base that lays out the phrase
 * box, the work list and the option boxes. A user's change to a phrase, range, section or
 * testament ends in Notify_Criteria, which hands On_Criteria_Changed a validity flag, the two book
 * names and a message. Set_Up fills the lists through Refresh_Domains and picks the starting
 * entries; the constructors leave them empty. Show_Domain later rebuilds a work list from the
 * form's Work, Category and Locked. Code that refills or reselects a list does so under a
 * QSignalBlocker, so that half-finished states are not reported.
 */
#include "app_dialogs/search_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app_core/bible_info.h"
#include "app_core/program_globals.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/help.h"
#include "app_core/reference_texts.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/selection_lists.h"
#include "app_core/work_choice.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

using namespace foundation;
using platform::ui::stored_text;
using platform::ui::toolkit_text;

void set_help(QWidget* control, int32_t context) { control->setProperty(app_core::HELP_CONTEXT_PROPERTY, context); }

// currentText is the edit field's text in an editable box, so a typed book name is returned even
// when it matches no entry.
std::string text_of(const QComboBox* box) { return stored_text(box->currentText()); }

int32_t default_style() { return int32_t(app_core::Bible_Info().Default_Abbreviation_Style()); }

// Selects the item whose text is the work's full name; false when the list lacks it.
bool select_work(QComboBox& box, int32_t work) {
  // A negative number stands for no work. Every failure leaves the selection as it was, so a
  // caller can select a default first and then try a preferred work over it.
  if (work < 0) return false;
  // MatchFixedString compares the whole text but ignores case.
  const int at = box.findText(toolkit_text(app_core::Reference_Work_Name(work)), Qt::MatchFixedString);
  if (at < 0) return false;
  box.setCurrentIndex(at);
  return true;
}

// Clears a work list and refills it; the entry selected before stays selected, else entry 0.
template <typename Fill>
void refill_keeping_selection(QComboBox& box, Fill fill) {
  // Clearing and refilling would emit currentIndexChanged, which the Bible page answers with a
  // report of its criteria.
  const QSignalBlocker quiet(box);
  // Noted by text, not by index, because the refill can move the entry or drop it.
  const QString noted = box.currentIndex() >= 0 ? box.currentText() : QString();
  box.clear();
  fill();
  const int at = noted.isEmpty() ? -1 : box.findText(noted, Qt::MatchExactly);
  // An entry noted at index 3 that comes back at 5 is selected at 5; one that is gone gives 0; a
  // list left empty gives -1, no selection.
  box.setCurrentIndex(at >= 0 ? at : (box.count() > 0 ? 0 : -1));
}

QComboBox* editable_box(QWidget* parent, int32_t help) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  // Without NoInsert, pressing Enter would add the typed text as a new entry and shift the indexes
  // on which TBible_Search::Choose_Range relies.
  box->setInsertPolicy(QComboBox::NoInsert);
  set_help(box, help);
  return box;
}

QComboBox* list_box(QWidget* parent, int32_t help) {
  auto* box = new QComboBox(parent);
  set_help(box, help);
  return box;
}

// A label whose mnemonic moves to the box.
QLabel* label_for(QWidget* box, const std::string& caption, QWidget* parent) {
  auto* label = new QLabel(toolkit_text(caption), parent);
  label->setBuddy(box);
  return label;
}

// A group box of radio buttons, one per caption, in a button group numbered from 0.
QButtonGroup* radio_group(QGroupBox* group, std::initializer_list<std::string> captions) {
  // The button group makes the buttons exclusive and maps each to a number; being a child of the
  // box, it is deleted with it.
  auto* buttons = new QButtonGroup(group);
  auto* layout = new QVBoxLayout(group);
  int id = 0;
  for (const std::string& caption : captions) {
    auto* button = new QRadioButton(toolkit_text(caption), group);
    // Numbers follow the order of the captions, so that order is part of the contract: the third
    // commentary section gets 2, which Get_Kind turns into DK_Commentary_Book.
    buttons->addButton(button, id++);
    layout->addWidget(button);
  }
  return buttons;
}

}  // namespace

// ---- TSearch_Form ----

TSearch_Form::TSearch_Form(QWidget* owner) : QWidget(owner) {
  setWindowFlags(Qt::Widget);
  resize(437, 226);
  // Needed before any of the make_ helpers runs, since they add their widgets through layout().
  // The order of those calls in a constructor is the order from top to bottom on the page.
  new QVBoxLayout(this);
}

// Reports the criteria as valid with no message; a page that has to check its input reports
// through a method of its own.
void TSearch_Form::Changed() { Notify_Criteria(true, Start_Book(), End_Book(), ""); }

std::string TSearch_Form::Phrase_Text() {
  QComboBox* box = Phrase_Control();
  return box ? text_of(box) : "";
}

// Signals are not blocked here, so a text that differs from the present one also sets off the
// box's editTextChanged handler, just as typing does.
void TSearch_Form::Set_Phrase(const std::string& text) {
  if (QComboBox* box = Phrase_Control()) box->setEditText(toolkit_text(text));
}

void TSearch_Form::Notify_Criteria(bool valid, const std::string& start, const std::string& end,
                                   const std::string& message) {
  // The callback is optional; calling an empty std::function would throw.
  if (On_Criteria_Changed) On_Criteria_Changed(valid, start, end, message);
}

// Works in two steps: the form's own work is put in as the only entry, and if the user may choose,
// that entry is replaced by the list of the category. A locked form therefore shows its work in a
// disabled box.
void TSearch_Form::Show_Domain(QComboBox& box) {
  const QSignalBlocker quiet(box);
  box.clear();
  if (Work >= 0) box.addItem(toolkit_text(app_core::Reference_Work_Name(Work)));
  box.setCurrentIndex(box.count() > 0 ? 0 : -1);
  // Only -1 disables the box here, while the name above needs a number of 0 or more.
  const bool enabled = Work != -1 && !Locked;
  box.setEnabled(enabled);
  if (enabled) {
    box.clear();
    // Without a category from a pane, the first category of the form's kind.
    const int32_t category = Category >= 0 ? Category : app_core::Category_List().Find_Kind(Get_Kind());
    app_core::Fill_Category_Combo_Box(category, box, false, Get_Kind(), Work);
  }
}

void TSearch_Form::Fill_Book_Box(QComboBox& box, bool is_start) {
  const QSignalBlocker quiet(box);
  app_core::Fill_All_Books_Combo_Box(default_style(), box);
  // A start box takes the first book and an end box the last, so together they span the whole
  // list. In an empty list, count() - 1 is -1, which selects nothing.
  box.setCurrentIndex(is_start ? 0 : box.count() - 1);
}

QComboBox* TSearch_Form::make_phrase_box(const std::string& caption, int32_t help) {
  phrase_label_ = new QLabel(toolkit_text(caption), this);
  QComboBox* box = editable_box(this, help);
  phrase_label_->setBuddy(box);
  layout()->addWidget(phrase_label_);
  layout()->addWidget(box);
  return box;
}

QComboBox* TSearch_Form::make_work_box(const std::string& caption, int32_t help) {
  work_label_ = new QLabel(toolkit_text(caption), this);
  QComboBox* box = list_box(this, help);
  // The work the user chooses becomes the form's work, so that rebuilding the box keeps it.
  connect(box, &QComboBox::activated, this, [this, box](int index) {
    // The activated signal comes from a user's choice and not from setCurrentIndex, so refilling
    // the box by code leaves Work alone. So does a name that resolves to no work.
    const int32_t chosen = app_core::Find_Reference_Work(stored_text(box->itemText(index)));
    if (chosen >= 0) Work = chosen;
  });
  work_label_->setBuddy(box);
  layout()->addWidget(work_label_);
  layout()->addWidget(box);
  return box;
}

// The arguments are the starting ticks. option_flags reads both boxes without a null test, so a
// page has to call this before its flags are asked for. No handler is attached here: a changed
// tick reports nothing by itself.
void TSearch_Form::make_options(bool footnotes, bool headings) {
  auto* group = new QGroupBox(toolkit_text(Msg_Options_729()), this);
  auto* row = new QHBoxLayout(group);
  search_footnotes_ = new QCheckBox(toolkit_text(Msg_Search_Footnotes_1537()), group);
  exclude_headings_ = new QCheckBox(toolkit_text(Msg_Exclude_Headings_1536()), group);
  search_footnotes_->setChecked(footnotes);
  exclude_headings_->setChecked(headings);
  row->addWidget(search_footnotes_);
  row->addWidget(exclude_headings_);
  layout()->addWidget(group);
}

int32_t TSearch_Form::option_flags() const {
  // Footnotes are bit 1 and excluded headings bit 2, so both ticked give 3. The Bible page starts
  // at 2 and the book and commentary pages at 1.
  return (search_footnotes_->isChecked() ? 1 : 0) | (exclude_headings_->isChecked() ? 2 : 0);
}

// ---- TBible_Search ----

TBible_Search::TBible_Search(QWidget* owner) : TSearch_Form(owner) {
  Kind = DK_Bible;
  help_context_ = 2905;
  Bible_PhraseCombo = make_phrase_box(Msg_Word_Or_Phrase_467(), 2900);
  Bible_DomainCombo = make_work_box(Msg_Bible_Version_To_Search_439(), 2904);
  auto* books = new QWidget(this);
  auto* grid = new QGridLayout(books);
  grid->setContentsMargins(0, 0, 0, 0);
  Bible_StartBookCombo = editable_box(books, 2902);
  Bible_EndBookCombo = editable_box(books, 2903);
  grid->addWidget(label_for(Bible_StartBookCombo, Msg_Start_Book_463(), books), 0, 0);
  grid->addWidget(label_for(Bible_EndBookCombo, Msg_End_Book_447(), books), 0, 1);
  grid->addWidget(Bible_StartBookCombo, 1, 0);
  grid->addWidget(Bible_EndBookCombo, 1, 1);
  SearchRangeGroup = new QGroupBox(toolkit_text(Msg_Search_Range_460()), books);
  // The captions must stand in the order of the range constants, because the button's number is
  // passed to Choose_Range as the range.
  range_buttons = radio_group(SearchRangeGroup, {Msg_Old_Testament_456(), Msg_New_Testament_451(),
                                                 Msg_Whole_Bible_466(), Msg_Custom_Range_442()});
  range_buttons->button(Whole_Bible)->setChecked(true);
  // Placed in the third column across three rows, beside the labels and the book boxes.
  grid->addWidget(SearchRangeGroup, 0, 2, 3, 1);
  layout()->addWidget(books);
  Bible_CaseCheckBox = new QCheckBox(toolkit_text(Msg_Case_Sensitive_232()), this);
  set_help(Bible_CaseCheckBox, 2901);
  layout()->addWidget(Bible_CaseCheckBox);
  make_options(false, true);

  // Connected last, so that building the page reports nothing.
  connect(Bible_PhraseCombo, &QComboBox::editTextChanged, this, [this] { notify(); });
  connect(Bible_DomainCombo, &QComboBox::currentIndexChanged, this, [this] { notify(); });
  connect(range_buttons, &QButtonGroup::idClicked, this, [this](int id) { Choose_Range(id); });
  // textEdited follows the user's typing but not setEditText, so the texts that Choose_Range
  // writes do not come back as edits. A book picked from the list is no typing either, hence the
  // activated connections below.
  connect(Bible_StartBookCombo->lineEdit(), &QLineEdit::textEdited, this, [this] { book_edited(Bible_StartBookCombo); });
  connect(Bible_EndBookCombo->lineEdit(), &QLineEdit::textEdited, this, [this] { book_edited(Bible_EndBookCombo); });
  connect(Bible_StartBookCombo, &QComboBox::activated, this, [this] { book_edited(Bible_StartBookCombo); });
  connect(Bible_EndBookCombo, &QComboBox::activated, this, [this] { book_edited(Bible_EndBookCombo); });
}

int32_t TBible_Search::Range() const { return range_buttons->checkedId(); }

void TBible_Search::notify() {
  // The callback may change controls of this page, which would lead back here; the nested call is
  // dropped instead of recursing.
  if (busy_) return;
  busy_ = true;
  Notify_Criteria(true, text_of(Bible_StartBookCombo), text_of(Bible_EndBookCombo), "");
  // Read after the callback has run, so that a custom range is remembered as the boxes now show
  // it.
  if (Range() == Custom_Range) {
    custom_start_ = text_of(Bible_StartBookCombo);
    custom_end_ = text_of(Bible_EndBookCombo);
  }
  busy_ = false;
}

void TBible_Search::Changed() {
  notify();
  // The rebuild is silent, so the criteria are not reported a second time.
  Show_Domain(*Bible_DomainCombo);
}

void TBible_Search::Choose_Range(int32_t range) {
  // setChecked does not emit idClicked, so this does not call the method again. The range has to
  // be one of the group's numbers, since button() returns null for others.
  range_buttons->button(range)->setChecked(true);
  {
    const QSignalBlocker quiet_start(Bible_StartBookCombo), quiet_end(Bible_EndBookCombo);
    Bible_StartBookCombo->setCurrentIndex(-1);
    Bible_EndBookCombo->setCurrentIndex(-1);
    const int last = Bible_EndBookCombo->count() - 1;
    // Also stores the ends as the custom texts, so that a later switch to Custom_Range starts from
    // the preset last shown and not from an older custom range.
    auto select = [&](int first, int end) {
      Bible_StartBookCombo->setCurrentIndex(first);
      Bible_EndBookCombo->setCurrentIndex(end);
      custom_start_ = text_of(Bible_StartBookCombo);
      custom_end_ = text_of(Bible_EndBookCombo);
    };
    switch (range) {
      // Entries count from 0: the first 39 are 0 to 38 and the next testament begins at 39. This
      // holds only while the boxes list every book in Bible order, as Fill_Book_Box is asked to
      // do.
      case Old_Testament: select(0, 38); break;
      case New_Testament: select(39, last); break;
      case Whole_Bible: select(0, last); break;
      default: {
        app_core::TBible_Info& bible = app_core::Bible_Info();
        // With nothing remembered for an end, the custom range opens at the first or the last book
        // of the Bible.
        if (custom_start_.empty()) custom_start_ = app_core::Bible_Book_Text(bible.First_Bible_Book(), default_style());
        if (custom_end_.empty()) custom_end_ = app_core::Bible_Book_Text(bible.Last_Bible_Book(), default_style());
        Bible_StartBookCombo->setCurrentIndex(Bible_StartBookCombo->findText(toolkit_text(custom_start_)));
        Bible_EndBookCombo->setCurrentIndex(Bible_EndBookCombo->findText(toolkit_text(custom_end_)));
        // Set after the index, because a text that matches no entry gives index -1 and an empty
        // field. A half-typed name is thus put back as the user left it.
        Bible_StartBookCombo->setEditText(toolkit_text(custom_start_));
        Bible_EndBookCombo->setEditText(toolkit_text(custom_end_));
        break;
      }
    }
  }
  // One report for the whole switch, made when both books are in place.
  notify();
}

void TBible_Search::book_edited(QComboBox* box) {
  QLineEdit* edit = box->lineEdit();
  // Text, caret and selection are noted first, because Choose_Range rewrites the edit field and
  // would move the caret under the user's typing.
  const QString typed = edit->text();
  const int caret = edit->cursorPosition();
  const int selection_start = edit->selectionStart(), selection_length = edit->selectedText().size();
  (box == Bible_StartBookCombo ? custom_start_ : custom_end_) = stored_text(typed);
  // The typed text is stored just before this, since Choose_Range fills the boxes from the stored
  // texts. Editing the start book under Whole_Bible thus keeps the typed start and leaves the end
  // at the last book.
  if (Range() != Custom_Range) Choose_Range(Custom_Range);
  {
    const QSignalBlocker quiet(box);
    box->setEditText(typed);
    // selectionStart is -1 when nothing is selected; then only the caret is put back.
    if (selection_start >= 0)
      edit->setSelection(selection_start, selection_length);
    else
      edit->setCursorPosition(caret);
  }
  notify();
}

std::string TBible_Search::Domain_Text() const { return text_of(Bible_DomainCombo); }
std::string TBible_Search::Domain_Item() const {
  return Bible_DomainCombo->currentIndex() >= 0 ? stored_text(Bible_DomainCombo->itemText(Bible_DomainCombo->currentIndex())) : "";
}
std::string TBible_Search::Start_Book() const { return text_of(Bible_StartBookCombo); }
std::string TBible_Search::End_Book() const { return text_of(Bible_EndBookCombo); }

// Reading the phrase has a side effect: in a custom range, a book text that is not in its list is
// stored first, so that Choose_Range can restore it later.
std::string TBible_Search::Phrase_Text() {
  if (Range() == Custom_Range) {
    if (Bible_StartBookCombo->findText(Bible_StartBookCombo->currentText()) < 0) custom_start_ = Start_Book();
    if (Bible_EndBookCombo->findText(Bible_EndBookCombo->currentText()) < 0) custom_end_ = End_Book();
  }
  return TSearch_Form::Phrase_Text();
}

void TBible_Search::Refresh_Domains() {
  refill_keeping_selection(*Bible_DomainCombo,
                           [this] { app_core::Fill_Work_List_Control(DK_Bible, *Bible_DomainCombo, true, -1); });
}

void TBible_Search::Set_Up(int32_t work) {
  Refresh_Domains();
  {
    const QSignalBlocker quiet(Bible_DomainCombo);
    // The default Bible is selected first and the requested work over it; a request the list lacks
    // leaves the default showing.
    select_work(*Bible_DomainCombo, app_core::Default_Bible());
    if (work != -1) select_work(*Bible_DomainCombo, work);
  }
  Fill_Book_Box(*Bible_StartBookCombo, true);
  Fill_Book_Box(*Bible_EndBookCombo, false);
}

// ---- TBook_Search and its kinds ----

TBook_Search::TBook_Search(QWidget* owner, uint8_t kind) : TSearch_Form(owner) {
  Kind = kind;
  // What differs between the kinds: the caption of the work list and the help numbers of the page,
  // the phrase box, the work list and the case box.
  struct Tlook {
    uint8_t kind;
    std::string label;
    int32_t page, phrase, list, case_box;
  };
  const Tlook looks[] = {
      {DK_Book, Msg_Book_To_Search_440(), 2753, 2750, 2752, 2751},
      {DK_Dictionary, Msg_Dictionary_To_Search_443(), 2853, 2850, 2852, 2851},
      {DK_Encyclopedia, Msg_Encyclopedia_To_Search_446(), 2803, 2800, 2802, 2801},
      {DK_Lexicon, Msg_Strongs_To_Search_464(), 5500, 5501, 5503, 5502},
      {DK_Song_Text, Msg_Songs_To_Search_1417(), 7500, 7501, 7503, 7502},
  };
  // A kind without a row of its own gets the look of DK_Book.
  const Tlook* look = &looks[0];
  for (const Tlook& l : looks)
    if (l.kind == kind) look = &l;
  help_context_ = look->page;
  Book_PhraseCombo = make_phrase_box(Msg_Word_Or_Phrase_467(), look->phrase);
  Book_DomainCombo = make_work_box(look->label, look->list);
  Book_CaseCheckBox = new QCheckBox(toolkit_text(Msg_Case_Sensitive_232()), this);
  set_help(Book_CaseCheckBox, look->case_box);
  layout()->addWidget(Book_CaseCheckBox);
  make_options(true, false);
  // Names the base's Changed on purpose: typing reports the criteria without rebuilding the work
  // list at every keystroke, as this class's own Changed would.
  connect(Book_PhraseCombo, &QComboBox::editTextChanged, this, [this] { TSearch_Form::Changed(); });
}

void TBook_Search::Changed() {
  TSearch_Form::Changed();
  Show_Domain(*Book_DomainCombo);
}

std::string TBook_Search::Domain_Text() const { return text_of(Book_DomainCombo); }
std::string TBook_Search::Domain_Item() const {
  return Book_DomainCombo->currentIndex() >= 0 ? stored_text(Book_DomainCombo->itemText(Book_DomainCombo->currentIndex())) : "";
}

int32_t TBook_Search::kind_category() const {
  // The category is found through the script class of the page's kind, not taken from Category, so
  // the full list does not depend on what a pane has set.
  return app_core::Script_Class_Category(app_core::Find_Script_Class(Get_Kind()));
}

void TBook_Search::Refresh_Domains() {
  refill_keeping_selection(*Book_DomainCombo, [this] {
    app_core::Fill_Category_Combo_Box(kind_category(), *Book_DomainCombo, false, Get_Kind(), -1);
  });
}

void TBook_Search::Set_Up(int32_t work) {
  Refresh_Domains();
  const QSignalBlocker quiet(Book_DomainCombo);
  // Either call may fail to find its work; the selection then stays at what the step before it
  // left, down to the entry Refresh_Domains kept.
  select_work(*Book_DomainCombo, app_core::Next_Work_In_Category(kind_category(), -1));
  if (work != -1) select_work(*Book_DomainCombo, work);
}

// These pages differ only in the kind they pass on, which picks their row in the constructor's
// table and the category of their list.
TDictionary_Search::TDictionary_Search(QWidget* owner) : TBook_Search(owner, DK_Dictionary) {}
TEncyclopedia_Search::TEncyclopedia_Search(QWidget* owner) : TBook_Search(owner, DK_Encyclopedia) {}
TLexicon_Search::TLexicon_Search(QWidget* owner) : TBook_Search(owner, DK_Lexicon) {}
TSong_Search::TSong_Search(QWidget* owner) : TBook_Search(owner, DK_Song_Text) {}

// ---- TCommentary_Search ----

TCommentary_Search::TCommentary_Search(QWidget* owner) : TSearch_Form(owner) {
  // Kind holds the general commentary kind, while Get_Kind answers with the kind of the chosen
  // section.
  Kind = DK_Commentary;
  help_context_ = 2706;
  Commentary_PhraseCombo = make_phrase_box(Msg_Word_Or_Phrase_467(), 2700);
  Commentary_DomainCombo = make_work_box(Msg_Commentary_To_Search_441(), 2704);
  Commentary_Section_Group = new QGroupBox(toolkit_text(Msg_Section_To_Search_461()), this);
  set_help(Commentary_Section_Group, 2705);
  section_buttons = radio_group(Commentary_Section_Group, {Msg_Verse_459(), Msg_Chapter_458(), Msg_Book_457()});
  section_buttons->button(0)->setChecked(true);
  layout()->addWidget(Commentary_Section_Group);
  Commentary_CaseCheckBox = new QCheckBox(toolkit_text(Msg_Case_Sensitive_232()), this);
  set_help(Commentary_CaseCheckBox, 2701);
  layout()->addWidget(Commentary_CaseCheckBox);
  // The book range is kept but not offered.
  Commentary_StartBookCombo = editable_box(this, 2702);
  Commentary_EndBookCombo = editable_box(this, 2703);
  // Start_Book and End_Book still read these boxes, so they must exist and be filled although the
  // user cannot reach them.
  for (QComboBox* box : {Commentary_StartBookCombo, Commentary_EndBookCombo}) {
    box->setEnabled(false);
    box->hide();
  }
  make_options(true, false);
  connect(Commentary_PhraseCombo, &QComboBox::editTextChanged, this, [this] { Changed(); });
  // Qt runs handlers in the order they were connected. The one from make_work_box comes first and
  // sets Work, so the list that Changed rebuilds is built for the work just chosen.
  connect(Commentary_DomainCombo, &QComboBox::activated, this, [this] { Changed(); });
  // The section decides Get_Kind, on which the work list depends, so a click has to rebuild the
  // list as well as report.
  connect(section_buttons, &QButtonGroup::idClicked, this, [this] { Changed(); });
}

void TCommentary_Search::Changed() {
  TSearch_Form::Changed();
  Show_Domain(*Commentary_DomainCombo);
}

uint8_t TCommentary_Search::Get_Kind() const {
  switch (section_buttons->checkedId()) {
    case 1: return DK_Commentary_Chapter;
    case 2: return DK_Commentary_Book;
    // Covers the first button and also -1, the number given when none is checked.
    default: return DK_Commentary_Verse;
  }
}

void TCommentary_Search::Set_Kind(uint8_t kind) {
  // A kind that is no commentary section gives -1 and leaves the choice as it is. Checking a
  // button by code emits no idClicked, so nothing is reported or rebuilt until Changed runs.
  const int id = kind == DK_Commentary_Book ? 2 : kind == DK_Commentary_Chapter ? 1 : kind == DK_Commentary_Verse ? 0 : -1;
  if (id >= 0) section_buttons->button(id)->setChecked(true);
}

std::string TCommentary_Search::Domain_Text() const { return text_of(Commentary_DomainCombo); }
std::string TCommentary_Search::Domain_Item() const {
  return Commentary_DomainCombo->currentIndex() >= 0
             ? stored_text(Commentary_DomainCombo->itemText(Commentary_DomainCombo->currentIndex()))
             : "";
}
std::string TCommentary_Search::Start_Book() const { return text_of(Commentary_StartBookCombo); }
std::string TCommentary_Search::End_Book() const { return text_of(Commentary_EndBookCombo); }

void TCommentary_Search::Refresh_Domains() {
  refill_keeping_selection(*Commentary_DomainCombo, [this] {
    // Asks for DK_Commentary and not Get_Kind, so this list is the same whichever section is
    // chosen.
    app_core::Fill_Category_Combo_Box(app_core::Category_List().Find_Kind(DK_Commentary), *Commentary_DomainCombo,
                                      false, DK_Commentary, -1);
  });
  Fill_Book_Box(*Commentary_StartBookCombo, true);
  Fill_Book_Box(*Commentary_EndBookCombo, false);
}

void TCommentary_Search::Set_Up(int32_t work) {
  Refresh_Domains();
  if (work >= 0) {
    const QSignalBlocker quiet(Commentary_DomainCombo);
    // A requested commentary that is not in the list leaves the box without a selection, so that
    // no other work appears in its place. A negative number keeps what Refresh_Domains selected.
    if (!select_work(*Commentary_DomainCombo, work)) Commentary_DomainCombo->setCurrentIndex(-1);
  }
}

// ---- TEnglishmans_Search ----

TEnglishmans_Search::TEnglishmans_Search(QWidget* owner) : TSearch_Form(owner) {
  Kind = DK_Englishmans;
  help_context_ = 3004;
  Englishmans_StrongsCombo = make_phrase_box(Msg_Strongs_Number_465(), 3000);
  auto* books = new QWidget(this);
  auto* grid = new QGridLayout(books);
  grid->setContentsMargins(0, 0, 0, 0);
  Englishmans_StartBookCombo = editable_box(books, 3002);
  Englishmans_EndBookCombo = editable_box(books, 3003);
  grid->addWidget(label_for(Englishmans_StartBookCombo, Msg_Start_Book_463(), books), 0, 0);
  grid->addWidget(label_for(Englishmans_EndBookCombo, Msg_End_Book_447(), books), 0, 1);
  grid->addWidget(Englishmans_StartBookCombo, 1, 0);
  grid->addWidget(Englishmans_EndBookCombo, 1, 1);
  layout()->addWidget(books);
  Englishmans_TestamentGroup = new QGroupBox(toolkit_text(Msg_Select_Testament_To_Use_462()), this);
  set_help(Englishmans_TestamentGroup, 3001);
  auto* row = new QHBoxLayout(Englishmans_TestamentGroup);
  Old_Testament_Radio_Button = new QRadioButton(toolkit_text(Msg_Old_400()), Englishmans_TestamentGroup);
  New_Testament_Radio_Button = new QRadioButton(toolkit_text(Msg_New_379()), Englishmans_TestamentGroup);
  row->addWidget(Old_Testament_Radio_Button);
  row->addWidget(New_Testament_Radio_Button);
  layout()->addWidget(Englishmans_TestamentGroup);
  Old_Testament_Radio_Button->setChecked(true);
  // A testament whose Strong's-tagged text is not installed cannot be chosen.
  if (app_core::Find_Fixed_Work("BHS (Strong's)") < 0) {
    // With this text absent the other testament is the only choice left, so its button is checked
    // and then disabled too. The next test runs afterwards and has the last word: if both texts
    // are absent, the old testament ends up checked and both buttons disabled.
    Old_Testament_Radio_Button->setEnabled(false);
    New_Testament_Radio_Button->setChecked(true);
    New_Testament_Radio_Button->setEnabled(false);
  }
  if (app_core::Find_Fixed_Work("TR (Strong's)") < 0) {
    New_Testament_Radio_Button->setEnabled(false);
    Old_Testament_Radio_Button->setChecked(true);
    Old_Testament_Radio_Button->setEnabled(false);
  }
  // clicked follows only a user's click here, which is why Set_Testament calls Testament_Click
  // itself.
  connect(Old_Testament_Radio_Button, &QRadioButton::clicked, this, [this] { Testament_Click(true); });
  connect(New_Testament_Radio_Button, &QRadioButton::clicked, this, [this] { Testament_Click(false); });
  connect(Englishmans_StrongsCombo, &QComboBox::editTextChanged, this, [this] { notify(); });
  connect(Englishmans_StartBookCombo, &QComboBox::editTextChanged, this, [this] { notify(); });
  connect(Englishmans_EndBookCombo, &QComboBox::editTextChanged, this, [this] { notify(); });
}

void TEnglishmans_Search::notify() {
  std::string message;
  // The same number can be judged differently for each testament, so a change of testament has to
  // come through here again. Invalid input is reported too, with the message that explains it.
  const bool valid = app_core::Validate_Strongs_Numbers(New_Testament_Radio_Button->isChecked(),
                                                        text_of(Englishmans_StrongsCombo), message);
  Notify_Criteria(valid, Start_Book(), End_Book(), message);
}

void TEnglishmans_Search::fill_books(bool old) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const int32_t first = int32_t(old ? bible.First_Bible_Book() : bible.First_New_Testament());
  // The old testament ends one before the first book of the new: were that book number 40, the
  // range would end at 39. Both boxes get the same books.
  const int32_t last = int32_t(old ? bible.First_New_Testament() - 1 : bible.Last_Bible_Book());
  // Both boxes report on every text change, so without the blockers the callback would see books
  // of two testaments mixed during the refill.
  const QSignalBlocker quiet_start(Englishmans_StartBookCombo), quiet_end(Englishmans_EndBookCombo);
  app_core::Fill_Book_Combo_Box(default_style(), *Englishmans_StartBookCombo, first, last);
  app_core::Fill_Book_Combo_Box(default_style(), *Englishmans_EndBookCombo, first, last);
}

void TEnglishmans_Search::Testament_Click(bool old) {
  fill_books(old);
  {
    const QSignalBlocker quiet_start(Englishmans_StartBookCombo), quiet_end(Englishmans_EndBookCombo);
    // The old choice belongs to the other testament's list, so the range goes back to the whole of
    // the new one before the single report below.
    Englishmans_StartBookCombo->setCurrentIndex(0);
    Englishmans_EndBookCombo->setCurrentIndex(Englishmans_EndBookCombo->count() - 1);
  }
  notify();
}

std::string TEnglishmans_Search::Domain_Text() const {
  // These names must stay the same as those looked up in the constructor, which decide whether a
  // testament can be chosen.
  return Old_Testament_Radio_Button->isChecked() ? "BHS (Strong's)" : "TR (Strong's)";
}
std::string TEnglishmans_Search::Start_Book() const { return text_of(Englishmans_StartBookCombo); }
std::string TEnglishmans_Search::End_Book() const { return text_of(Englishmans_EndBookCombo); }

// Refills the books for the testament now checked, but neither chooses a range nor reports.
void TEnglishmans_Search::Refresh_Domains() { fill_books(Old_Testament_Radio_Button->isChecked()); }

void TEnglishmans_Search::Set_Up(int32_t) {
  Refresh_Domains();
  const QSignalBlocker quiet_start(Englishmans_StartBookCombo), quiet_end(Englishmans_EndBookCombo);
  Englishmans_StartBookCombo->setCurrentIndex(0);
  Englishmans_EndBookCombo->setCurrentIndex(Englishmans_EndBookCombo->count() - 1);
  // The caller's work number is ignored: the page's work is the one found under this short name,
  // whatever was asked for.
  Work = app_core::Find_Reference_Work_By_Short_Name("KJV");
}

void TEnglishmans_Search::Set_Testament(bool old) {
  QRadioButton* button = old ? Old_Testament_Radio_Button : New_Testament_Radio_Button;
  // Leaving early keeps the book range the user has set, which Testament_Click would reset to the
  // whole testament.
  if (button->isChecked()) return;
  button->setChecked(true);
  Testament_Click(old);
}

}  // namespace app_dialogs
