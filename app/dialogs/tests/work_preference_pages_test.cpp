// The Preferences dialog's pages that keep their own data, over the shipped KJV and the fixture
// Bible "Fixture Genesis": the default reference works reordered with the keys and stored as the
// category's ordering text, every Bible hidden refused with message 374, and a selection colour
// chosen on the fonts and colours page stored in the selection table; their records in a settings
// file.
#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_core/message_boxes.h"
#include "app_core/option_store.h"
#include "app_core/selection_modes.h"
#include "app_core/work_change_notices.h"
#include "app_dialogs/preferences_dialog.h"
#include "app_dialogs/work_info_dialogs.h"
#include "app_dialogs/work_preference_pages.h"
#include "app_display/program_message_delivery.h"
#include "app_display/work_text_rendering.h"
#include "app_core/work_text_renderer.h"
#include "app_shell/list_controls.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "search_fixture.h"

namespace {

using search_test::Search_Dialog;

class Work_Pages : public Search_Dialog {
 protected:
  void SetUp() override {
    Search_Dialog::SetUp();
    manager_ = create_pdm(&directory_, "");
    manager_->chapter_count();
    manager_->set_path((top->path() + "/OPTIONS.DAT").c_str());
    store_ = app_core::Option_Store_Over(*manager_);
    app_core::Use_Option_Store(store_.get());
  }
  void TearDown() override {
    app_core::Use_Option_Store(nullptr);
    store_.reset();
    if (manager_) manager_->DestroySelf();
    std::remove((top->path() + "/OPTIONS.DAT").c_str());
    Search_Dialog::TearDown();
  }
  std::string Stored_Text(const std::string& name) {
    int32_t type = 0;
    std::string bytes;
    store_->Read_Value(app_core::APPLICATION_OPTIONS, app_core::APPLICATION_WORK, name, type, bytes);
    return bytes;
  }
  static std::string File_Text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  dialog_test::TTest_Directory directory_;
  Tpersistent_data_manager_base* manager_ = nullptr;
  std::unique_ptr<app_core::TOption_Store> store_;
};

// The message boxes the pages show, answered with Yes.
struct TMessages : app_core::TMessage_Box_Face {
  TMessages() { previous = app_core::Set_Message_Box_Face(this); }
  ~TMessages() { app_core::Set_Message_Box_Face(previous); }
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back(text);
    return app_core::RESULT_YES;
  }
  std::vector<std::string> shown;
  app_core::TMessage_Box_Face* previous = nullptr;
};

// A click on a check box or radio button's indicator (its middle may lie past its text).
void click_box(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

// The catalogue's change notices, counted.
struct TNotices final : app_core::TWork_Change_Notices {
  TNotices() { app_core::Set_Work_Change_Notices(this); }
  ~TNotices() { app_core::Set_Work_Change_Notices(nullptr); }
  void Announce_Work_Change(int32_t work) override { changed.push_back(work); }
  void Announce_Work_Shown(int32_t work) override { changed.push_back(work); }
  std::vector<int32_t> changed;
};

std::string full_name(int32_t work) { return app_core::Reference_Work_List().Get_Item(work)->Full_Name(); }

// The Bibles' type chosen by a click, Alt+Down moves the first Bible below the second; Save puts
// the category's bookshelf in that order (the fixture Bible is now the default Bible) and stores
// its ordering text; the settings file carries the same text in its "!DRW!" record.
TEST_F(Work_Pages, ReorderingTheBiblesStoresTheOrderingTextAndMakesTheDefaultBible) {
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TDefault_References_Dialog& page = *dialog.Default_References;
  app_dialogs::Load_Own_Pages(dialog);
  page.Form_Show(&page);
  dialog.Show_Page(1);
  dialog.show();
  QListWidget* types = page.Type_Of_Reference_Work;
  const QList<QListWidgetItem*> bibles = types->findItems("Bibles", Qt::MatchExactly);
  ASSERT_EQ(bibles.size(), 1);
  QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(bibles[0]).center());
  app_shell::TReorder_List_Box* order = page.Preference_Order;
  ASSERT_EQ(order->count(), 2);
  const int32_t first = page.Working[size_t(app_core::Category_List().Find_Kind(foundation::DK_Bible))][0].Work;
  const int32_t second = first == kjv ? fxg : kjv;
  QTest::mouseClick(order->viewport(), Qt::LeftButton, {}, order->visualItemRect(order->item(0)).center());
  QTest::keyClick(order, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(order->item(1)->text().toStdString().substr(order->item(1)->text().indexOf('\t') + 1), full_name(first));
  // Down past the last entry does nothing.
  order->setCurrentRow(1);
  QTest::mouseClick(page.DownButton, Qt::LeftButton);
  EXPECT_EQ(order->currentRow(), 1);
  EXPECT_FALSE(page.Indicate_On_Bible->isEnabled());

  page.Save_Controls("Reference Work Manager");
  const app_core::TCategory& category = *app_core::Category_List().Get_Item(app_core::Category_List().Find_Kind(foundation::DK_Bible));
  EXPECT_EQ(category.Bookshelf->Get_Item(0)->Work, second);
  const std::string text = "\xB7\xB7" + full_name(second) + ";DK_Bible\xB7" + full_name(first) + ";DK_Bible";
  EXPECT_EQ(Stored_Text("Ordering\\BIBLES"), text);

  const std::string file = top->path() + "/drw.LCS";
  ASSERT_TRUE(dialog.Save_Settings_File(file));
  EXPECT_NE(File_Text(file).find("!DRW!Ordering BIBLES=" + text + "\r\n"), std::string::npos) << File_Text(file);
  // The page-owned records come before the lines of the other pages.
  EXPECT_EQ(File_Text(file).find("!DRW!Participation="), 0u);
}

// Selecting every Bible and checking Hidden shows message 374 and clears the box again; the fixture
// Bible alone may be hidden, and Save hides it in the catalogue. Cancel forgets a mark.
TEST_F(Work_Pages, HidingEveryBibleIsRefusedWithMessage374) {
  TMessages messages;
  TNotices notices;
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TReference_Work_Manager_Dialog& page = *dialog.Reference_Works;
  page.Load_Controls("Reference Works");
  page.Form_Show(&page);
  dialog.Show_Page(6);
  dialog.show();
  ASSERT_EQ(page.Reference_Works_List->count(), 2);
  QTest::mouseClick(page.Select_All_Button, Qt::LeftButton);
  EXPECT_TRUE(page.Hidden->isEnabled());
  click_box(page.Hidden);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "At least one Bible version must be active");
  EXPECT_FALSE(page.Hidden->isChecked());
  EXPECT_FALSE(page.Is_Hidden[size_t(kjv)] || page.Is_Hidden[size_t(fxg)]);
  // Stopping every Bible's participation: message 94.
  click_box(page.Participation);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1], "At least one Bible version must participate");

  const QList<QListWidgetItem*> fixture = page.Reference_Works_List->findItems(QString::fromStdString(full_name(fxg)),
                                                                               Qt::MatchExactly);
  ASSERT_EQ(fixture.size(), 1);
  QTest::mouseClick(page.Reference_Works_List->viewport(), Qt::LeftButton, {},
                    page.Reference_Works_List->visualItemRect(fixture[0]).center());
  click_box(page.Hidden);
  EXPECT_TRUE(page.Hidden->isChecked());
  EXPECT_EQ(messages.shown.size(), 2u);
  page.Save_Controls("Reference Works");
  EXPECT_TRUE(app_core::Reference_Work_List().Get_Item(fxg)->Hidden());
  EXPECT_FALSE(app_core::Reference_Work_List().Get_Item(kjv)->Hidden());
  EXPECT_EQ(notices.changed, std::vector<int32_t>{fxg});
  app_core::Show_Reference_Work(fxg);
}

// "Attributes" on the reference works page opens the work's attributes (caption 182) with its own
// copyright page and title page in the two memos; a title page typed anew and OK is compiled into
// the work, the unchanged copyright page left as it was.
TEST_F(Work_Pages, AttributesShowTheWorksCopyrightAndTitlePages) {
  pane_stub::Tcurrent_pane no_pane;
  display::Install_Program_Message_Carrier();
  display::Register_Work_Text_Renderer();
  app_core::TReference_Work_Info& work = *app_core::Reference_Work_List().Get_Item(fxg);
  work.Set_General_Text("Copyright 2026 Ann Writer.  All rights reserved.");
  ASSERT_EQ(work.Last_Compile_Result()[1], 0);
  work.Set_General_Text_1("Notes on the first chapter of Genesis.");
  ASSERT_EQ(work.Last_Compile_Result()[1], 0);

  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TReference_Work_Manager_Dialog& page = *dialog.Reference_Works;
  page.Load_Controls("Reference Works");
  page.Form_Show(&page);
  dialog.Show_Page(6);
  dialog.show();
  const QList<QListWidgetItem*> fixture = page.Reference_Works_List->findItems(QString::fromStdString(full_name(fxg)),
                                                                               Qt::MatchExactly);
  ASSERT_EQ(fixture.size(), 1);
  const auto choose_fixture = [&] {
    QTest::mouseClick(page.Reference_Works_List->viewport(), Qt::LeftButton, {},
                      page.Reference_Works_List->visualItemRect(fixture[0]).center());
  };
  choose_fixture();
  ASSERT_TRUE(page.EditAttribBtn->isEnabled());
  std::vector<std::string> copyrights, titles;
  bool retitle = true;
  app_dialogs::Set_New_RW_Form_Watcher([&](app_dialogs::TNew_RW_Form& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Attributes for this Reference Work"));
    EXPECT_FALSE(form.Copyright_Memo->isReadOnly());
    copyrights.push_back(form.Copyright_Memo->toPlainText().toStdString());
    titles.push_back(form.Title_Page_Memo->toPlainText().toStdString());
    if (!retitle) {
      QTest::mouseClick(form.Cancel_Button, Qt::LeftButton);
      return;
    }
    form.Page_Control->setCurrentWidget(form.Title_Page_Memo);
    form.Title_Page_Memo->setFocus();
    form.Title_Page_Memo->selectAll();
    QTest::keyClicks(form.Title_Page_Memo, "Genesis notes, new edition.");
    QTest::mouseClick(form.OK_Button, Qt::LeftButton);
  });
  QTest::mouseClick(page.EditAttribBtn, Qt::LeftButton);
  retitle = false;
  choose_fixture();
  QTest::mouseClick(page.EditAttribBtn, Qt::LeftButton);
  app_dialogs::Set_New_RW_Form_Watcher(nullptr);
  app_core::Set_Work_Text_Renderer(nullptr);
  display::Remove_Program_Message_Carrier();

  ASSERT_EQ(copyrights.size(), 2u);
  for (const std::string& copyright : copyrights)
    EXPECT_NE(copyright.find("Copyright 2026 Ann Writer."), std::string::npos) << copyright;
  EXPECT_NE(titles[0].find("Notes on the first chapter of Genesis."), std::string::npos) << titles[0];
  EXPECT_NE(titles[1].find("Genesis notes, new edition."), std::string::npos) << titles[1];
  EXPECT_EQ(titles[1].find("Notes on the first chapter"), std::string::npos) << titles[1];
}

// "User" with a forced foreground: the radio button clicked, a colour chosen; Save puts the slot
// into the selection table and stores it. The settings file carries the modes as "!FCD!" records,
// and restoring a file sets them again, a record for slot 7 passed over.
TEST_F(Work_Pages, AForcedSelectionColourIsStoredAndTravelsInTheSettingsFile) {
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TFont_Color_Dialog& page = *dialog.Font_Color;
  page.Load_Controls("Colors");
  page.Form_Show(&page);
  dialog.Show_Page(5);
  dialog.show();
  EXPECT_GT(page.Error_Fonts->count(), 0);
  page.Selection_Type_Combo->setCurrentIndex(1);
  ASSERT_EQ(page.Current_Slot(), 0);
  click_box(page.Foreground_Force);
  EXPECT_TRUE(page.Foreground_Force->isChecked());
  page.Set_Slot_Colour(true, 0x0000FF);
  page.Save_Controls("Colors");
  EXPECT_EQ(app_core::Selection_Mode(0).Foreground_Mode, 2);
  EXPECT_EQ(app_core::Selection_Mode(0).Foreground_Color, 0x0000FF);
  const std::string modes = Stored_Text("Selection Modes");
  ASSERT_EQ(modes.size(), 48u);
  EXPECT_EQ(modes[1], '\x02');
  EXPECT_EQ(modes[8], '\xFF');

  const std::string file = top->path() + "/fcd.LCS";
  ASSERT_TRUE(dialog.Save_Settings_File(file));
  EXPECT_NE(File_Text(file).find("!FCD!Foreground Mode 0=2\r\n!FCD!Foreground Color 0=255\r\n"), std::string::npos);
  {
    std::ofstream restore(file, std::ios::binary);
    restore << "!FCD!Foreground Mode 0=0\r\n!FCD!Background Mode 7=2\r\n!FCD!Background Mode 2=1\r\n";
  }
  ASSERT_TRUE(dialog.Restore_Settings_File(file));
  EXPECT_TRUE(page.Foreground_Invert->isChecked());
  EXPECT_EQ(page.Slots[0].Foreground_Mode, 0);
  EXPECT_EQ(page.Slots[2].Background_Mode, 1);
  page.Slots = {};
  page.Save_Controls("Colors");
}

// A settings file's orderings reach the program's categories only at OK: Cancel leaves the Bibles
// as they were; a damaged file (a line without "=", or one far too large, refused by its size
// unread) is refused with message 178 and changes neither the page nor the program.
TEST_F(Work_Pages, ARestoredOrderingTakesEffectOnlyWhenTheDialogIsSaved) {
  TMessages messages;
  app_dialogs::TPreferences_Dialog dialog;
  app_dialogs::TDefault_References_Dialog& page = *dialog.Default_References;
  app_dialogs::Load_Own_Pages(dialog);
  page.Form_Show(&page);
  dialog.show();
  const int32_t bibles = app_core::Category_List().Find_Kind(foundation::DK_Bible);
  const app_core::TCategory& category = *app_core::Category_List().Get_Item(bibles);
  const auto program_first = [&] { return category.Bookshelf->Get_Item(0)->Work; };
  const auto page_first = [&] { return page.Working[size_t(bibles)][0].Work; };
  const int32_t first = program_first();
  const int32_t second = first == kjv ? fxg : kjv;
  const std::string record =
      "!DRW!Ordering " + category.Caption + "=\xB7\xB7" + full_name(second) + ";DK_Bible\xB7" + full_name(first) + ";DK_Bible\r\n";
  const std::string file = top->path() + "/order.LCS";
  const struct {
    const char* name;
    std::string bytes;
    uint64_t size;  // the file made this large (sparse) after its bytes; 0: as written
    bool read;
  } cases[] = {
      {"no equals", record + "Basic Preferences Dialog\\Tiling\\Auto Tile\r\n", 0, false},
      {"six gigabytes", record, uint64_t(6) << 30, false},
      {"good", record, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.shown.clear();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    if (c.size) std::filesystem::resize_file(file, c.size);
    EXPECT_EQ(dialog.Restore_Settings_File(file), c.read);
    EXPECT_EQ(messages.shown.size(), c.read ? 0u : 1u);
    if (!c.read && !messages.shown.empty()) EXPECT_NE(messages.shown[0].find("Error while reading"), std::string::npos);
    EXPECT_EQ(program_first(), first);
    if (!c.read) EXPECT_EQ(page_first(), first);
  }
  std::filesystem::remove(file);
  // Cancel forgets what the file brought.
  QTest::mouseClick(dialog.Cancel_Button, Qt::LeftButton);
  EXPECT_EQ(program_first(), first);
  EXPECT_EQ(page_first(), first);
  // Shown again and restored again: still nothing in force before Save.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << record;
  ASSERT_TRUE(dialog.Restore_Settings_File(file));
  page.Form_Show(&page);
  EXPECT_EQ(program_first(), first);
  std::filesystem::remove(file);
}

}  // namespace
