// The Preferences dialog's new-window boxes: each shows whether its window class opens a window of
// its own, Save stores the boxes among the program's options and the next open reads them back,
// Cancel stores nothing. Opened through global command 166, answered by the test's watcher.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <memory>

#include "app_dialogs/preferences_dialog.h"
#include "app_script/global_commands.h"
#include "app_script/script_class.h"
#include "app_shell/category_pane_host.h"
#include "current_pane_stub.h"
#include "dialog_fixture.h"
#include "foundation/data_kinds.h"

namespace {

class Preferences_Dialog : public dialog_test::Store_Test {
 protected:
  void SetUp() override {
    Store_Test::SetUp();
    app_dialogs::Start_Preferences_Dialog();
  }
  void TearDown() override {
    app_dialogs::Set_Preferences_Dialog_Watcher(nullptr);
    app_dialogs::Finish_Preferences_Dialog();
    Store_Test::TearDown();
  }
  // Registers a window class once per process; answers its index.
  int32_t Class(const std::string& name, bool listed, uint8_t kind) {
    app_script::TScript_Class_List& classes = app_script::Script_Class_List();
    for (int32_t i = 1; i < classes.Count(); ++i)
      if (classes.Get_Item(i)->Name == name) return i;
    auto made = std::make_unique<app_script::TScript_Class>();
    made->Name = name;
    made->Listed_In_Category = listed ? 1 : 0;
    made->Data_Kind = kind;
    return classes.Add(std::move(made));
  }
  // Runs command 166; the watcher sees the dialog, sets the boxes named and closes it with the
  // button. Answers each named box's state and enabling as the dialog showed them.
  std::map<std::string, std::string> Run(const std::map<std::string, bool>& set, bool save) {
    std::map<std::string, std::string> shown;
    app_dialogs::Set_Preferences_Dialog_Watcher([&](app_dialogs::TPreferences_Dialog& dialog) {
      for (QCheckBox* box : dialog.Advanced->New_Window_Boxes) {
        const std::string name = box->text().toStdString();
        shown[name] = std::string(box->isChecked() ? "on" : "off") + (box->isEnabled() ? "" : " fixed");
        if (auto found = set.find(name); found != set.end()) box->setChecked(found->second);
      }
      QTest::mouseClick(save ? dialog.OK_Button : dialog.Cancel_Button, Qt::LeftButton);
    });
    pane_stub::Tcurrent_pane no_pane;
    app_script::TScript_Cell data = 0;
    app_script::Execute_Global_Script(166, nullptr, data);
    return shown;
  }
};

// Without stored choices the boxes show the classes' own: a class some category entry opens and
// the map class open new windows, the multipane Bible window does not; the map's box cannot be
// changed. Save stores every box, and the next open follows the stored choice; Cancel stores
// nothing.
TEST_F(Preferences_Dialog, TheNewWindowBoxesShowTheChoiceAndSaveStoresItForTheNextOpen) {
  const int32_t commentary = Class("Prefs Commentary", true, foundation::DK_Commentary);
  const int32_t multipane = Class("Multipane Bible Window", true, foundation::DK_Bible);
  const int32_t maps = Class("Maps Template", false, foundation::DK_Map);
  const int32_t dictionary = Class("Prefs Dictionary", false, foundation::DK_Dictionary);
  app_shell::TShell_Category_Pane_Host host;

  std::map<std::string, std::string> shown = Run({{"Multipane Bible Window", true}, {"Prefs Commentary", false}}, false);
  EXPECT_EQ(shown["Prefs Commentary"], "on");
  EXPECT_EQ(shown["Multipane Bible Window"], "off");
  EXPECT_EQ(shown["Maps Template"], "on fixed");
  EXPECT_EQ(shown["Prefs Dictionary"], "off");
  // Cancelled: the opens keep the classes' own choices.
  EXPECT_TRUE(host.New_Window_Flag(commentary));
  EXPECT_FALSE(host.New_Window_Flag(multipane));

  shown = Run({{"Multipane Bible Window", true}, {"Prefs Commentary", false}}, true);
  EXPECT_EQ(shown["Multipane Bible Window"], "off");
  EXPECT_FALSE(host.New_Window_Flag(commentary));
  EXPECT_TRUE(host.New_Window_Flag(multipane));
  EXPECT_TRUE(host.New_Window_Flag(maps));
  EXPECT_FALSE(host.New_Window_Flag(dictionary));

  // The stored choices are what the dialog shows the next time.
  shown = Run({}, false);
  EXPECT_EQ(shown["Prefs Commentary"], "off");
  EXPECT_EQ(shown["Multipane Bible Window"], "on");
}

// The page and its group in the tree, the boxes in two columns from (8, 40) with 5 pixels between
// rows, each tagged with its class's index, and "All" checking every box.
TEST_F(Preferences_Dialog, TheAdvancedPageListsTheClassesInTwoColumnsAndAllChecksEveryBox) {
  Class("Prefs Commentary", true, foundation::DK_Commentary);
  Class("Multipane Bible Window", true, foundation::DK_Bible);
  Class("Maps Template", false, foundation::DK_Map);
  app_dialogs::TPreferences_Dialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Preferences");
  ASSERT_EQ(dialog.Preference_Tree->topLevelItemCount(), 1);
  QTreeWidgetItem* page = dialog.Preference_Tree->topLevelItem(0);
  EXPECT_EQ(page->text(0).toStdString(), "Advanced");
  ASSERT_EQ(page->childCount(), 1);
  EXPECT_EQ(page->child(0)->text(0).toStdString(), "Window Crossreferences");

  const std::vector<QCheckBox*>& boxes = dialog.Advanced->New_Window_Boxes;
  ASSERT_EQ(int32_t(boxes.size()), app_script::Script_Class_List().Count() - 1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(boxes[i]->text().toStdString());
    EXPECT_EQ(boxes[i]->property("tag").toInt(), int32_t(i) + 1);
    EXPECT_EQ(boxes[i]->x(), i % 2 == 0 ? 8 : 117);
    EXPECT_EQ(boxes[i]->width(), 100);
    if (i < 2) EXPECT_EQ(boxes[i]->y(), 40);
    else EXPECT_EQ(boxes[i]->y(), boxes[i - 2]->geometry().bottom() + 1 + 5);
    boxes[i]->setChecked(false);
  }
  QTest::mouseClick(dialog.Advanced->All_New_Windows, Qt::LeftButton);
  for (QCheckBox* box : boxes) EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  dialog.Show_Page(0);
  dialog.show();
  dialog.grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/preferences_dialog.png");
}

}  // namespace
