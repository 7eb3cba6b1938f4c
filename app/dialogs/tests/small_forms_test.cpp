// The word-count form, the question-and-answer form and the music playback options on Qt's offscreen platform over a
// configuration store of their own, driven with key presses and clicks; their pictures go to the
// build folder's tests/dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QScreen>
#include <QTextCursor>
#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_dialogs/music_options_dialog.h"
#include "app_dialogs/qa_form.h"
#include "app_dialogs/word_count_form.h"
#include "app_shell/pane_parts.h"
#include "dialog_fixture.h"

namespace {

using app_dialogs::TQA_Form;
using app_dialogs::TWord_Count_Form;

void Save_Picture(QWidget& widget, const std::string& name) {
  EXPECT_TRUE(dialog_test::Save_Dialog_Picture(widget, name)) << name;
}

class Small_Forms : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_shell::Start_Pane_Parts();
    app_core::Register_Help_Viewer([this](int32_t context, bool) { help_shown_.push_back(context); });
  }
  void TearDown() override {
    app_core::Register_Help_Viewer({});
    app_core::Set_Main_Window(nullptr);
    app_shell::Finish_Pane_Parts();
    Store_Test::TearDown();
  }
  std::vector<int32_t> help_shown_;
};

// The figures the opener counted stand right-aligned beside their names; OK (Return) closes the
// form with OK and Help shows the form's topic.
TEST_F(Small_Forms, WordCountShowsTheFourFiguresBesideTheirNames) {
  struct Case {
    const char* picture;
    std::array<int32_t, 4> figures;  // words, characters, with spaces, paragraphs
  } cases[] = {{"word_count_empty", {0, 0, 0, 0}}, {"word_count_figures", {1204, 5630, 6841, 37}}};
  for (const Case& c : cases) {
    TWord_Count_Form form;
    form.Set_Figures(c.figures[0], c.figures[1], c.figures[2], c.figures[3]);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Word count");
    const std::vector<std::pair<QLabel*, QLabel*>> rows = {{form.Label2, form.Words},
                                                           {form.Label3, form.Chars},
                                                           {form.Label4, form.Chars_With_Spaces},
                                                           {form.Label5, form.Paragraphs}};
    const char* names[] = {"Words", "Characters (no spaces)", "Characters (with spaces)", "Paragraphs"};
    EXPECT_EQ(form.Label1->text(), "Statistics:");
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& [name, figure] = rows[i];
      EXPECT_EQ(name->text(), names[i]);
      EXPECT_EQ(figure->text(), QString::number(c.figures[i])) << c.picture << " " << names[i];
      EXPECT_TRUE(figure->alignment() & Qt::AlignRight) << names[i];
      // Each figure stands on its name's line, to its right, inside the form.
      EXPECT_TRUE(figure->isVisible());
      EXPECT_GT(figure->x(), name->x() + name->width() - 1) << names[i];
      EXPECT_LT(std::abs(figure->geometry().center().y() - name->geometry().center().y()), 3) << names[i];
      EXPECT_LE(figure->geometry().right(), form.width()) << names[i];
    }
    Save_Picture(form, c.picture);
    QTest::mouseClick(form.Help_Button, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << c.picture;
    EXPECT_EQ(form.result(), app_shell::mrOk) << c.picture;
  }
  EXPECT_EQ(help_shown_, std::vector<int32_t>({27400, 27400}));
}

TEST(QA_Buttons, WideAndNarrowPanels) {
  struct Case {
    int32_t panel;
    std::array<int32_t, 3> widths, lefts;
  } cases[] = {
      // Wide: OK at 12, Cancel centred, Help 12 from the right edge.
      {300, {75, 75, 75}, {12, 112, 213}},
      {400, {60, 90, 75}, {12, 155, 313}},
      // Exactly 24 wider than the buttons still counts as wide.
      {249, {75, 75, 75}, {12, 87, 162}},
      // Narrower: a quarter of the free width before each button.
      {248, {75, 75, 75}, {5, 85, 165}},
      {233, {75, 75, 75}, {2, 79, 156}},
      // No free width at all: the buttons touch.
      {200, {75, 75, 75}, {0, 75, 150}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app_dialogs::QA_Button_Lefts(c.panel, c.widths), c.lefts) << c.panel;
}

// Escape reports Abort wherever the focus is; OK keeps the typed answer; Cancel is Cancel.
TEST_F(Small_Forms, QuestionFormEscapeReportsAbortAndOkKeepsTheAnswer) {
  struct Case {
    const char* name;
    std::function<void(TQA_Form&)> step;
    int32_t result;
  } cases[] = {
      {"Escape in the memo", [](TQA_Form& form) { QTest::keyClick(form.Memo, Qt::Key_Escape); }, app_shell::mrAbort},
      {"Escape on a button",
       [](TQA_Form& form) {
         form.Cancel_Button->setFocus();
         QTest::keyClick(form.Cancel_Button, Qt::Key_Escape);
       },
       app_shell::mrAbort},
      {"Cancel", [](TQA_Form& form) { QTest::mouseClick(form.Cancel_Button, Qt::LeftButton); }, app_shell::mrCancel},
      {"OK", [](TQA_Form& form) { QTest::mouseClick(form.OK_Button, Qt::LeftButton); }, app_shell::mrOk},
  };
  for (const Case& c : cases) {
    TQA_Form form;
    form.Start("Lesson 1, question 2", "In the beginning");
    form.show();
    form.activateWindow();
    form.Memo->setFocus();
    form.Memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.Memo, " was the Word");
    c.step(form);
    EXPECT_FALSE(form.isVisible()) << c.name;
    EXPECT_EQ(form.result(), c.result) << c.name;
    EXPECT_EQ(form.Answer(), "In the beginning was the Word") << c.name;
  }
}

// Without a remembered place the form opens with its right edge at the main window's right edge,
// centred vertically; its buttons are laid out in the panel; Help shows its topic.
TEST_F(Small_Forms, QuestionFormOpensAtTheMainWindowsRightEdge) {
  QWidget main;
  main.setGeometry(40, 30, 700, 500);
  main.show();
  app_core::Set_Main_Window(&main);
  TQA_Form form;
  form.Start("Question 1", "An answer");
  form.show();
  EXPECT_EQ(form.windowTitle(), "Question 1");
  EXPECT_EQ(form.frameGeometry().right(), main.frameGeometry().right());
  const QRect area = form.screen()->availableGeometry();
  EXPECT_LE(std::abs(form.frameGeometry().center().y() - area.center().y()), 40);
  EXPECT_EQ(form.OK_Button->x(), 12);
  EXPECT_EQ(form.Help_Button->geometry().right() + 1, form.Button_Panel->width() - 12);
  EXPECT_GT(form.Memo->font().pointSize(), main.font().pointSize());
  Save_Picture(form, "qa_form");
  QTest::mouseClick(form.Help_Button, Qt::LeftButton);
  EXPECT_EQ(help_shown_, std::vector<int32_t>({27100}));
  form.done(app_shell::mrCancel);
}

// Both boxes start clear; OK keeps what was ticked, Cancel and Escape put back what the boxes
// showed when the dialog opened, however often they were clicked meanwhile.
TEST_F(Small_Forms, MusicOptionsCancelPutsTheShownStatesBack) {
  app_dialogs::TMusic_Options_Dialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Music playback options");
  EXPECT_FALSE(dialog.Repeat_Mode->isChecked());
  EXPECT_FALSE(dialog.Shuffle->isChecked());
  struct Case {
    const char* name;
    std::vector<QCheckBox* app_dialogs::TMusic_Options_Dialog::*> clicked;
    bool ok;  // OK, else Cancel or Escape
    bool escape;
    bool repeat, shuffle;  // the states afterwards
  } cases[] = {
      {"Repeat ticked, OK", {&app_dialogs::TMusic_Options_Dialog::Repeat_Mode}, true, false, true, false},
      {"Shuffle ticked, Repeat cleared, Cancel",
       {&app_dialogs::TMusic_Options_Dialog::Shuffle, &app_dialogs::TMusic_Options_Dialog::Repeat_Mode},
       false, false, true, false},
      {"Shuffle ticked twice, Repeat cleared, Escape",
       {&app_dialogs::TMusic_Options_Dialog::Shuffle, &app_dialogs::TMusic_Options_Dialog::Shuffle,
        &app_dialogs::TMusic_Options_Dialog::Repeat_Mode},
       false, true, true, false},
      {"Shuffle ticked, OK", {&app_dialogs::TMusic_Options_Dialog::Shuffle}, true, false, true, true},
  };
  for (const Case& c : cases) {
    dialog.show();
    // A click on the box itself, at the left end of the check box's line.
    for (auto box : c.clicked) QTest::mouseClick(dialog.*box, Qt::LeftButton, {}, QPoint(6, (dialog.*box)->height() / 2));
    if (std::string(c.name) == "Shuffle ticked, OK") Save_Picture(dialog, "song_music_options");
    if (c.ok)
      QTest::mouseClick(dialog.OK_Button, Qt::LeftButton);
    else if (c.escape)
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else
      QTest::mouseClick(dialog.Cancel_Button, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_EQ(dialog.Repeat_Mode->isChecked(), c.repeat) << c.name;
    EXPECT_EQ(dialog.Shuffle->isChecked(), c.shuffle) << c.name;
  }
  QTest::mouseClick(dialog.Help_Button, Qt::LeftButton);
  EXPECT_EQ(help_shown_, std::vector<int32_t>({28500}));
}

}  // namespace
