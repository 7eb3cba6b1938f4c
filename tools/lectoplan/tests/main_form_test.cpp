// The main form on the offscreen platform: a plan made, followed, saved and opened again at the
// next start; the book page's rules; the weekday buttons; the save prompt on closing; pictures of
// three pages in build/tests/lectoplan_output.
#include <QCloseEvent>
#include <QTest>
#include <memory>

#include "lectoplan/generator.h"
#include "lectoplan/plan_file.h"
#include "lectoplan/plan_line.h"
#include "lectoplan/settings_file.h"
#include "lectoplan/texts.h"
#include "lectoplan_window_test.h"
#include "main_form.h"

using namespace lectoplan_window;
using namespace lectoplan_window_test;

namespace {

std::vector<std::string> list_texts(QListWidget& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count(); ++i) texts.push_back(list.item(i)->text().toStdString());
  return texts;
}

void add_books(TMain_Form& form, const std::vector<QString>& books) {
  for (const QString& book : books) {
    ASSERT_TRUE(form.Select_Tree_Item(book)) << book.toStdString();
    form.Add_Click();
  }
}

void save_page(TMain_Form& form, TPage page, const std::string& name) {
  form.Pages().setCurrentIndex(page);
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString::fromStdString(Output_Folder() + "/" + name))) << name;
}

TEST(Main_Form, APlanIsMadeMarkedSavedAndOpenedAgainAtTheNextStart) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  const std::string path = root.native("ruth_jonah.pln");
  std::vector<std::string> shown;
  {
    auto form = std::make_unique<TMain_Form>(prompts);
    form->show();
    // Nothing to make a plan of yet.
    EXPECT_FALSE(form->Create_Button().isEnabled());
    add_books(*form, {"Ruth", "Jonah"});
    EXPECT_TRUE(form->Create_Button().isEnabled());
    form->Days().setValue(5);
    form->Create_Click();

    // The lines are the core's for the same settings (dated labels from today, whole chapters).
    lectoplan::TPlan plan;
    plan.books = {"Ruth", "Jonah"};
    plan.days = 5;
    plan.start_date = lectoplan::Today();
    plan.end_date = plan.start_date + 4;
    const lectoplan::TPlan_Context context = lectoplan::Plan_Context(lectoplan::TShort_Date_Format::User());
    std::vector<std::string> expected;
    for (const std::string& line : lectoplan::Generate_Plan(plan, context).lines)
      expected.push_back(platform::cp1252_to_utf8(line));
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(list_texts(form->Plan_List()), expected);
    EXPECT_EQ(form->Status_Gauge().value(), 0);
    save_page(*form, PAGE_BOOK, "book_page.png");

    // Day 1 marked read with a double click: the gauge moves and the next line is current.
    form->Pages().setCurrentIndex(PAGE_STATUS);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QListWidget& list = form->Plan_List();
    list.doItemsLayout();
    const QRect first = list.visualItemRect(list.item(0));
    ASSERT_FALSE(first.isEmpty());
    // A double click as the system delivers it: a click, then the second press as a double click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(lectoplan::Is_Read(form->Plan().lines[0]));
    EXPECT_EQ(form->Status_Gauge().value(), 1);
    EXPECT_EQ(form->Status_Gauge().maximum(), 5);
    EXPECT_EQ(list.currentRow(), 1);
    save_page(*form, PAGE_STATUS, "status_page.png");
    form->Heading().setPlainText("Ruth and Jonah");
    save_page(*form, PAGE_PRINT, "print_page.png");

    ASSERT_TRUE(form->Save_As(path));
    EXPECT_EQ(form->windowTitle().toStdString(), path);
    shown = list_texts(form->Plan_List());
    // Saved: closing asks nothing; the form's end writes lectoplan.ini.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompts.asked.empty());
  }
  // The file holds the read mark on day 1's line (after the books and "[Plan]").
  const std::vector<std::string> file = platform::lines_of(platform::cp1252_to_utf8(
      std::string(reinterpret_cast<const char*>(platform::read_file_bytes(path).data()), platform::read_file_bytes(path).size())));
  ASSERT_GT(file.size(), 3u);
  EXPECT_EQ(file[2], "[Plan]\r");
  EXPECT_EQ(file[3].rfind("†", 0), 0u) << file[3];

  lectoplan::TLectoplan_Settings settings;
  ASSERT_TRUE(lectoplan::Read_Settings(lectoplan::Settings_File_Name(), settings).ok);
  EXPECT_EQ(settings.last, path);

  // The next start opens the plan on the "Status" page.
  TMain_Form again(prompts);
  EXPECT_EQ(again.File_Name(), path);
  EXPECT_EQ(list_texts(again.Plan_List()), shown);
  EXPECT_EQ(again.Pages().currentIndex(), PAGE_STATUS);
  EXPECT_EQ(again.Status_Gauge().value(), 1);
  EXPECT_EQ(list_texts(again.Book_List()), (std::vector<std::string>{"Ruth", "Jonah"}));
}

TEST(Main_Form, TheBookPageAddsABookOrCategoryOnlyWhereNoChosenOneCoversIt) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  const struct {
    std::vector<QString> added;
    std::vector<std::string> listed;
  } cases[] = {
      // A book under a chosen category is not added.
      {{"Gospels", "John"}, {"Gospels"}},
      // "1 John" holds the text "John": it may follow John.
      {{"John", "1 John"}, {"John", "1 John"}},
      // A category holding a chosen book is not added.
      {{"Ruth", "Historical Books"}, {"Ruth"}},
      // Added once only.
      {{"Jonah", "Jonah", "Acts"}, {"Jonah", "Acts"}},
  };
  for (const auto& c : cases) {
    TMain_Form form(prompts);
    add_books(form, c.added);
    EXPECT_EQ(list_texts(form.Book_List()), c.listed) << c.added.front().toStdString();
    EXPECT_TRUE(form.Plan().modified || form.Book_List().count() > 0);
  }

  // Delete and move.
  TMain_Form form(prompts);
  add_books(form, {"Ruth", "Jonah", "Acts"});
  form.Book_List().setCurrentRow(2);
  form.Move_Click(-1);
  EXPECT_EQ(list_texts(form.Book_List()), (std::vector<std::string>{"Ruth", "Acts", "Jonah"}));
  form.Book_List().clearSelection();
  form.Book_List().item(0)->setSelected(true);
  form.Book_List().item(2)->setSelected(true);
  form.Delete_Click();
  EXPECT_EQ(list_texts(form.Book_List()), (std::vector<std::string>{"Acts"}));
  form.Book_List().item(0)->setSelected(true);
  form.Delete_Click();
  EXPECT_FALSE(form.Create_Button().isEnabled());
}

TEST(Main_Form, WeekdaysChosenOneByOneSetTheDaysFromTheDateRange) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  form.show();
  // Sunday 2 June to Saturday 29 June 1996: four of each weekday.
  form.Start_Date().setDate(QDate(1996, 6, 2));
  form.Days().setValue(28);
  EXPECT_EQ(form.End_Date().date(), QDate(1996, 6, 29));

  // "Every Day" cannot be unchecked while all seven weekdays are pressed.
  form.Every_Day().click();
  EXPECT_TRUE(form.Every_Day().isChecked());
  EXPECT_EQ(form.Days().value(), 28);

  // Releasing Sunday and Saturday: the days are the remaining weekdays of the range, and the
  // number of days can no longer be edited.
  form.Weekday(0).click();
  EXPECT_FALSE(form.Every_Day().isChecked());
  EXPECT_FALSE(form.Days().isEnabled());
  EXPECT_EQ(form.Days().value(), 24);
  form.Weekday(6).click();
  EXPECT_EQ(form.Days().value(), 20);
  // A later end date counts again.
  form.End_Date().setDate(QDate(1996, 7, 6));
  EXPECT_EQ(form.Days().value(), 25);
  // Pressing both again checks "Every Day".
  form.Weekday(0).click();
  form.Weekday(6).click();
  EXPECT_TRUE(form.Every_Day().isChecked());

  // A day-based plan: "Every Day" checked and fixed, the print range in days.
  form.Day_Based().click();
  EXPECT_FALSE(form.Every_Day().isEnabled());
  EXPECT_FALSE(form.Weekday(3).isEnabled());
  EXPECT_EQ(form.Print_Start().text().toStdString(), "1");
  EXPECT_EQ(form.Print_End().text().toStdString(), "7");
  form.Day_Based().click();
  EXPECT_TRUE(form.Every_Day().isEnabled());
  EXPECT_TRUE(form.Weekday(3).isChecked());
  EXPECT_EQ(form.Print_Start().text().toStdString(), "6/2/96");
}

TEST(Main_Form, MarksReachTheOpenPreviewAndTheRecalculationKeepsTheUnreadPart) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  add_books(form, {"Jonah"});
  form.Day_Based().click();
  form.Days().setValue(4);
  form.Create_Click();
  ASSERT_EQ(form.Plan().lines.size(), 4u);
  form.Whole_Plan().click();
  ASSERT_TRUE(form.Build_Print_Text());
  form.Toggle_Line(0);
  form.Toggle_Line(1);
  // The preview's lines follow the marks.
  EXPECT_EQ(form.Preview().Print_Lines(), form.Plan().lines);

  // Recalculating asks first (progress not saved; answered No), then spreads the unread
  // chapters over the days again.
  const std::vector<std::string> unread(form.Plan().lines.begin() + 2, form.Plan().lines.end());
  form.Recalculate_Click();
  EXPECT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(form.Plan().lines.size(), 2u);
  for (const std::string& line : form.Plan().lines) EXPECT_FALSE(lectoplan::Is_Read(line));
  EXPECT_EQ(lectoplan::Plan_Line_Reference(form.Plan().lines[0]), lectoplan::Plan_Line_Reference(unread[0]));

  // "New" clears the plan and goes back to the "Book" page.
  form.New_Plan();
  EXPECT_EQ(form.Plan_List().count(), 0);
  EXPECT_EQ(form.Book_List().count(), 0);
  EXPECT_FALSE(form.Create_Button().isEnabled());
  EXPECT_FALSE(form.Day_Based().isChecked());
  EXPECT_EQ(form.Days().value(), 365);
  EXPECT_EQ(form.Pages().currentIndex(), PAGE_BOOK);
  EXPECT_EQ(form.windowTitle().toStdString(), "Lectoplan");
  EXPECT_FALSE(form.Plan().modified);
}

TEST(Main_Form, ADamagedPlanFileIsRefusedAndTheShownPlanStays) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  add_books(form, {"Ruth"});
  form.Days().setValue(2);
  form.Create_Click();
  const std::vector<std::string> shown = form.Plan().lines;
  const struct {
    const char* name;
    std::string text;
  } files[] = {
      {"no_sections", "Ruth\r\n"},
      {"unknown_book", "Ruthless\r\n[Plan]\r\n"},
      {"long_line", "Ruth\r\n[Plan]\r\n_ Day 1 \x96\x96\x96\x96 Ruth 1" + std::string(5000, ' ') + "\r\n"},
  };
  for (const auto& f : files) {
    const std::string path = root.native(std::string(f.name) + ".pln");
    platform::write_file_bytes(path, f.text.data(), f.text.size());
    prompts.errors.clear();
    EXPECT_FALSE(form.Open_Plan(path)) << f.name;
    EXPECT_EQ(prompts.errors.size(), 1u) << f.name;
    EXPECT_EQ(form.Plan().lines, shown) << f.name;
    EXPECT_TRUE(form.File_Name().empty()) << f.name;
  }
}

TEST(Main_Form, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
  App();
  platform::TempRoot root;
  TScripted_Prompts prompts;
  TMain_Form form(prompts);
  form.show();
  add_books(form, {"Ruth"});
  prompts.answers = {TForm_Prompts::Cancel};
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{"Do you wish to save your Reading Plan?"}));
  // No: closes without saving.
  prompts.answers = {TForm_Prompts::No};
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(form.File_Name().empty());
}

}  // namespace
