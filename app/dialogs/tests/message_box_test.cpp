// The program's message box form (help contexts, buttons, answers, size grown by whole lines, the
// keys the form sees first), its headless answer, and the commentary question's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sstream>

#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/preferences.h"
#include "app_dialogs/commentary_error_dialog.h"
#include "app_dialogs/message_box.h"
#include "dialog_fixture.h"
#include "platform/msgbox.h"

namespace {

using app_dialogs::TMessage_Box;

int32_t help_of(const QWidget* control) {
  return control ? control->property(app_core::HELP_CONTEXT_PROPERTY).toInt() : -1;
}

TEST(MessageBoxForm, HelpContextsCountFromTheBoxContext) {
  dialog_test::Application();
  struct Tcase {
    int32_t context;
    bool yes_no;
    const char* check;
    std::vector<int32_t> expected;  // form, OK, Help, No, check box (-1: no such control)
  } cases[] = {
      {300, true, "Don't ask this question again", {300, 301, 302, 303, 304}},
      {300, false, "", {300, 301, 302, -1, -1}},
      {0, true, "Don't ask this question again", {0, 0, 0, 0, 0}},
  };
  for (const Tcase& k : cases) {
    TMessage_Box form("", "Delete the work?", k.context, k.check, k.yes_no,
                           k.yes_no ? app_core::BOX_YES_NO : app_core::BOX_OK, false);
    const std::vector<int32_t> contexts = {help_of(&form), help_of(form.OK_Button), help_of(form.Message_Help),
                                           help_of(form.No_Button), help_of(form.Check_Box)};
    EXPECT_EQ(contexts, k.expected) << k.context << " " << k.yes_no;
  }
}

// Each way out of a box and its answer; closing a Yes/No box answers No whatever its default.
TEST(MessageBoxForm, AnswersOfEachWayOut) {
  dialog_test::Application();
  struct Tcase {
    const char* what;
    bool yes_no;
    int32_t kind;
    const char* action;
    int32_t answer;
  } cases[] = {
      {"OK", false, app_core::BOX_OK, "ok", app_core::RESULT_OK},
      {"OK box closed with Esc", false, app_core::BOX_OK, "esc", app_core::RESULT_OK},
      {"Yes", true, app_core::BOX_YES_NO, "ok", app_core::RESULT_YES},
      {"No", true, app_core::BOX_YES_NO, "no", app_core::RESULT_NO},
      {"Esc on a box whose default is Yes", true, app_core::BOX_YES_NO, "esc", app_core::RESULT_NO},
      {"close button on a box whose default is Yes", true, app_core::BOX_YES_NO, "close", app_core::RESULT_NO},
      {"Esc on a box whose default is No", true, app_core::BOX_YES_NO_DEFAULT_NO, "esc", app_core::RESULT_NO},
      {"Enter on a box whose default is No", true, app_core::BOX_YES_NO_DEFAULT_NO, "enter", app_core::RESULT_NO},
      {"Enter on an OK box", false, app_core::BOX_OK, "enter", app_core::RESULT_OK},
  };
  for (const Tcase& k : cases) {
    TMessage_Box form("Replace", "Replace the clipboard?", 0, "", k.yes_no, k.kind, false);
    form.show();
    const std::string action = k.action;
    if (action == "ok")
      QTest::mouseClick(form.OK_Button, Qt::LeftButton);
    else if (action == "no")
      QTest::mouseClick(form.No_Button, Qt::LeftButton);
    else if (action == "esc")
      QTest::keyClick(&form, Qt::Key_Escape);
    else if (action == "enter")
      QTest::keyClick(&form, Qt::Key_Return);
    else
      form.close();
    EXPECT_FALSE(form.isVisible()) << k.what;
    EXPECT_EQ(form.Answer(), k.answer) << k.what;
  }
}

TEST(MessageBoxForm, ButtonsAndCheckBox) {
  dialog_test::Application();
  TMessage_Box plain("", "Done.", 0, "", false, app_core::BOX_OK, false);
  EXPECT_EQ(plain.OK_Button->text(), "&OK");
  EXPECT_EQ(plain.Message_Help->text(), "&Help");
  EXPECT_TRUE(plain.OK_Button->isDefault());
  EXPECT_EQ(plain.Button_Panel->width(), 174);
  EXPECT_EQ(plain.windowTitle(), QGuiApplication::applicationDisplayName()) << "no caption: the application's title";

  TMessage_Box yes_no("Delete", "Delete it?", 0, "Don't ask again", true, app_core::BOX_YES_NO_DEFAULT_NO, true);
  EXPECT_EQ(yes_no.windowTitle(), "Delete");
  EXPECT_EQ(yes_no.OK_Button->text(), "&Yes");
  EXPECT_FALSE(yes_no.OK_Button->isDefault());
  EXPECT_TRUE(yes_no.No_Button->isDefault());
  // No takes Help's place, Help moves right by the distance between OK and Help, the panel widens.
  EXPECT_EQ(yes_no.No_Button->geometry(), QRect(91, 8, 75, 25));
  EXPECT_EQ(yes_no.Message_Help->geometry(), QRect(174, 8, 75, 25));
  EXPECT_EQ(yes_no.Button_Panel->size(), QSize(257, 41));
  // The panel at the bottom, centred; the check box above it.
  EXPECT_EQ(yes_no.Button_Panel->geometry().bottom(), yes_no.height() - 1);
  EXPECT_EQ(yes_no.Button_Panel->x(), (yes_no.width() - 257) / 2);
  EXPECT_EQ(yes_no.Check_Box->geometry().bottom() + 1, yes_no.Button_Panel->y());
  EXPECT_TRUE(yes_no.Ticked());
  yes_no.Check_Box->setChecked(false);
  EXPECT_FALSE(yes_no.Ticked());

  TMessage_Box yes_default("", "Go on?", 0, "", true, app_core::BOX_YES_NO, false);
  EXPECT_FALSE(yes_default.OK_Button->isDefault()) << "only an OK box has a default button from the start";
}

// A short text keeps one line; a long one wraps inside the form and the form grows by whole lines.
TEST(MessageBoxForm, ALongTextGrowsTheFormByWholeLines) {
  dialog_test::Application();
  TMessage_Box short_box("", "Done.", 0, "", false, app_core::BOX_OK, false);
  const int line = short_box.Line_Height;
  ASSERT_GT(line, 0);
  const int one_line_height = line + short_box.Button_Panel->height() + 12;
  EXPECT_EQ(short_box.height(), one_line_height);
  EXPECT_EQ(short_box.Text->height(), line);
  EXPECT_EQ(short_box.Text->x(), (short_box.width() - short_box.Text->width()) / 2);

  std::string text;
  for (int i = 0; i < 40; ++i) text += "The reference work could not be opened. ";
  TMessage_Box long_box("", text, 0, "", false, app_core::BOX_OK, false);
  EXPECT_EQ(long_box.width(), 350) << "the form keeps its width";
  const int grown = long_box.height() - one_line_height;
  EXPECT_GT(grown, 0);
  EXPECT_EQ(grown % line, 0) << "grown by " << grown << " with lines of " << line;
  EXPECT_EQ(long_box.Text->height() % line, 0);
  EXPECT_LE(long_box.Text->geometry().right(), long_box.width());
  // The lines the label needs at that width fit in the lines the form made room for.
  EXPECT_LE(long_box.Text->heightForWidth(long_box.Text->width()), long_box.Text->height());

  TMessage_Box with_check("", text, 0, "Don't show this again", false, app_core::BOX_OK, false);
  EXPECT_EQ(with_check.height(), long_box.height() + with_check.Check_Box->height() + 5);

  TMessage_Box question("Delete", text, 300, "Don't ask this question again", true,
                             app_core::BOX_YES_NO_DEFAULT_NO, false);
  question.grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/message_box.png");
}

// Whatever the text's length and the font, the label holds every line its wrapped text takes (a
// short text on one line), and the form holds the label above the check box and the buttons.
TEST(MessageBoxForm, TheTextIsNeverCut) {
  dialog_test::Application();
  std::string long_text;
  for (int i = 0; i < 12; ++i) long_text += "The reference work could not be opened. ";
  const std::string texts[] = {"Are you sure?", "Done.", "Low resources on this computer", long_text};
  const QFont before = QApplication::font();
  for (const char* family : {"", "Serif", "Monospace"}) {
    QFont font = before;
    if (*family) font.setFamily(family);
    QApplication::setFont(font);
    for (const std::string& text : texts) {
      SCOPED_TRACE(text + " in " + family);
      TMessage_Box form("Exit", text, 4600, "Don't ask this question again", true, app_core::BOX_YES_NO, false);
      const QRect label = form.Text->geometry();
      EXPECT_GE(label.height(), form.Text->heightForWidth(label.width())) << "the wrapped text is cut";
      if (text.size() < 40) EXPECT_EQ(label.height(), form.Line_Height) << "a short text takes one line";
      EXPECT_GE(label.left(), 0);
      EXPECT_LE(label.right(), form.width());
      EXPECT_LE(label.bottom(), form.Check_Box->y());
      EXPECT_LE(form.Check_Box->geometry().bottom(), form.Button_Panel->y());
      EXPECT_EQ(form.Button_Panel->geometry().bottom() + 1, form.height());
    }
  }
  QApplication::setFont(before);
}

TEST(MessageBoxForm, HelpButtonShowsTheBoxContext) {
  dialog_test::Application();
  std::vector<std::pair<int32_t, bool>> shown;
  app_core::Register_Help_Viewer([&](int32_t context, bool popup) { shown.emplace_back(context, popup); });
  TMessage_Box form("", "Low resources", 5800, "", false, app_core::BOX_OK, false);
  form.show();
  QTest::mouseClick(form.Message_Help, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{5800, false}}));
  app_core::Register_Help_Viewer({});
}

// Without a screen the program's box answers as the platform's headless boxes do.
TEST(ProgramMessageBox, AnswersHeadlessWithoutAScreen) {
  dialog_test::Application();
  app_dialogs::TProgram_Message_Box box;
  app_core::TMessage_Box_Face* before = app_core::Set_Message_Box_Face(&box);
  struct Tcase {
    int answer_set;
    bool yes_no;
    int32_t expected;
  } cases[] = {
      {0, true, app_core::RESULT_YES},
      {0, false, app_core::RESULT_OK},
      {platform::IDNO, true, app_core::RESULT_NO},
  };
  for (const Tcase& k : cases) {
    platform::set_headless_answer(k.answer_set);
    bool ticked = true;
    EXPECT_EQ(app_core::Message_Box_Ex("", "Go on?", 0, "Don't ask again", k.yes_no, ticked), k.expected);
    EXPECT_TRUE(ticked);
  }
  platform::set_headless_answer(0);
  bool ticked = false;
  EXPECT_EQ(app_core::Show_Message_Box("", "Go on?", 0, "", true, app_core::BOX_YES_NO_DEFAULT_NO, ticked, 32),
            app_core::RESULT_NO);
  app_core::Set_Message_Box_Face(before);
}


// Presses the keys, separated by blanks, each on the widget that has the dialog's focus (the
// dialog itself when none has): a letter, "Shift+" and a letter, Return, Escape, Tab or Space.
void Press(QWidget& dialog, const std::string& keys) {
  std::istringstream words(keys);
  for (std::string word; words >> word;) {
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (word.rfind("Shift+", 0) == 0) {
      modifiers = Qt::ShiftModifier;
      word.erase(0, 6);
    }
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    if (word == "Return")
      QTest::keyClick(target, Qt::Key_Return, modifiers);
    else if (word == "Escape")
      QTest::keyClick(target, Qt::Key_Escape, modifiers);
    else if (word == "Tab")
      QTest::keyClick(target, Qt::Key_Tab, modifiers);
    else if (word == "Space")
      QTest::keyClick(target, Qt::Key_Space, modifiers);
    else
      QTest::keyClick(target, word[0], modifiers);
  }
}

class Dialog_Keys : public dialog_test::Store_Test {};

// Key presses on the message box (with the focus on one of its buttons, so the form must see the
// key first) and on the commentary question; "open" when the dialog is still shown afterwards.
TEST_F(Dialog_Keys, KeysAnswerTheMessageBoxAndTheCommentaryQuestion) {
  std::vector<int32_t> helped;
  app_core::Register_Help_Viewer([&](int32_t context, bool) { helped.push_back(context); });
  struct Tcase {
    const char* dialog;  // "ok box", "yes/no box", "yes/no box captioned OK" or "commentary"
    const char* keys;
    int32_t answer;  // 0: still open
    int32_t help;    // the help context shown, 0 for none
  } cases[] = {
      {"yes/no box", "Y", app_core::RESULT_YES, 0},
      {"yes/no box", "y", app_core::RESULT_YES, 0},
      {"yes/no box", "N", app_core::RESULT_NO, 0},
      {"yes/no box", "O", 0, 0},
      {"yes/no box captioned OK", "O", app_core::RESULT_YES, 0},
      {"yes/no box", "H", 0, 300},
      {"ok box", "O", app_core::RESULT_OK, 0},
      {"ok box", "Shift+O", app_core::RESULT_OK, 0},
      {"ok box", "o", app_core::RESULT_OK, 0},
      {"ok box", "Y", 0, 0},
      {"ok box", "N", 0, 0},
      {"ok box", "h", 0, 300},
      {"commentary", "Return", app_shell::mrYes, 0},
      {"commentary", "Tab Space", app_shell::mrNo, 0},
      {"commentary", "Escape", app_shell::mrNo, 0},
      {"commentary", "Tab Tab Space", app_shell::mrCancel, 0},
      {"commentary", "Tab Tab Return", app_shell::mrCancel, 0},
  };
  for (const Tcase& c : cases) {
    helped.clear();
    const std::string dialog = c.dialog;
    std::unique_ptr<QDialog> form;
    int32_t answer = 0;
    if (dialog == "commentary") {
      auto question = std::make_unique<app_dialogs::TCommentary_Error_Dialog>();
      question->show();
      question->Commentary_Error_Yes->setFocus();
      Press(*question, c.keys);
      answer = question->isVisible() ? 0 : question->result();
      form = std::move(question);
    } else {
      const bool yes_no = dialog != "ok box";
      auto box = std::make_unique<TMessage_Box>("Question", "Go on?", 300, "", yes_no,
                                                yes_no ? app_core::BOX_YES_NO : app_core::BOX_OK, false);
      if (dialog == "yes/no box captioned OK") box->OK_Button->setText("&OK");
      box->show();
      box->OK_Button->setFocus();
      Press(*box, c.keys);
      answer = box->isVisible() ? 0 : box->Answer();
      form = std::move(box);
    }
    EXPECT_EQ(answer, c.answer) << c.dialog << " " << c.keys;
    EXPECT_EQ(helped, c.help ? std::vector<int32_t>{c.help} : std::vector<int32_t>{}) << c.dialog << " " << c.keys;
  }
  app_core::Register_Help_Viewer({});
}

// The commentary question's texts, and its check box: ticking it stores "Commentary\Warning" off
// at once, whatever the answer afterwards; clearing it stores the preference on again.
TEST_F(Dialog_Keys, TheCommentaryQuestionStoresItsPreferenceWhenTicked) {
  app_dialogs::TCommentary_Error_Dialog question;
  EXPECT_EQ(question.windowTitle(), "Error");
  EXPECT_EQ(question.Question_Label->text(), "Do you wish to go to this reference anyway?");
  EXPECT_EQ(question.Do_Not_Ask_Box->text(), "Don't ask this question again");
  const auto stored = [&] {
    int32_t type = 0;
    std::string bytes;
    if (!store_->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, "Commentary\\Warning", type,
                            bytes))
      return std::string("none");
    return dialog_test::Hex_Dump(bytes);
  };
  app_core::Preferences().Commentary_Warning = true;
  EXPECT_EQ(stored(), "none");
  question.show();
  QTest::mouseClick(question.Do_Not_Ask_Box, Qt::LeftButton, {}, QPoint(6, question.Do_Not_Ask_Box->height() / 2));
  EXPECT_FALSE(app_core::Preferences().Commentary_Warning);
  const std::string off = stored();
  EXPECT_NE(off, "none");
  QTest::mouseClick(question.Commentary_Error_No, Qt::LeftButton);
  EXPECT_EQ(question.result(), app_shell::mrNo);
  EXPECT_EQ(stored(), off);
  question.show();
  QTest::mouseClick(question.Do_Not_Ask_Box, Qt::LeftButton, {}, QPoint(6, question.Do_Not_Ask_Box->height() / 2));
  EXPECT_TRUE(app_core::Preferences().Commentary_Warning);
  EXPECT_NE(stored(), off);
  question.reject();
}

}  // namespace
