// The "Verse Reference" dialog against the real canon: typed references and the book list and
// number fields at each granularity, the status line's message and OK's state for each, what OK
// returns, a book of one chapter, an opener that fixes the granularity, and pictures of the dialog.
#include <gtest/gtest.h>

#include <functional>

#include "app_dialogs/bible_reference_dialog.h"
#include "app_display/int_edit.h"
#include "canon_fixture.h"

namespace {

using app_dialogs::TBible_Reference_Dialog;

class Verse_Reference : public canon_test::Canon_Test {};

constexpr int32_t GENESIS = 0, OBADIAH = 30, JOHN = 42;

// Sets the fields as the user would, in the order given: each change runs the checks.
void fields(TBible_Reference_Dialog& d, int32_t book, std::initializer_list<std::pair<QLineEdit*, int>> values) {
  d.Set_Book_Num(book);
  d.Aspect_Change(TBible_Reference_Dialog::Book_List);
  for (const auto& [field, value] : values) field->setText(QString::number(value));
}

TEST_F(Verse_Reference, TypedAndFieldInputAtEachGranularity) {
  struct Tcase {
    const char* what;
    int32_t granularity;
    std::function<void(TBible_Reference_Dialog&)> input;
    bool press_ok;
    std::string status;  // the status line after the input
    bool ok_enabled;
    std::string range;   // RangeText at the end ("" when not looked at)
  };
  const std::string genesis = Book(GENESIS), obadiah = Book(OBADIAH), john = Book(JOHN);
  const Tcase cases[] = {
      // A book of one chapter is a whole chapter too: OK completes it to its chapter.
      {"a whole book of one chapter typed, granularity 1, then OK", 1,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(obadiah)); }, true, "",
       true, obadiah + " 1"},
      // A book of many chapters is taken at granularity 1 too, and OK completes it to its first
      // chapter.
      {"a whole book of many chapters typed, granularity 1", 1,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(genesis)); }, false, "",
       true, genesis},
      {"a whole book of many chapters typed, granularity 1, then OK", 1,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john)); }, true, "", true,
       john + " 1"},
      {"a whole chapter typed, granularity 1, then OK", 1,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john + " 3")); }, true, "",
       true, john + " 3"},
      {"a single verse typed, granularity 1", 1,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john + " 3:16")); }, false,
       "Invalid reference", false, ""},
      {"a whole book typed, granularity 0, then OK", 0,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(genesis)); }, true, "",
       true, genesis},
      {"a whole chapter typed, single verse, then OK", 3,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john + " 3")); }, true, "",
       true, john + " 3:1"},
      {"3:16 to 4:2 through the fields", 2,
       [](TBible_Reference_Dialog& d) {
         fields(d, JOHN,
                {{d.Verse_End_Chapter, 4}, {d.Verse_End_Verse, 2}, {d.Verse_Begin_Chapter, 3}, {d.Verse_Begin_Verse, 16}});
       },
       false, "Beginning verse cannot be greater than ending verse", false, ""},
      {"3:16 to 4:2 typed, granularity 2", 2,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john + " 3:16-4:2")); },
       false, "", true, john + " 3:16-4:2"},
      {"a typed whole chapter at granularity 2", 2,
       [&](TBible_Reference_Dialog& d) { d.Verse_Reference->setText(QString::fromStdString(john + " 3")); }, false,
       "Invalid reference", false, ""},
      {"a typed text that is no reference", 3,
       [](TBible_Reference_Dialog& d) { d.Verse_Reference->setText("Hezekiah 9:9"); }, false, "Invalid reference",
       false, ""},
      {"begin chapter above the count, single verse", 3,
       [](TBible_Reference_Dialog& d) { fields(d, GENESIS, {{d.Verse_Begin_Verse, 1}, {d.Verse_Begin_Chapter, 51}}); },
       false, "Chapter should be 1-50", false, ""},
      {"begin chapter above the count, verse range", 2,
       [](TBible_Reference_Dialog& d) {
         fields(d, GENESIS, {{d.Verse_End_Chapter, 60}, {d.Verse_Begin_Verse, 1}, {d.Verse_Begin_Chapter, 51}});
       },
       false, "Beginning chapter should be 1-50", false, ""},
      {"end verse above the end chapter's count", 2,
       [](TBible_Reference_Dialog& d) {
         fields(d, JOHN,
                {{d.Verse_Begin_Chapter, 3}, {d.Verse_Begin_Verse, 1}, {d.Verse_End_Chapter, 4}, {d.Verse_End_Verse, 60}});
       },
       false, "Verse should be 1-54", false, ""},
      {"a blank begin chapter", 3, [](TBible_Reference_Dialog& d) { fields(d, JOHN, {}); d.Verse_Begin_Chapter->clear(); },
       false, "Chapter is blank", false, ""},
      {"a single verse through the fields, then OK", 3,
       [](TBible_Reference_Dialog& d) { fields(d, JOHN, {{d.Verse_Begin_Chapter, 3}, {d.Verse_Begin_Verse, 16}}); },
       true, "", true, john + " 3:16"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TBible_Reference_Dialog dialog;
    dialog.Set_RefWorkNum(0);
    dialog.Set_NoteRangeFlag(c.granularity);
    c.input(dialog);
    if (c.press_ok) {
      ASSERT_TRUE(dialog.Verse_OK_Button->isEnabled()) << dialog.Status_Text();
      dialog.Verse_OK_ButtonClick();
      EXPECT_EQ(dialog.result(), app_shell::mrOk);
    }
    EXPECT_EQ(dialog.Status_Text(), c.status);
    EXPECT_EQ(dialog.Verse_OK_Button->isEnabled(), c.ok_enabled);
    if (!c.range.empty()) EXPECT_EQ(dialog.RangeText(), c.range);
  }
}

// A reference written by an opener is split into the book and the four numbers.
TEST_F(Verse_Reference, RangeTextFillsTheFields) {
  TBible_Reference_Dialog dialog;
  dialog.Set_NoteRangeFlag(2);
  const std::string text = Book(JOHN) + " 3:16-4:2";
  dialog.Set_RangeText(text);
  EXPECT_EQ(dialog.RangeText(), text);
  EXPECT_EQ(dialog.Book_Num(), JOHN);
  EXPECT_EQ(dialog.Begin_Chapter_Num(), 3);
  EXPECT_EQ(dialog.Begin_Verse_Num(), 16);
  EXPECT_EQ(dialog.End_Chapter_Num(), 4);
  EXPECT_EQ(dialog.End_Verse_Num(), 2);
  EXPECT_EQ(dialog.Chapters_In_Book(), 21);
  EXPECT_EQ(dialog.Verses_In_Begin_Chapter(), 36);
  EXPECT_EQ(dialog.Verses_In_End_Chapter(), 54);
  // Text that is no reference changes nothing and says so.
  dialog.Set_RangeText("Nowhere 1:1");
  EXPECT_EQ(dialog.RangeText(), text);
  EXPECT_EQ(dialog.Status_Text(), "Nowhere 1:1 is not a valid verse or verse range!");
}

// Obadiah has one chapter: the begin-chapter field and the Chapter button are disabled, and
// enabled again for a book of several chapters.
TEST_F(Verse_Reference, ABookOfOneChapterDisablesTheChapterChoice) {
  TBible_Reference_Dialog dialog;
  dialog.Set_RefWorkNum(0);
  for (const auto& [book, several] : {std::pair{OBADIAH, false}, std::pair{JOHN, true}}) {
    SCOPED_TRACE(book);
    fields(dialog, book, {});
    EXPECT_EQ(dialog.Verse_Begin_Chapter->isEnabled(), several);
    EXPECT_EQ(dialog.Verse_Chapter_Button->isEnabled(), several);
  }
}

// An opener that sets the granularity hides the buttons and narrows the dialog; the verse-only
// mode of the reference boxes does the same with single verses pressed.
TEST_F(Verse_Reference, OpenersThatFixTheGranularityHideTheButtons) {
  TBible_Reference_Dialog wide;
  EXPECT_FALSE(wide.GroupBox1->isHidden());
  for (int32_t flag = 0; flag <= 3; ++flag) {
    SCOPED_TRACE(flag);
    TBible_Reference_Dialog dialog;
    dialog.Set_NoteRangeFlag(flag);
    EXPECT_TRUE(dialog.GroupBox1->isHidden());
    EXPECT_EQ(dialog.width(), dialog.GroupBox2->geometry().right() + 1 + 14);
    EXPECT_LT(dialog.width(), wide.width());
    EXPECT_EQ(dialog.NoteRangeFlag(), flag);
  }
  TBible_Reference_Dialog verse_only;
  verse_only.Set_Verse_Only_Mode(true);
  EXPECT_TRUE(verse_only.GroupBox1->isHidden());
  EXPECT_TRUE(verse_only.Verse_Single_Button->isChecked());
  EXPECT_TRUE(verse_only.Verse_End_Verse->isHidden());
}

// Pictures of the dialog at each granularity, to be looked at.
TEST_F(Verse_Reference, PicturesOfEachGranularity) {
  const char* names[] = {"book", "chapter", "verse_range", "single_verse"};
  for (int32_t flag = 0; flag <= 3; ++flag) {
    TBible_Reference_Dialog dialog;
    dialog.Set_RefWorkNum(0);
    dialog.Set_RangeText(Book(JOHN) + " 3:16");
    // The buttons stay: each granularity as its button's click sets it.
    dialog.Granularity_Click(flag);
    dialog.show();
    Picture(dialog, std::string("verse_reference_") + names[flag]);
    dialog.done(app_shell::mrCancel);
  }
}

}  // namespace
