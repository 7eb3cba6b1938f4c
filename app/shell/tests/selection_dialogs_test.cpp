// The "Select Window" and "Songs" dialogs on Qt's offscreen platform over a configuration store of
// their own (the songs over two song works held in memory), driven with keys and clicks; their
// pictures go to the build folder's tests/dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/control_properties.h"
#include "engine_api/creator.h"
#include "foundation/kind_nouns.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "app_shell/pane_parts.h"
#include "app_shell/selection_dialogs.h"
#include "app_shell/song_combo_box.h"
#include "dialog_fixture.h"

namespace {

using app_shell::TSelect_Window_Dialog;
using app_shell::TSong_Dialog;

void Save_Picture(QWidget& widget, const std::string& name) {
  EXPECT_TRUE(dialog_test::Save_Dialog_Picture(widget, name)) << name;
}

class Select_Window : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_shell::Start_Pane_Parts();
  }
  void TearDown() override {
    app_shell::Finish_Pane_Parts();
    Store_Test::TearDown();
  }
  // Ten captions as the document windows give them, some alike but for their work.
  static QStringList captions() {
    return {"Genesis 1 (KJV)",  "Exodus 1 (KJV)",        "Leviticus 1 (KJV)", "Numbers 1 (KJV)",
            "John 3 (KJV)",     "John 3 (Scofield)",     "Ruth 1 (KJV)",      "Psalms 23 (KJV)",
            "Isaiah 53 (KJV)",  "Romans 8 (KJV)"};
  }
};

// The captions in the windows' order, the first chosen, the focus in the list; the texts of the
// dialog and its help context.
TEST_F(Select_Window, ListsTheCaptionsInTheirOrder) {
  TSelect_Window_Dialog dialog;
  dialog.Fill(captions());
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select Window");
  EXPECT_EQ(dialog.OK_Button->text(), "OK");
  EXPECT_EQ(dialog.Cancel_Button->text(), "Cancel");
  EXPECT_TRUE(dialog.OK_Button->isDefault());
  EXPECT_EQ(display::Control_Help_Context(&dialog), 24);
  ASSERT_EQ(dialog.Window_List->count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dialog.Window_List->item(i)->text(), captions()[i]) << i;
  EXPECT_EQ(dialog.Chosen(), 0);
  EXPECT_EQ(dialog.focusWidget(), dialog.Window_List);
  EXPECT_TRUE(dialog.Window_List->isVisible());
  EXPECT_TRUE(dialog.rect().contains(dialog.OK_Button->geometry()));
  Save_Picture(dialog, "select_window_dialog");
  dialog.done(app_shell::mrCancel);
}

// Keys, a double click and the buttons: what the opener reads afterwards.
TEST_F(Select_Window, KeysAndClicksChooseAWindow) {
  struct Case {
    const char* name;
    std::function<void(TSelect_Window_Dialog&)> step;
    int32_t result, chosen;
  } cases[] = {
      {"Down three times, Return",
       [](TSelect_Window_Dialog& d) {
         for (int i = 0; i < 3; ++i) QTest::keyClick(d.Window_List, Qt::Key_Down);
         QTest::keyClick(d.Window_List, Qt::Key_Return);
       },
       app_shell::mrOk, 3},
      {"End, then OK clicked",
       [](TSelect_Window_Dialog& d) {
         QTest::keyClick(d.Window_List, Qt::Key_End);
         QTest::mouseClick(d.OK_Button, Qt::LeftButton);
       },
       app_shell::mrOk, 9},
      {"double click on the sixth",
       [](TSelect_Window_Dialog& d) {
         QListWidget* list = d.Window_List;
         const QPoint at = list->visualItemRect(list->item(5)).center();
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
       },
       app_shell::mrOk, 5},
      {"Escape", [](TSelect_Window_Dialog& d) { QTest::keyClick(d.Window_List, Qt::Key_Escape); }, app_shell::mrCancel,
       0},
      {"Cancel clicked",
       [](TSelect_Window_Dialog& d) {
         QTest::keyClick(d.Window_List, Qt::Key_Down);
         QTest::mouseClick(d.Cancel_Button, Qt::LeftButton);
       },
       app_shell::mrCancel, 1},
  };
  for (const Case& c : cases) {
    TSelect_Window_Dialog dialog;
    dialog.Fill(captions());
    dialog.show();
    c.step(dialog);
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_EQ(dialog.result(), c.result) << c.name;
    EXPECT_EQ(dialog.Chosen(), c.chosen) << c.name;
  }
}

// No windows: nothing is chosen, and OK reports no line.
TEST_F(Select_Window, AnEmptyListChoosesNothing) {
  TSelect_Window_Dialog dialog;
  dialog.Fill({});
  dialog.show();
  QTest::keyClick(dialog.Window_List, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), app_shell::mrOk);
  EXPECT_EQ(dialog.Chosen(), -1);
}

// Two song works in the catalogue, their titles not in alphabetical order.
class Songs : public Select_Window {
 protected:
  void SetUp() override {
    Select_Window::SetUp();
    foundation::Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    hymnal_ = add("Hymnal.KDR", "A Hymnal", "Hymnal",
                  {"Old Hundredth", "Abide with Me", "Praise to the Lord", "All Creatures of Our God and King"});
    psalter_ = add("Psalter.KDR", "A Psalter", "Psalter", {"Psalm 23", "Psalm 1", "Psalm 100"});
  }
  void TearDown() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
    Select_Window::TearDown();
  }
  int32_t add(const char* file, const char* full, const char* brief, const std::vector<std::string>& titles) {
    const uint32_t id = works_.add(file, full, brief);
    works_.add_names(id, SECTION_SONG_NAMES, titles);
    // A song text makes the work one of songs.
    works_.put_values(id, SECTION_SONG_TEXT, 0, {0});
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }
  static QStringList shown(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  Tengine_test_environment env_;
  Tfixture_works works_;
  int32_t hymnal_ = -1, psalter_ = -1;
};

// The given work is chosen and its titles listed in their order; choosing the other work with the
// keyboard lists its titles; a title chosen with the keys is what OK reports.
TEST_F(Songs, TheChosenWorksTitlesInTheirOrder) {
  TSong_Dialog dialog;
  dialog.RefWorks->addItems({"Hymnal", "Psalter"});
  dialog.Select_Reference_Work(psalter_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Songs");
  EXPECT_EQ(dialog.Label1->text(), "Reference Work:");
  EXPECT_EQ(display::Control_Help_Context(&dialog), 28400);
  EXPECT_EQ(dialog.RW_Panel(), dialog.Reference_Panel);
  EXPECT_EQ(dialog.RefWorks->currentText(), "Psalter");
  EXPECT_EQ(shown(dialog.Song_List), QStringList({"Psalm 23", "Psalm 1", "Psalm 100"}));
  EXPECT_EQ(dialog.Chosen(), 0);
  dialog.RefWorks->setFocus();
  QTest::keyClick(dialog.RefWorks, Qt::Key_Up);
  EXPECT_EQ(dialog.RefWorks->currentText(), "Hymnal");
  EXPECT_EQ(shown(dialog.Song_List),
            QStringList({"Old Hundredth", "Abide with Me", "Praise to the Lord", "All Creatures of Our God and King"}));
  EXPECT_EQ(dialog.Chosen(), 0);
  Save_Picture(dialog, "song_dialog");
  dialog.Song_List->setFocus();
  QTest::keyClick(dialog.Song_List, Qt::Key_Down);
  QTest::keyClick(dialog.Song_List, Qt::Key_Down);
  QTest::keyClick(dialog.Song_List, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), app_shell::mrOk);
  EXPECT_EQ(dialog.Chosen_Text(), "Praise to the Lord");
}

// A work the chooser does not hold leaves the dialog as it was; a hidden reference-work panel
// leaves the list alone.
TEST_F(Songs, AWorkNotInTheChooserChangesNothing) {
  TSong_Dialog dialog;
  dialog.RefWorks->addItems({"Hymnal"});
  dialog.Select_Reference_Work(hymnal_);
  dialog.Select_Reference_Work(psalter_);
  EXPECT_EQ(dialog.RefWorks->currentText(), "Hymnal");
  EXPECT_EQ(dialog.Song_List->count(), 4);
  dialog.Reference_Panel->hide();
  dialog.show();
  EXPECT_EQ(dialog.RW_Panel(), nullptr);
  EXPECT_EQ(dialog.Song_List->count(), 4);
  const QPoint last = dialog.Song_List->visualItemRect(dialog.Song_List->item(3)).center();
  QTest::mouseClick(dialog.Song_List->viewport(), Qt::LeftButton, {}, last);
  QTest::mouseDClick(dialog.Song_List->viewport(), Qt::LeftButton, {}, last);
  EXPECT_EQ(dialog.result(), app_shell::mrOk);
  EXPECT_EQ(dialog.Chosen_Text(), "All Creatures of Our God and King");
}

// A click on the song box's edit asks with "Songs" for a song of the box's work (the first song
// work when it has none), its work chooser hidden; the title taken with the keys becomes the
// box's text and the bound pane hears of it once; Escape changes nothing.
TEST_F(Songs, AClickOnTheSongBoxAsksForASong) {
  QWidget holder;
  auto* layout = new QVBoxLayout(&holder);
  auto* box = new app_shell::TSong_Combo_Box(&holder);
  layout->addWidget(box);
  holder.show();
  int changes = 0;
  box->On_Change = [&] { ++changes; };
  struct Case {
    const char* what;
    int32_t work;              // the bound pane's work (-1 none)
    QStringList listed;        // the titles the dialog lists
    std::vector<int> keys;     // pressed in the list (Escape: cancel)
    const char* text;          // the box's text after; nullptr: unchanged
  } cases[] = {
      {"the pane's work, the second title taken", psalter_, {"Psalm 23", "Psalm 1", "Psalm 100"},
       {Qt::Key_Down, Qt::Key_Return}, "Psalm 1"},
      {"cancelled", psalter_, {"Psalm 23", "Psalm 1", "Psalm 100"}, {Qt::Key_Down, Qt::Key_Escape}, nullptr},
      {"no work: the first song work", -1,
       {"Old Hundredth", "Abide with Me", "Praise to the Lord", "All Creatures of Our God and King"},
       {Qt::Key_End, Qt::Key_Return}, "All Creatures of Our God and King"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box->Set_Box_Work(c.work);
    box->Update_Text("before");
    changes = 0;
    bool answered = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      auto* dialog = dynamic_cast<TSong_Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Songs");
      EXPECT_FALSE(dialog->Reference_Panel->isVisible());
      EXPECT_EQ(shown(dialog->Song_List), c.listed);
      QTRY_VERIFY(QApplication::focusWidget() == dialog->Song_List);
      ASSERT_EQ(QApplication::focusWidget(), dialog->Song_List);
      for (int key : c.keys) QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
      answered = true;
    });
    QTest::mouseClick(box->Edit(), Qt::LeftButton);
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->Get_Text(), c.text ? c.text : "before");
    EXPECT_EQ(changes, c.text ? 1 : 0);
  }
  box->On_Change = nullptr;
}

}  // namespace
