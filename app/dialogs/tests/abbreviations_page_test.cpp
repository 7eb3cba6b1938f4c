// The Preferences dialog's "Abbreviations" page over the real canon: the styles and their book
// names in the grid, the default style chosen in the list and handed to the Bible information on
// Save, a style of the user's added (named in the small dialog), checked for empty book names,
// kept by the Bible information, and removed again.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "app_core/bible_info.h"
#include "app_core/message_boxes.h"
#include "app_dialogs/abbreviations_page.h"
#include "app_dialogs/preferences_dialog.h"
#include "canon_fixture.h"

namespace {

// Drives the abbreviations page with simulated clicks and keystrokes, then reads the outcome back
// from both the page's controls and the shared Bible information. The fixture sets that
// information to seven styles with index 1 as the default before each test, and swaps in a
// recording face so that message boxes end up in a list. Data goes from the Bible information to
// the controls through Load_Controls and returns through Save_Controls, so a test loads first and
// checks kept styles after saving. A style has the same index in the list, in the grid's columns
// and in the Bible information.
class Abbreviations_Page : public canon_test::Canon_Test {
 protected:
  void SetUp() override {
    Canon_Test::SetUp();
    app_core::Bible_Info().Set_Categories("|Full|General|Scholarly|Compact|OSIS|SBL|Traditional");
    app_core::Bible_Info().Set_Default_Abbreviation_Style(1);
    previous_face_ = app_core::Set_Message_Box_Face(&face_);
  }
  // The watcher and the message box face are set outside the fixture and would outlive it. The
  // face is a member of this object, so the previous one must be back before the fixture is
  // destroyed.
  void TearDown() override {
    app_dialogs::Set_New_Abbreviation_Style_Watcher(nullptr);
    app_core::Set_Message_Box_Face(previous_face_);
    Canon_Test::TearDown();
  }
  // The message boxes shown, answered OK.
  struct TFace : app_core::TMessage_Box_Face {
    int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                             bool, int32_t, bool&, int32_t) override {
      // The help context is joined to the text so that one string comparison checks both, as in
      // "... blank book names. [3915]".
      shown.push_back(text + " [" + std::to_string(help_context) + "]");
      return 1;
    }
    std::vector<std::string> shown;
  } face_;
  app_core::TMessage_Box_Face* previous_face_ = nullptr;

  // A cell without an item reads as "", the same as an item with empty text, so a check for ""
  // accepts either.
  static std::string Cell(const app_dialogs::TBible_Abbreviations_Page& page, int row, int column) {
    const QTableWidgetItem* item = page.Bible_Abbreviations_String_Grid->item(row, column);
    return item ? item->text().toStdString() : "";
  }
  static void Click_Cell(app_dialogs::TBible_Abbreviations_Page& page, int row, int column) {
    QTableWidget& grid = *page.Bible_Abbreviations_String_Grid;
    // The item's rectangle is in viewport coordinates, so a cell scrolled out of view has to be
    // brought in before its centre can be clicked.
    grid.scrollToItem(grid.item(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(grid.item(row, column)).center());
  }
  // Nothing is scrolled here, so the line must already be in view.
  static void Click_Line(app_dialogs::TBible_Abbreviations_Page& page, int row) {
    QListWidget& list = *page.Default_Abbreviation_List_Box;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }
  // Adds a style by the button; the name dialog gets the name typed and OK (or Cancel) clicked.
  static void Add_Style(app_dialogs::TBible_Abbreviations_Page& page, const char* name, bool ok = true) {
    // Set before the click below, since that click brings up the form. The watcher stays set after
    // this function returns, so it captures by value; the name is only a pointer, which suits the
    // literals passed in.
    app_dialogs::Set_New_Abbreviation_Style_Watcher([name, ok](app_dialogs::TNew_Abbreviation_Style_Form& form) {
      QTest::keyClicks(form.New_Category_Edit, name);
      QTest::mouseClick(ok ? form.OK_Button : form.Cancel_Button, Qt::LeftButton);
    });
    QTest::mouseClick(page.Add_Column_Button, Qt::LeftButton);
  }
};

TEST_F(Abbreviations_Page, ShowsTheStylesAndHandsTheChosenDefaultToTheBibleInformation) {
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TBible_Abbreviations_Page& page = *dialog.Abbreviations;
  page.Load_Controls("Abbreviations");
  QTreeWidgetItem* node = dialog.Preference_Tree->topLevelItem(3);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0).toStdString(), "Abbreviations");
  EXPECT_EQ(page.Default_Abbreviation_List_Box->count(), 7);
  EXPECT_EQ(page.Default_Abbreviation_List_Box->currentRow(), 1);
  // Seven styles and one empty column after them make 8; a row of style names and 66 books make
  // 67.
  EXPECT_EQ(page.Bible_Abbreviations_String_Grid->columnCount(), 8);
  EXPECT_EQ(page.Bible_Abbreviations_String_Grid->rowCount(), 67);
  // Row 0 holds the style names and row n the nth book, so {43, 3} is John in the Compact style.
  // Column 7 is the empty one after the styles.
  const struct {
    int row, column;
    const char* text;
  } cells[] = {{0, 0, "Full"}, {0, 3, "Compact"}, {1, 0, "Genesis"}, {1, 3, "Ge"}, {43, 3, "Jn"}, {66, 6, "Re"},
               {0, 7, ""}};
  for (const auto& c : cells) EXPECT_EQ(Cell(page, c.row, c.column), c.text) << c.row << "," << c.column;
  // The built-in styles cannot be edited nor removed.
  EXPECT_FALSE(page.Bible_Abbreviations_String_Grid->item(1, 0)->flags() & Qt::ItemIsEditable);
  Click_Cell(page, 1, 1);
  EXPECT_FALSE(page.Remove_Column_Button->isEnabled());

  Click_Line(page, 3);
  EXPECT_TRUE(page.Is_Modified());
  page.Save_Controls("Abbreviations");
  app_core::TBible_Info& bible = app_core::Bible_Info();
  EXPECT_EQ(bible.Default_Abbreviation_Style(), 3u);
  // The key is read from the long name and written in the saved default style, so "Jn" shows that
  // index 3 selects the Compact names.
  const uint32_t john_3_16 = bible.Verse_Key_From_String("John 3:16");
  EXPECT_EQ(bible.Verse_As_String(john_3_16, bible.Default_Abbreviation_Style()), "Jn 3:16");
  EXPECT_EQ(bible.Category_As_String(3), "Compact");
  EXPECT_EQ(bible.Book_As_String(bible.First_Bible_Book(), 0), "Genesis");
  // The results of making the folder and saving the picture are not checked, so they cannot fail
  // the test.
  const QString folder = QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/preferences";
  QDir().mkpath(folder);
  dialog.Show_Page(3);
  dialog.show();
  dialog.grab().save(folder + "/preferences_abbreviations.png");
}

TEST_F(Abbreviations_Page, AStyleOfTheUsersIsAddedCheckedKeptAndRemoved) {
  {
    // This dialog lives only in this block, so the one opened further down shows what the Bible
    // information kept, not leftover control contents.
    app_dialogs::TPreferences_Dialog dialog;
    app_dialogs::TBible_Abbreviations_Page& page = *dialog.Abbreviations;
    page.Load_Controls("Abbreviations");
    Add_Style(page, "Nothing", false);
    EXPECT_EQ(page.Default_Abbreviation_List_Box->count(), 7);
    Add_Style(page, "Mine");
    ASSERT_EQ(page.Default_Abbreviation_List_Box->count(), 8);
    EXPECT_EQ(page.Default_Abbreviation_List_Box->item(7)->text().toStdString(), "Mine");
    EXPECT_EQ(Cell(page, 0, 7), "Mine");
    EXPECT_EQ(Cell(page, 1, 7), "Genesis");
    // The new style took the formerly empty column 7, and a fresh empty column 8 follows it: 8
    // styles and 1 make 9.
    EXPECT_EQ(page.Bible_Abbreviations_String_Grid->columnCount(), 9);
    Click_Cell(page, 2, 7);
    EXPECT_TRUE(page.Remove_Column_Button->isEnabled());
    // An empty book name keeps the page: the message, and the cell made current.
    page.Bible_Abbreviations_String_Grid->item(5, 7)->setText("  ");
    EXPECT_FALSE(page.Can_Leave());
    EXPECT_EQ(face_.shown, (std::vector<std::string>{
                               "No abbreviation style that you define can have blank book names. [3915]"}));
    EXPECT_EQ(page.Bible_Abbreviations_String_Grid->currentRow(), 5);
    EXPECT_EQ(page.Bible_Abbreviations_String_Grid->currentColumn(), 7);
    // Typing into the empty column after the styles changes nothing.
    page.Bible_Abbreviations_String_Grid->item(3, 8)->setText("Lev");
    EXPECT_EQ(Cell(page, 3, 8), "");
    page.Bible_Abbreviations_String_Grid->item(5, 7)->setText("Numb");
    EXPECT_TRUE(page.Can_Leave());
    Click_Line(page, 7);
    page.Save_Controls("Abbreviations");
  }
  app_core::TBible_Info& bible = app_core::Bible_Info();
  EXPECT_EQ(bible.Book_Name_Count(), 8u);
  EXPECT_EQ(bible.Category_As_String(7), "Mine");
  // Grid row 5 is the fifth book, hence the offset of 4. The next check reads the same book in
  // style 3, to show that the edit stayed within the user's style.
  EXPECT_EQ(bible.Book_As_String(bible.First_Bible_Book() + 4, 7), "Numb");
  EXPECT_EQ(bible.Book_As_String(bible.First_Bible_Book() + 4, 3), "Dt");
  EXPECT_EQ(bible.Default_Abbreviation_Style(), 7u);

  // Removing the default style makes the last one the default.
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TBible_Abbreviations_Page& page = *dialog.Abbreviations;
  page.Load_Controls("Abbreviations");
  EXPECT_EQ(Cell(page, 4, 7), "Numbers");
  Click_Cell(page, 1, 7);
  QTest::mouseClick(page.Remove_Column_Button, Qt::LeftButton);
  EXPECT_EQ(page.Default_Abbreviation_List_Box->count(), 7);
  EXPECT_EQ(page.Default_Abbreviation_List_Box->currentRow(), 6);
  // The default has already moved from 7 to 6 here, before Save_Controls is called; the count of
  // styles is checked after it.
  EXPECT_EQ(bible.Default_Abbreviation_Style(), 6u);
  EXPECT_EQ(Cell(page, 0, 7), "");
  page.Save_Controls("Abbreviations");
  EXPECT_EQ(bible.Book_Name_Count(), 7u);
}

}  // namespace
