// The program's message box form (help contexts, buttons, answers, size grown by whole lines), its
// headless answer, and the help pages shown in the help window and as "What's This?" pop-ups.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>

#include "app_core/help.h"
#include "app_core/help_pages.h"
#include "app_core/message_box_form.h"
#include "pane_test_support.h"
#include "platform/msgbox.h"
#include "platform/test_support.h"

namespace {

using app_core::TMessage_Box_Form;

// The -1 marks a control that the form did not make. A control without the property reads as 0,
// because an invalid QVariant converts to 0.
int32_t help_of(const QWidget* control) {
  return control ? control->property(app_core::HELP_CONTEXT_PROPERTY).toInt() : -1;
}

// A box with context 300 numbers its controls upwards from there: OK 301, Help 302, No 303 and the
// check box 304. Context 0 is not counted from, so each control then stays at 0 instead of taking
// 1 to 4, which could belong to other pages.
TEST(MessageBoxForm, HelpContextsCountFromTheBoxContext) {
  // Comes before the first form, since Qt allows no widget without an application object.
  pane_test::App();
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
    TMessage_Box_Form form("", "Delete the work?", k.context, k.check, k.yes_no,
                           k.yes_no ? app_core::BOX_YES_NO : app_core::BOX_OK, false);
    // No_Button is null on a box without the question, and Check_Box is null when its caption is
    // empty, so both have to go through help_of and must not be read directly.
    const std::vector<int32_t> contexts = {help_of(&form), help_of(form.OK_Button), help_of(form.Help_Button),
                                           help_of(form.No_Button), help_of(form.Check_Box)};
    EXPECT_EQ(contexts, k.expected) << k.context << " " << k.yes_no;
  }
}

// Each way out of a box and its answer; closing a Yes/No box answers No whatever its default.
TEST(MessageBoxForm, AnswersOfEachWayOut) {
  pane_test::App();
  // The action chooses the gesture below, and "close" is whatever the branches do not name. The
  // first field only labels a failure.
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
    TMessage_Box_Form form("Replace", "Replace the clipboard?", 0, "", k.yes_no, k.kind, false);
    // The form has to be on the screen first; otherwise the check that it is no longer visible
    // would pass without the action having done anything.
    form.show();
    // Copied into a string so that the comparisons below look at the characters; comparing the
    // bare pointers would not.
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
    // The answer is read after the form has closed, so the form must keep it and must not delete
    // itself on closing.
    EXPECT_EQ(form.Answer(), k.answer) << k.what;
  }
}

TEST(MessageBoxForm, ButtonsAndCheckBox) {
  pane_test::App();
  TMessage_Box_Form plain("", "Done.", 0, "", false, app_core::BOX_OK, false);
  EXPECT_EQ(plain.OK_Button->text(), "OK");
  EXPECT_TRUE(plain.OK_Button->isDefault());
  EXPECT_EQ(plain.Button_Panel->width(), 174);
  EXPECT_EQ(plain.windowTitle(), QGuiApplication::applicationDisplayName()) << "no caption: the application's title";

  TMessage_Box_Form yes_no("Delete", "Delete it?", 0, "Don't ask again", true, app_core::BOX_YES_NO_DEFAULT_NO, true);
  EXPECT_EQ(yes_no.windowTitle(), "Delete");
  EXPECT_EQ(yes_no.OK_Button->text(), "&Yes");
  EXPECT_FALSE(yes_no.OK_Button->isDefault());
  EXPECT_TRUE(yes_no.No_Button->isDefault());
  // No takes Help's place, Help moves right by the distance between OK and Help, the panel widens.
  EXPECT_EQ(yes_no.No_Button->geometry(), QRect(91, 8, 75, 25));
  // Each place follows from a step of 83, the button's 75 and a gap of 8: No stands at 8 + 83 =
  // 91, Help at 91 + 83 = 174, and the panel grows from 174 to 257. That leaves 257 - 249 = 8 free
  // at the right edge.
  EXPECT_EQ(yes_no.Help_Button->geometry(), QRect(174, 8, 75, 25));
  EXPECT_EQ(yes_no.Button_Panel->size(), QSize(257, 41));
  // The panel at the bottom, centred; the check box above it.
  EXPECT_EQ(yes_no.Button_Panel->geometry().bottom(), yes_no.height() - 1);
  // QRect's bottom() is the last row inside the rectangle, one less than top plus height. That is
  // why the panel is compared with height() - 1 above, and why 1 is added to the check box's
  // bottom below.
  EXPECT_EQ(yes_no.Button_Panel->x(), (yes_no.width() - 257) / 2);
  EXPECT_EQ(yes_no.Check_Box->geometry().bottom() + 1, yes_no.Button_Panel->y());
  // The last constructor argument sets the tick at the start; after that Ticked() follows the
  // check box itself.
  EXPECT_TRUE(yes_no.Ticked());
  yes_no.Check_Box->setChecked(false);
  EXPECT_FALSE(yes_no.Ticked());

  TMessage_Box_Form yes_default("", "Go on?", 0, "", true, app_core::BOX_YES_NO, false);
  EXPECT_FALSE(yes_default.OK_Button->isDefault()) << "only an OK box has a default button from the start";
}

// A short text keeps one line; a long one wraps inside the form and the form grows by whole lines.
TEST(MessageBoxForm, ALongTextGrowsTheFormByWholeLines) {
  pane_test::App();
  TMessage_Box_Form short_box("", "Done.", 0, "", false, app_core::BOX_OK, false);
  // Taken from the form, since the height of a line depends on the font in use. It must be above 0
  // because it is the divisor in the remainders below.
  const int line = short_box.Line_Height;
  ASSERT_GT(line, 0);
  // The height of a box with a single line: that line, the button panel and 12 pixels besides. It
  // is the base from which the long box's growth is measured.
  const int one_line_height = line + short_box.Button_Panel->height() + 12;
  EXPECT_EQ(short_box.height(), one_line_height);
  EXPECT_EQ(short_box.Text_Label->height(), line);
  EXPECT_EQ(short_box.Text_Label->x(), (short_box.width() - short_box.Text_Label->width()) / 2);

  std::string text;
  // Forty copies of a 40-character sentence make 1600 characters, far more than one line of a form
  // 350 wide can hold.
  for (int i = 0; i < 40; ++i) text += "The reference work could not be opened. ";
  TMessage_Box_Form long_box("", text, 0, "", false, app_core::BOX_OK, false);
  EXPECT_EQ(long_box.width(), 350) << "the form keeps its width";
  // What remains after the one-line height must be a multiple of the line: with a line of 13, for
  // instance, nine more lines make 117. A remainder would mean that the form grew by something
  // other than whole lines.
  const int grown = long_box.height() - one_line_height;
  EXPECT_GT(grown, 0);
  EXPECT_EQ(grown % line, 0) << "grown by " << grown << " with lines of " << line;
  EXPECT_EQ(long_box.Text_Label->height() % line, 0);
  EXPECT_LE(long_box.Text_Label->geometry().right(), long_box.width());
  // The lines the label needs at that width fit in the lines the form made room for.
  EXPECT_LE(long_box.Text_Label->heightForWidth(long_box.Text_Label->width()), long_box.Text_Label->height());

  TMessage_Box_Form with_check("", text, 0, "Don't show this again", false, app_core::BOX_OK, false);
  // The text is the same as in the long box, so the line count is too, and the difference is the
  // check box alone with 5 pixels of space.
  EXPECT_EQ(with_check.height(), long_box.height() + with_check.Check_Box->height() + 5);
}

TEST(MessageBoxForm, HelpButtonShowsTheBoxContext) {
  pane_test::App();
  std::vector<std::pair<int32_t, bool>> shown;
  // The viewer writes into the local list by reference, so it is taken out again at the end of the
  // test, before the list is gone.
  app_core::Register_Help_Viewer([&](int32_t context, bool popup) { shown.emplace_back(context, popup); });
  TMessage_Box_Form form("", "Low resources", 5800, "", false, app_core::BOX_OK, false);
  form.show();
  QTest::mouseClick(form.Help_Button, Qt::LeftButton);
  // Help is not an answer: the box stays open and waits, and the viewer is asked for the box's own
  // context, 5800, in the window and not as a pop-up.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(shown, (std::vector<std::pair<int32_t, bool>>{{5800, false}}));
  app_core::Register_Help_Viewer({});
}

// Without a screen the program's box answers as the platform's headless boxes do.
TEST(ProgramMessageBox, AnswersHeadlessWithoutAScreen) {
  pane_test::App();
  app_core::TProgram_Message_Box box;
  // The box is a local, so the previous face is kept and put back at the end; later tests in the
  // same process would otherwise call into an object that no longer exists.
  app_core::TMessage_Box_Face* before = app_core::Set_Message_Box_Face(&box);
  // An answer of 0 means that none was set: a yes/no box then answers Yes and an OK box OK.
  // Setting IDNO makes the question answer No.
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
    // Starts as true and has to stay true, so the headless answer must leave the caller's tick
    // alone.
    bool ticked = true;
    EXPECT_EQ(app_core::Message_Box_Ex("", "Go on?", 0, "Don't ask again", k.yes_no, ticked), k.expected);
    EXPECT_TRUE(ticked);
  }
  // Clears the IDNO left by the last case. Without this the next check would get No from the set
  // answer and prove nothing about the box's own default.
  platform::set_headless_answer(0);
  bool ticked = false;
  EXPECT_EQ(app_core::Show_Message_Box("", "Go on?", 0, "", true, app_core::BOX_YES_NO_DEFAULT_NO, ticked, 32),
            app_core::RESULT_NO);
  app_core::Set_Message_Box_Face(before);
}

// The base class supplies the log whose lines these tests count.
class HelpPages : public pane_test::Tpane_world {};

// Works on the program's real help folder, so a renamed page or a changed context there fails
// here.
TEST_F(HelpPages, ContextsMapToPagesAndTheRestToTheContents) {
  const std::string folder = HELP_PAGES_DIR;
  const std::map<int32_t, std::string> pages = app_core::Read_Help_Context_Map(folder);
  EXPECT_EQ(pages.at(5800), "system_resources.html");
  EXPECT_EQ(pages.at(26806), "macro_dialog.html");
  struct Tcase {
    int32_t context;
    const char* page;
    bool logged;
  } cases[] = {
      {5801, "system_resources.html", false},
      {26800, "macro_dialog.html", false},
      {4242, "contents.html", true},
  };
  for (const Tcase& k : cases) {
    // Each case must count only its own lines. The case for 4242 has to stay last, because the
    // check after the loop reads the line it leaves behind.
    log.lines.clear();
    EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, k.context)).filename(), k.page) << k.context;
    EXPECT_EQ(log.lines.size(), k.logged ? 1u : 0u) << k.context;
  }
  EXPECT_EQ(log.lines, std::vector<std::string>{"No help page for help context 4242; showing the contents"});
}

// A damaged map: lines of another form are skipped, one log line each; a page that is missing
// gives the contents.
TEST_F(HelpPages, DamagedMapLinesAreSkipped) {
  platform::TempRoot root;
  const std::string folder = root.native("help");
  std::filesystem::create_directories(folder);
  // Only 10 and 15 survive, which shows that a carriage return at the end and a tab as separator
  // are accepted. Five lines are logged: a context that is no number, a page with a path, a third
  // word, a missing page, and a number too large for 32 bits. The comment and the empty line are
  // passed over silently.
  std::ofstream(folder + "/contexts.txt") << "# comment\n\n10 ten.html\r\nabc x.html\n12 ../secret.html\n"
                                             "13 a.html extra\n14\n99999999999 big.html\n15\tfifteen.html\n";
  std::ofstream(folder + "/ten.html") << "<p>Ten</p>";
  std::ofstream(folder + "/contents.html") << "<p>Contents</p>";
  const std::map<int32_t, std::string> pages = app_core::Read_Help_Context_Map(folder);
  EXPECT_EQ(pages, (std::map<int32_t, std::string>{{10, "ten.html"}, {15, "fifteen.html"}}));
  EXPECT_EQ(log.lines.size(), 5u);
  // Context 15 is in the map, but no fifteen.html was written, so the contents page is given.
  // Context 10 has both its line and its file.
  EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, 15)).filename(), "contents.html");
  EXPECT_EQ(std::filesystem::path(app_core::Help_Page_File(folder, 10)).filename(), "ten.html");
  // A folder that does not exist gives an empty map instead of an exception.
  EXPECT_TRUE(app_core::Read_Help_Context_Map(root.native("none")).empty());
}

TEST_F(HelpPages, TheHelpWindowAndWhatsThis) {
  const std::string folder = HELP_PAGES_DIR;
  // Registers the viewer that the next call reaches; with false for the pop-up the page goes to
  // the help window. The registration lasts for the whole process, so the test removes it at the
  // end.
  app_core::Install_Help_Pages(folder);
  app_core::Show_Help_Context(5800, false);
  QTextBrowser* browser = app_core::Help_Browser();
  EXPECT_TRUE(browser->isVisible());
  EXPECT_EQ(browser->source().fileName(), "system_resources.html");
  EXPECT_TRUE(browser->toPlainText().contains("Opening more windows"));

  QWidget* popup = app_core::Show_Help_Popup(folder, 26801, QPoint(40, 50));
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->windowFlags() & Qt::ToolTip);
  // The cast is not checked at run time, so it holds only as long as the pop-up is a plain QLabel.
  EXPECT_EQ(static_cast<QLabel*>(popup)->text(),
            "Type a macro command and press Execute to run it against the current pane; the log shows each "
            "command and what it answered.");
  // The result of saving is not looked at, so a picture that cannot be written does not fail the
  // test.
  popup->grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/whats_this_popup.png");
  browser->grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/help_window.png");
  browser->close();
  popup->close();
  app_core::Register_Help_Viewer({});
}

// The first paragraph is found with attributes on its tag and in either letter case. Inner tags
// are dropped, entities are decoded, and a line break with its blank becomes one blank, so
// "bold</b>\n line." reads "bold line.". Without a paragraph the whole text is returned.
TEST(HelpPagesText, FirstParagraph) {
  pane_test::App();
  struct Tcase {
    const char* html;
    const char* text;
  } cases[] = {
      {"<h1>Title</h1><p class=\"x\">First <b>bold</b>\n line.</p><p>Second</p>", "First bold line."},
      {"<P>Upper &amp; case</P>", "Upper & case"},
      {"No paragraph at all", "No paragraph at all"},
  };
  for (const Tcase& k : cases) EXPECT_EQ(app_core::First_Paragraph(k.html).toStdString(), k.text) << k.html;
}

}  // namespace
