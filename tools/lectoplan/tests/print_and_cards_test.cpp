// Printing a range of a plan to PDF (read back with pdftotext and pdfinfo) and to the clipboard;
// the cue cards that follow the page; the about box's credits under its timer; the exploding
// window's frames.
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>

#include "about_box.h"
#include "explode_window.h"
#include "lectoplan/texts.h"
#include "lectoplan_window_test.h"
#include "main_form.h"

using namespace lectoplan_window;
using namespace lectoplan_window_test;

namespace {

// A non-zero exit is reported without stopping the test, so the caller still gets whatever the
// program wrote to its standard output.
std::string run_output(const std::vector<std::string>& argv) {
  const platform::ProgramRun run = platform::run_program(argv);
  EXPECT_EQ(run.exit_code, 0) << argv[0];
  return run.out;
}

// The same range is checked three ways: as text in the PDF, as a number of pages, and as the
// clipboard copy. All of them are compared with lines taken from the form's own plan, so the test
// depends on the range and not on how Genesis is divided.
TEST(Printing, ARangeOfDaysPrintsTheHeadingAndExactlyThoseDays) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  ASSERT_TRUE(form.Select_Tree_Item("Genesis"));
  form.Add_Click();
  form.Day_Based().setChecked(true);
  form.Day_Based().click();
  // The click flips the box that was just checked, so it is checked once more here. The plan has
  // to be day-based when it is made, because the range below is given in day numbers.
  form.Day_Based().setChecked(true);
  form.Days().setValue(10);
  form.Create_Click();
  ASSERT_EQ(form.Plan().lines.size(), 10u);
  form.Heading().setPlainText("Genesis in ten days");
  form.Print_Start().setText("3");
  form.Print_End().setText("7");

  const std::string pdf = root.native("genesis.pdf");
  const int printed = form.Print_To_File(pdf);
  EXPECT_TRUE(prompts.messages.empty());
  std::vector<std::string> expected = {"Genesis in ten days"};
  // Day numbers start at 1 and the lines at index 0: day 3 is lines[2] and day 7 is lines[6]. With
  // the heading that makes six entries, both ends of the range included.
  for (size_t day = 3; day <= 7; ++day) expected.push_back(platform::cp1252_to_utf8(form.Plan().lines[day - 1]));
  // Guards the index arithmetic above. The blank after the 3 keeps a label such as "Day 30" from
  // matching.
  EXPECT_NE(expected[1].find("Day 3 "), std::string::npos);

  // The text of the PDF: the heading and days 3 to 7, nothing else.
  std::vector<std::string> text;
  // pdftotext ends a page with a form feed, which would otherwise count as a line. Its layout mode
  // also pads with blanks, so both sides are compared with their blanks normalised.
  for (const std::string& line : platform::lines_of(run_output({"/usr/bin/pdftotext", "-layout", pdf, "-"})))
    if (!platform::normalised_blanks(line).empty() && line != "\f") text.push_back(platform::normalised_blanks(line));
  std::vector<std::string> normalised;
  for (const std::string& line : expected) normalised.push_back(platform::normalised_blanks(line));
  EXPECT_EQ(text, normalised);

  // Its pages: the preview's estimate rounded up, as many as were printed.
  const std::string info = run_output({"/usr/bin/pdfinfo", pdf});
  // The label is six characters long, so the number is read from at + 6; stoi skips the blanks
  // before it and stops at the line end. Without the assertion, npos + 6 would wrap round to 5 and
  // read unrelated text.
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  const int pages = std::stoi(info.substr(at + 6));
  EXPECT_EQ(pages, printed);
  EXPECT_EQ(pages, int(std::ceil(form.Preview().Page_Estimate())));
  // Only a lower bound, since the highest page can lie above the pages printed: an estimate of
  // 1.00 goes with a highest page of 2 in the test without a printer.
  EXPECT_GE(form.Preview().Highest_Page(), pages);

  // The clipboard copy holds the same lines.
  form.Preview().Copy();
  // split keeps empty parts, so a blank line or a line break at the end of the copy would make
  // this comparison fail, while blank lines in the PDF are passed over.
  const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
  std::vector<std::string> copied_lines;
  for (const QString& line : copied) copied_lines.push_back(platform::normalised_blanks(line.toStdString()));
  EXPECT_EQ(copied_lines, normalised);
  // Copying must leave no selection behind in the memo and the cursor at its start.
  EXPECT_FALSE(form.Preview().Memo().textCursor().hasSelection());
  EXPECT_EQ(form.Preview().Memo().textCursor().position(), 0);
}

TEST(Printing, ARangeThatFindsNoLineShowsItsMessageAndPrintsNothing) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  ASSERT_TRUE(form.Select_Tree_Item("Ruth"));
  form.Add_Click();
  form.Day_Based().click();
  form.Days().setValue(3);
  form.Create_Click();
  // Days 9 to 12 lie wholly behind the plan's three days. The range is well formed, so it is
  // refused only because no line falls in it.
  form.Print_Start().setText("9");
  form.Print_End().setText("12");
  EXPECT_EQ(form.Print_To_File(root.native("none.pdf")), 0);
  EXPECT_EQ(prompts.messages, (std::vector<std::string>{"Dates or Days are invalid."}));
  EXPECT_FALSE(std::filesystem::exists(root.native("none.pdf")));
}

// On a machine without a printer the preview estimates one page, "1.00 Page". A range value the
// form refuses shows its message and leaves the focus in the edit the reader left with Tab.
TEST(Printing, WithoutAPrinterOnePageIsEstimatedAndARefusedRangeKeepsTheFocus) {
  App();
  if (Has_Printer()) GTEST_SKIP() << "this machine has a printer";
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  ASSERT_TRUE(form.Select_Tree_Item("Ruth"));
  form.Add_Click();
  form.Day_Based().click();
  form.Days().setValue(4);
  form.Create_Click();
  // The print page has to be the current one before the edits are used, as a widget on a hidden
  // page cannot take the focus.
  form.Pages().setCurrentIndex(PAGE_PRINT);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Preview_Click();
  EXPECT_EQ(form.Preview().Page_Text().toStdString(), "1.00 Page");
  EXPECT_EQ(form.Preview().Highest_Page(), 2);
  const std::string folder = platform::build_dir() + "/tests/lectoplan";
  std::filesystem::create_directories(folder);
  form.Preview().grab().save(QString::fromStdString(folder + "/preview_one_page.png"));
  form.Preview().hide();
  // The preview is a window of its own. The form must be active again, or the edits below would
  // not become the application's focus widget.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  struct {
    const char* what;
    bool end_edit;
    const char* start;
    const char* end;
    const char* message;
    // A refused end is replaced by the start plus 6, a span of seven days: 2 gives 8 and 3 gives
    // 9, even though the plan has only four days. A refused start leaves the end as typed.
    const char* end_after;
  } cases[] = {
      {"start_not_a_day", false, "x", "3", "x is not a valid start day.", "3"},
      {"start_after_end", false, "4", "2", "The end day can not be before the start day.", "2"},
      {"end_not_a_day", true, "2", "y", "y is not a valid end day.", "8"},
      {"end_before_start", true, "3", "1", "The end day can not be before the start day.", "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.messages.clear();
    form.Print_Start().setText(c.start);
    form.Print_End().setText(c.end);
    QLineEdit& edit = c.end_edit ? form.Print_End() : form.Print_Start();
    edit.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }, 5000));
    // The reader leaves the edit with Tab.
    QTest::keyClick(&edit, Qt::Key_Tab);
    // Exactly one message: putting the focus back must not check the value a second time.
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{c.message}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit; }, 5000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    EXPECT_EQ(form.Print_End().text().toStdString(), c.end_after);
    form.grab().save(QString::fromStdString(folder + "/refused_" + c.what + ".png"));
  }
}

// One card object serves all the pages, so going from five texts to two also shows that those of
// the page before are gone.
TEST(Cue_Cards, TheCardFollowsThePageAndShowsOnlyItsOwnTexts) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  TCue_Card_Form& card = form.Cue_Card();
  const struct {
    TPage page;
    int title;
    std::vector<int> texts;
  } cases[] = {
      {PAGE_READING_PLAN, 3, {9, 10, 11, 12, 13}},
      {PAGE_BOOK, 2, {7, 8}},
      {PAGE_PRINT, 5, {16, 17, 18}},
      {PAGE_READ, 6, {19, 20, 21}},
  };
  for (const auto& c : cases) {
    form.Pages().setCurrentIndex(c.page);
    // The user works on in the main form while the card stays on top.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F1);
    EXPECT_TRUE(card.isVisible()) << c.page;
    EXPECT_EQ(card.Title_Text(), platform::cp1252_to_utf8(lectoplan::Text(c.title)));
    std::vector<std::string> texts;
    for (int n : c.texts) texts.push_back(platform::cp1252_to_utf8(lectoplan::Text(n)));
    EXPECT_EQ(card.Visible_Texts(), texts) << c.page;
  }
  // Esc hides it; the status page has no card.
  QTest::keyClick(&card, Qt::Key_Escape);
  // The card must be hidden before the status page is tried; otherwise a card left open could not
  // be told from one that F1 opened.
  EXPECT_FALSE(card.isVisible());
  form.Pages().setCurrentIndex(PAGE_STATUS);
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_FALSE(card.isVisible());
}

TEST(Cue_Cards, MarkingTheLastLineReadShowsTheCongratulations) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  ASSERT_TRUE(form.Select_Tree_Item("Jonah"));
  form.Add_Click();
  form.Days().setValue(2);
  form.Create_Click();
  // The first mark leaves one of the two days unread, so no card may appear yet. The second
  // completes the plan, and the card comes up without F1.
  form.Toggle_Line(0);
  EXPECT_FALSE(form.Cue_Card().isVisible());
  form.Toggle_Line(1);
  EXPECT_TRUE(form.Cue_Card().isVisible());
  EXPECT_EQ(form.Cue_Card().Title_Text(), "Congratulations!");
  EXPECT_EQ(form.Cue_Card().Visible_Texts().size(), 2u);
}

TEST(About_Box, TheKeyDShowsTheCreditsWhosePictureGrowsWithTheTimer) {
  App();
  TAbout_Box box(QPixmap(), nullptr);
  box.show();
  EXPECT_FALSE(box.Credits_Shown());
  QTest::keyClicks(&box, "D");  // the upper case is not the key
  EXPECT_FALSE(box.Credits_Shown());
  QTest::keyClicks(&box, "d");
  ASSERT_TRUE(box.Credits_Shown());
  EXPECT_TRUE(box.Timer_Running());
  const int full = box.Credit_Full_Height();
  const int top = box.Credit_Bottom_Top();
  // The wait below needs a picture that can reach 10 pixels; a full height under 10 would only run
  // into the time limit.
  ASSERT_GT(full, 10);
  EXPECT_EQ(box.Credit_Picture_Height(), 1);

  // The timer's ticks: the picture grows 5 pixels a tick from its bottom edge.
  QElapsedTimer waited;
  // The clock keeps a stopped timer from hanging the test. Both loops share it, so the second ends
  // at the latest 20 seconds from here.
  waited.start();
  while (box.Credit_Picture_Height() < 10 && waited.elapsed() < 10000) QTest::qWait(10);
  // No events are handled between this and the reading of the top, so both values belong to the
  // same tick.
  const int height = box.Credit_Picture_Height();
  EXPECT_EQ(height % 5, 0);
  EXPECT_EQ(box.Credit_Picture_Top(), top + full - height);
  while (box.Timer_Running() && waited.elapsed() < 20000) QTest::qWait(20);
  EXPECT_FALSE(box.Timer_Running());
  // Growth stops at the last multiple of 5 that fits: a full height of 123 would end at 120, with
  // the top 3 pixels below its highest place.
  EXPECT_EQ(box.Credit_Picture_Height(), full - (full % 5));
  EXPECT_EQ(box.Credit_Picture_Top(), top + full % 5);
}

// The list holds the source, one frame for each step and the target once more, so its length is
// the steps (at least 1) plus 2. Each edge is worked out from the whole distance and then
// truncated: in the last case the top of step 2 is 50 * 2 / 3 = 33, where adding 16 twice would
// give 32.
TEST(Explode_Window, TheFramesRunFromTheSourceToTheTarget) {
  const QRect target(100, 50, 200, 100);  // right 300, bottom 150
  const struct {
    const char* name;
    QRect source;
    int steps;
    std::vector<QRect> frames;
  } cases[] = {
      // 0 steps count as 1: the source, the target (one step), then the target again.
      {"no steps", QRect(0, 0, 0, 0), 0, {QRect(0, 0, 0, 0), target, target}},
      {"two steps", QRect(0, 0, 0, 0), 2, {QRect(0, 0, 0, 0), QRect(50, 25, 100, 50), target, target}},
      // From the window's own corner the rectangles grow from that corner.
      {"corner", QRect(100, 50, 0, 0), 4,
       {QRect(100, 50, 0, 0), QRect(100, 50, 50, 25), QRect(100, 50, 100, 50), QRect(100, 50, 150, 75), target, target}},
      // Truncation: 3 steps of 100 / 3.
      {"truncated", QRect(0, 0, 0, 0), 3,
       {QRect(0, 0, 0, 0), QRect(33, 16, 67, 34), QRect(66, 33, 134, 67), target, target}},
  };
  for (const auto& c : cases) EXPECT_EQ(Explode_Frames(c.source, target, c.steps), c.frames) << c.name;
}

TEST(Explode_Window, ShowingAndHidingTheOwnerRunsTheAnimationOnceEachTime) {
  App();
  QWidget owner;
  owner.setGeometry(200, 200, 120, 80);
  // Declared after the owner, so it is destroyed first, while the owner still exists.
  TExplode_Window explode(&owner, 5);
  // Set before show, because showing the owner already runs the animation from this point.
  explode.Set_Source_Point(QPoint(10, 10));
  owner.show();
  // Five steps give 7 frames, and they are there as soon as show returns, before any event is
  // processed.
  ASSERT_EQ(explode.Last_Frames().size(), 7u);
  EXPECT_EQ(explode.Last_Frames().front(), QRect(10, 10, 0, 0));
  EXPECT_FALSE(explode.Armed());
  QApplication::processEvents();
  owner.repaint();
  // Showing alone does not arm it; it is armed once the owner has been painted, and hiding leaves
  // it armed.
  EXPECT_TRUE(explode.Armed());
  owner.hide();
  // Shrinking back ends on the source.
  EXPECT_EQ(explode.Last_Frames().back(), QRect(10, 10, 0, 0));
  EXPECT_TRUE(explode.Armed());
}

}  // namespace
