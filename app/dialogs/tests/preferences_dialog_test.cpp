// The Preferences dialog's new-window boxes: each shows whether its window class opens a window of
// its own, Save stores the boxes among the program's options and the next open reads them back,
// Cancel stores nothing. Opened through global command 166, answered by the test's watcher.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "app_core/application_hints.h"
#include "app_core/indirect_commands.h"
#include "app_core/message_boxes.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/window_kinds.h"
#include "app_dialogs/preferences_dialog.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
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
  // The seven pages, then the interlinear's and the Strong's dictionary layout's options.
  ASSERT_EQ(dialog.Preference_Tree->topLevelItemCount(), 9);
  EXPECT_EQ(dialog.Preference_Tree->topLevelItem(7)->text(0).toStdString(), "Interlinear");
  EXPECT_EQ(dialog.Preference_Tree->topLevelItem(8)->text(0).toStdString(), "Strongs");
  QTreeWidgetItem* page = dialog.Preference_Tree->topLevelItem(4);
  EXPECT_EQ(page->text(0).toStdString(), "Advanced");
  std::vector<std::string> groups;
  for (int i = 0; i < page->childCount(); ++i) groups.push_back(page->child(i)->text(0).toStdString());
  EXPECT_EQ(groups, (std::vector<std::string>{
                        "Highlighting speed", "Commentaries/Study Notes", "2.1 compatibility", "Default Alignment",
                        "Hints", "Status Bar", "Window Crossreferences", "Displays", "Pane Sizes", "Treasury Panes",
                        "Outlines", "Spacing", "Cursor", "Popups", "Cross Reference Menus", "ZereRuzod", "Treasury",
                        "Map distance units", "Startup hints", "Reference Work Organizer", "Version 4 Interface",
                        "Default Print Options", "On-line"}));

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
  dialog.Show_Page(4);
  dialog.show();
  dialog.grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/preferences_dialog.png");
}

// The first page's groups in the tree; the toolbars' positions, the tiling and the status bar's
// edge from the preferences and back: a position outside the buttons checks none and reads back as
// the last (4 for a toolbar, 2, the bottom, for the status bar); the local and navigation toolbars
// offer no side edges.
TEST_F(Preferences_Dialog, TheFirstPageShowsThePositionsAndReadsThemBack) {
  app_dialogs::TPreferences_Dialog dialog;
  QTreeWidgetItem* page = dialog.Preference_Tree->topLevelItem(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->text(0).toStdString(), "Preferences");
  std::vector<std::string> groups;
  for (int i = 0; i < page->childCount(); ++i) groups.push_back(page->child(i)->text(0).toStdString());
  EXPECT_EQ(groups, (std::vector<std::string>{"Clipboard", "Tiling", "Hints", "Application", "Search Defaults",
                                              "Window sizes", "Study Notes", "Footnotes", "Toolbars"}));
  for (const char* side : {"Local_Toolbar_Left", "Local_Toolbar_Right", "Navigation_Toolbar_Left", "Navigation_Toolbar_Right"})
    EXPECT_TRUE(dialog.Basic->findChild<QWidget*>(side)->isHidden()) << side;
  EXPECT_FALSE(dialog.Basic->findChild<QWidget*>("Main_Toolbar_Left")->isHidden());
  auto checked = [&dialog](const char* name) {
    QWidget* page = name[0] == 'S' ? static_cast<QWidget*>(dialog.Advanced) : static_cast<QWidget*>(dialog.Basic);
    return page->findChild<QAbstractButton*>(name)->isChecked();
  };
  struct Case {
    int main_position, status_position;
    bool vertical;
    std::vector<const char*> shown;  // the buttons checked, of those below
    int main_read, status_read;
  } cases[] = {
      {3, 1, false, {"Main_Toolbar_Left", "Status_Bar_Top", "Horizontal_Tiling"}, 3, 1},
      {4, 2, true, {"Main_Toolbar_Right", "Status_Bar_Bottom", "Vertical_Tiling"}, 4, 2},
      {1, 2, true, {"Main_Toolbar_Top", "Status_Bar_Bottom", "Vertical_Tiling"}, 1, 2},
      {0, 7, true, {"Vertical_Tiling"}, 4, 2},
  };
  const char* const buttons[] = {"Main_Toolbar_Top",  "Main_Toolbar_Bottom", "Main_Toolbar_Left", "Main_Toolbar_Right",
                                 "Status_Bar_Top",    "Status_Bar_Bottom",   "Horizontal_Tiling", "Vertical_Tiling"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.main_position << "/" << c.status_position);
    app_core::TPreferences preferences;
    preferences.Toolbars_Main_Toolbar0_Position = uint8_t(c.main_position);
    preferences.Status_Bar_Position = uint8_t(c.status_position);
    preferences.Tiling_Vertical = c.vertical;
    app_dialogs::Fill_Preference_Controls(*dialog.Basic, preferences);
    app_dialogs::Fill_Preference_Controls(*dialog.Advanced, preferences);
    for (const char* name : buttons)
      EXPECT_EQ(checked(name), std::find_if(c.shown.begin(), c.shown.end(), [name](const char* shown) {
                                 return std::string(shown) == name;
                               }) != c.shown.end())
          << name;
    app_core::TPreferences read;
    read.Tiling_Vertical = !c.vertical;
    app_dialogs::Read_Preference_Controls(*dialog.Basic, read);
    app_dialogs::Read_Preference_Controls(*dialog.Advanced, read);
    EXPECT_EQ(read.Toolbars_Main_Toolbar0_Position, c.main_read);
    EXPECT_EQ(read.Status_Bar_Position, c.status_read);
    EXPECT_EQ(read.Tiling_Vertical, c.vertical);
  }
  dialog.Show_Page(0);
  dialog.show();
  dialog.grab().save(QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/preferences_dialog_first_page.png");
}

// Save stores what the pages show among the program's options and then has the main window take
// pages 2 and 3 over (global command 15, the page as data), the preferences already changed when
// it does; Cancel stores nothing and applies nothing.
TEST_F(Preferences_Dialog, SaveStoresThePagesAndHasTheMainWindowTakePagesTwoAndThreeOver) {
  app_core::TPreferences& preferences = app_core::Preferences();
  preferences.Toolbars_Main_Toolbar0_Position = 3;
  preferences.Toolbars_Main_Toolbar0_Enable = false;
  preferences.Toolbars_Local_Toolbar0_Position = 1;
  preferences.Toolbars_Navigation_Toolbar_Position = 2;
  preferences.Clipboard_Append = true;
  preferences.Status_Bar_Position = 1;
  std::vector<std::string> applied;
  app_script::Set_Global_Command_Handler(15, [&applied](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    const app_core::TPreferences& now = app_core::Preferences();
    applied.push_back("page " + std::to_string(data) + ": main at " + std::to_string(now.Toolbars_Main_Toolbar0_Position) +
                      ", status bar at " + std::to_string(now.Status_Bar_Position));
  });
  std::vector<std::string> shown;
  auto run = [&](bool save) {
    shown.clear();
    app_dialogs::Set_Preferences_Dialog_Watcher([&](app_dialogs::TPreferences_Dialog& dialog) {
      for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isCheckable() && button->isChecked()) shown.push_back(button->objectName().toStdString());
      for (const char* name : {"Main_Toolbar_Bottom", "Main_Toolbar_Enabled", "Local_Toolbar_Bottom", "Status_Bar_Bottom",
                               "Clipboard_Append_Mode"})
        dialog.findChild<QAbstractButton*>(name)->click();
      QTest::mouseClick(save ? dialog.OK_Button : dialog.Cancel_Button, Qt::LeftButton);
    });
    pane_stub::Tcurrent_pane no_pane;
    app_script::TScript_Cell data = 0;
    app_script::Execute_Global_Script(166, nullptr, data);
  };
  auto has = [&shown](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
  run(false);
  for (const char* name : {"Main_Toolbar_Left", "Local_Toolbar_Top", "Navigation_Toolbar_Bottom", "Status_Bar_Top",
                           "Clipboard_Append_Mode"})
    EXPECT_TRUE(has(name)) << name;
  EXPECT_FALSE(has("Main_Toolbar_Enabled"));
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(preferences.Toolbars_Main_Toolbar0_Position, 3);

  run(true);
  EXPECT_EQ(applied, (std::vector<std::string>{"page 2: main at 2, status bar at 2", "page 3: main at 2, status bar at 2"}));
  app_core::TPreferences stored;
  stored.Load();
  EXPECT_EQ(stored.Toolbars_Main_Toolbar0_Position, 2);
  EXPECT_TRUE(stored.Toolbars_Main_Toolbar0_Enable);
  EXPECT_EQ(stored.Toolbars_Local_Toolbar0_Position, 2);
  EXPECT_EQ(stored.Toolbars_Navigation_Toolbar_Position, 2);
  EXPECT_EQ(stored.Status_Bar_Position, 2);
  EXPECT_FALSE(stored.Clipboard_Append);
  app_script::Set_Global_Command_Handler(15, nullptr);
  preferences.Set_Defaults();
}

// A picture of the dialog at its page into the build's tests/preferences.
void Page_Picture(app_dialogs::TPreferences_Dialog& dialog, int32_t page, const std::string& name) {
  const QString folder = QString::fromLocal8Bit(qgetenv("VELDARO_BUILD_DIR")) + "/tests/preferences";
  QDir().mkpath(folder);
  dialog.Show_Page(page);
  dialog.show();
  dialog.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

// A value of the option other than the given one that its controls can show.
app_core::TOption_Value Other_Value(const app_core::TPreference_Option& option, const app_core::TOption_Value& value) {
  if (const bool* on = std::get_if<bool>(&value)) return !*on;
  if (const double* seconds = std::get_if<double>(&value)) return *seconds + 1.25;
  const int32_t number = std::get<int32_t>(value);
  if (option.Controls.size() > 1) {
    // Another of its buttons: positions count from 1, other choices from 0.
    const int32_t first = option.Path.find("Position") != std::string::npos ? 1 : 0;
    return first + (number - first + 1) % int32_t(option.Controls.size());
  }
  if (option.Path == "SetupHelper\\Main Toolbar Style") return number == 2 ? 1 : 2;
  return number > 1 ? number - 1 : number + 1;
}

// Every option that the preference table puts on the first, the scrolling or the advanced page has
// its controls there, and each shows a value other than its default and reads it back as it was
// (the sizes of every window and of Bible windows among them). Options that live outside the
// preferences (the hint timings, the editors' settings) are the next tests'.
TEST_F(Preferences_Dialog, EveryOptionOfTheFirstScrollingAndAdvancedPagesShowsItsValueAndReadsItBack) {
  app_dialogs::TPreferences_Dialog dialog;
  app_core::TPreferences shown;
  int32_t options = 0;
  for (const app_core::TPreference_Option& option : app_core::Preference_Options()) {
    if (option.Page != 'B' && option.Page != 'S' && option.Page != 'A') continue;
    QWidget* page = option.Page == 'B'   ? static_cast<QWidget*>(dialog.Basic)
                    : option.Page == 'S' ? static_cast<QWidget*>(dialog.Scrolling)
                                         : static_cast<QWidget*>(dialog.Advanced);
    for (const std::string& control : option.Controls)
      EXPECT_NE(page->findChild<QWidget*>(QString::fromStdString(control)), nullptr) << option.Path << ": " << control;
    if (option.Outside) continue;
    option.Set(shown, Other_Value(option, option.Get(shown)));
    ++options;
  }
  EXPECT_GE(options, 100);
  for (const char* kind : {"Unknown", "Bible", "Book", "Song", "Max"}) {
    const std::string name = kind;
    app_core::Find_Preference_Option("Windows\\Sizes\\" + name)->Set(shown, int32_t(app_core::SIZE_MAXIMUM));
    app_core::Find_Preference_Option("Windows\\Widths\\" + name)->Set(shown, int32_t(41));
    app_core::Find_Preference_Option("Windows\\Heights\\" + name)->Set(shown, int32_t(0));
    app_core::Find_Preference_Option("Windows\\Fixed Position\\" + name)->Set(shown, false);
  }
  app_dialogs::Fill_Preference_Controls(*dialog.Basic, shown);
  app_dialogs::Fill_Preference_Controls(*dialog.Scrolling, shown);
  app_dialogs::Fill_Preference_Controls(*dialog.Advanced, shown);
  EXPECT_TRUE(dialog.Basic->findChild<QAbstractButton*>("Bible_Window_Maximum")->isChecked());
  EXPECT_FALSE(dialog.Basic->findChild<QAbstractButton*>("Bible_Window_Percentile")->isChecked());
  app_core::TPreferences read;
  app_dialogs::Read_Preference_Controls(*dialog.Basic, read);
  app_dialogs::Read_Preference_Controls(*dialog.Scrolling, read);
  app_dialogs::Read_Preference_Controls(*dialog.Advanced, read);
  const std::vector<std::string> paths = app_dialogs::Preference_Paths_Shown(*dialog.Basic);
  for (const app_core::TPreference_Option& option : app_core::Preference_Options()) {
    const bool first_page = option.Path.ends_with("\\Unknown") || option.Path.ends_with("\\Bible");
    const bool window_size = option.Path.rfind("Windows\\", 0) == 0 && !option.Path.ends_with("\\Strongs");
    if (!window_size && ((option.Page != 'B' && option.Page != 'S' && option.Page != 'A') || option.Outside)) continue;
    EXPECT_EQ(app_core::Option_Value_Text(option.Get(read)), app_core::Option_Value_Text(option.Get(shown)))
        << option.Path;
    if (option.Page == 'B' || (window_size && first_page))
      EXPECT_NE(std::find(paths.begin(), paths.end(), option.Path), paths.end()) << option.Path << " is not saved";
  }
  // A window's width is at least 1 percent, its height may be 0.
  auto* width = dialog.Basic->findChild<QSpinBox*>("Bible_Percentage_Width");
  width->setValue(0);
  EXPECT_EQ(width->value(), 1);
  EXPECT_EQ(dialog.Basic->findChild<QSpinBox*>("Bible_Percentage_Height")->value(), 0);
  Page_Picture(dialog, 0, "preferences_basic");
  Page_Picture(dialog, 2, "preferences_scrolling");
}

// The hint delay takes a decimal number as typed: digits, one "." and backspace; anything else is
// refused with a beep. A text that is no number leaves the delay as it was.
TEST_F(Preferences_Dialog, TheHintDelayTakesDigitsAndOnePointAndKeepsItsValueOnNoNumber) {
  app_dialogs::TPreferences_Dialog dialog;
  auto* delay = dialog.Basic->findChild<app_dialogs::TReal_Edit*>("Hint_Delay");
  ASSERT_NE(delay, nullptr);
  const struct {
    const char* typed;
    const char* shown;
    int32_t refused;
  } cases[] = {{"1.5", "1.5", 0}, {"1.5.2", "1.52", 1}, {"-3", "3", 1}, {"2a.x5", "2.5", 2}, {"0.25", "0.25", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    delay->clear();
    delay->Refused = 0;
    QTest::keyClicks(delay, c.typed);
    EXPECT_EQ(delay->text().toStdString(), c.shown);
    EXPECT_EQ(delay->Refused, c.refused);
  }
  QTest::keyClick(delay, Qt::Key_Backspace);
  EXPECT_EQ(delay->text().toStdString(), "0.2");

  app_core::TPreferences preferences;
  preferences.Set_Hints_Delay(0.75);
  app_dialogs::Fill_Preference_Controls(*dialog.Basic, preferences);
  EXPECT_EQ(delay->text().toStdString(), "0.75");
  for (const auto& [text, seconds] : {std::pair{".", 0.75}, std::pair{"", 0.75}, std::pair{"3.125", 3.125}}) {
    delay->setText(QString::fromUtf8(text));
    app_dialogs::Read_Preference_Controls(*dialog.Basic, preferences);
    EXPECT_DOUBLE_EQ(preferences.Hints_Delay(), seconds) << "'" << text << "'";
  }
  preferences.Set_Defaults();
}

// Save, by keys and clicks: the hint delay typed, Bible small scrolling by verse chosen, the
// study-note pane's size stepped up. The scroll keys and the hint pause change at once, and the
// stored options, loaded again, hold them; Bible large scrolling is left alone.
TEST_F(Preferences_Dialog, SaveAppliesTheHintDelayAndScrollKeysAtOnceAndStoresThem) {
  app_core::TPreferences& preferences = app_core::Preferences();
  preferences.Set_Defaults();
  preferences.Set_Scrolling_Bible_Small_Line(true);
  preferences.Set_Scrolling_Bible_Large_Page(false);
  preferences.Annotations_Height = 40;
  std::vector<int32_t> large_before;
  for (int32_t entry = 0; entry < 4; ++entry) large_before.push_back(app_core::Indirect_Command(entry));
  app_dialogs::Set_Preferences_Dialog_Watcher([](app_dialogs::TPreferences_Dialog& dialog) {
    auto* delay = dialog.findChild<QLineEdit*>("Hint_Delay");
    QTest::mouseDClick(delay, Qt::LeftButton);
    QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(delay, "1.5");
    auto* size = dialog.findChild<QSpinBox*>("Annotation_Pane_Size");
    QTest::keyClick(size, Qt::Key_Up);
    QTest::keyClick(size, Qt::Key_Up);
    dialog.Show_Page(2);
    auto* verse = dialog.findChild<QRadioButton*>("Bible_Verse");
    QTest::mouseClick(verse, Qt::LeftButton, {}, QPoint(5, verse->height() / 2));
    QTest::mouseClick(dialog.OK_Button, Qt::LeftButton);
  });
  pane_stub::Tcurrent_pane no_pane;
  app_script::TScript_Cell data = 0;
  app_script::Execute_Global_Script(166, nullptr, data);

  EXPECT_EQ(app_core::Hint_Pause(), 1500);
  const std::map<int32_t, int32_t> verse = {{4, -169}, {5, 50}, {6, -170}, {7, 49}, {16, 46}, {17, 45}};
  for (const auto& [entry, command] : verse) EXPECT_EQ(app_core::Indirect_Command(entry), command) << entry;
  for (int32_t entry = 0; entry < 4; ++entry) EXPECT_EQ(app_core::Indirect_Command(entry), large_before[entry]) << entry;
  app_core::Set_Hint_Pause(700);
  app_core::TPreferences stored;
  stored.Load();
  EXPECT_EQ(app_core::Hint_Pause(), 1500);
  EXPECT_TRUE(stored.Scrolling_Bible_Small_Verse());
  EXPECT_FALSE(stored.Scrolling_Bible_Small_Line());
  EXPECT_FALSE(stored.Scrolling_Bible_Large_Page());
  EXPECT_EQ(stored.Annotations_Height, 42);
  preferences.Set_Defaults();
}

// The message boxes the dialog shows, answered OK.
struct TMessages : app_core::TMessage_Box_Face {
  TMessages() { previous = app_core::Set_Message_Box_Face(this); }
  ~TMessages() { app_core::Set_Message_Box_Face(previous); }
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&, bool,
                           int32_t, bool&, int32_t) override {
    shown.push_back(text + " [" + std::to_string(help_context) + "]");
    return 1;
  }
  std::vector<std::string> shown;
  app_core::TMessage_Box_Face* previous = nullptr;
};

std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Backup, reset and restore by the dialog's buttons (the file chooser answered with a file of the
// test's folder): the file holds a line per control, the reset shows the built-in defaults without
// changing the running program, the restore brings the values back.
TEST_F(Preferences_Dialog, BackupResetAndRestoreBringTheValuesBack) {
  TMessages messages;
  const std::string file = root_.native("backup.LCS");
  app_dialogs::Set_Settings_File_Chooser([&file](QWidget&, bool) { return QString::fromStdString(file); });
  app_dialogs::TPreferences_Dialog dialog;
  for (QWidget* page : dialog.Pages()) app_dialogs::Fill_Preference_Controls(*page, app_core::Preferences());
  auto* count = dialog.findChild<QSpinBox*>("Search_Results_Count");
  auto* auto_tile = dialog.findChild<QCheckBox*>("Auto_Tile");
  auto* verse = dialog.findChild<QRadioButton*>("Bible_Verse");
  auto* tabs = dialog.findChild<QComboBox*>("Tab_Positioning");
  auto* delay = dialog.findChild<QLineEdit*>("Hint_Short_Delay");
  count->setValue(1234);
  auto_tile->setChecked(true);
  verse->setChecked(true);
  tabs->setCurrentIndex(1);
  delay->setText("0.5");
  // The running program scrolls Bibles by verse and hides hints after 1.234 seconds.
  app_core::Preferences().Set_Scrolling_Bible_Small_Verse(true);
  app_core::Set_Hint_Hide_Pause(1234);
  const int32_t scroll_key = app_core::Indirect_Command(4);

  QTest::mouseClick(dialog.Save_Button, Qt::LeftButton);
  const std::string text = Read_File(file);
  for (const char* line : {"Basic Preferences Dialog\\Tiling\\Auto Tile=X\r\n",
                           "Basic Preferences Dialog\\Clipboard\\Display Clipboard Message=",
                           "Basic Preferences Dialog\\Search Preferences Group\\Search Results Count=1234\r\n",
                           "Scrolling Preferences Dialog\\Bibles\\Bible Group2\\Bible Verse=X\r\n",
                           "Scrolling Preferences Dialog\\Bibles\\Bible Group2\\Bible Line= \r\n",
                           "Advanced Preferences Dialog\\VLDR Group2\\Tab Positioning=Right\r\n",
                           "Advanced Preferences Dialog\\Hints\\Hint Short Delay=0.5\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The sizes of the other window kinds are the dialog's own, not carried; those of every window are.
  EXPECT_EQ(text.find("Book Window Size"), std::string::npos);
  EXPECT_NE(text.find("Basic Preferences Dialog\\Window Sizes Group\\Bible Window Size\\Bible Percentage Width="),
            std::string::npos);

  QTest::mouseClick(dialog.Reset_Button, Qt::LeftButton);
  EXPECT_EQ(count->value(), 5000);
  EXPECT_FALSE(auto_tile->isChecked());
  EXPECT_FALSE(verse->isChecked());
  EXPECT_TRUE(dialog.findChild<QRadioButton*>("Bible_Line")->isChecked());
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(delay->text().toStdString(), "0.05");
  // Nothing is in force before the dialog is saved.
  EXPECT_EQ(app_core::Hint_Hide_Pause(), 1234);
  EXPECT_EQ(app_core::Indirect_Command(4), scroll_key);
  EXPECT_TRUE(app_core::Preferences().Scrolling_Bible_Small_Verse());

  QTest::mouseClick(dialog.Restore_Button, Qt::LeftButton);
  EXPECT_EQ(count->value(), 1234);
  EXPECT_TRUE(auto_tile->isChecked());
  EXPECT_TRUE(verse->isChecked());
  EXPECT_FALSE(dialog.findChild<QRadioButton*>("Bible_Line")->isChecked());
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(delay->text().toStdString(), "0.5");
  EXPECT_TRUE(messages.shown.empty());
  app_dialogs::Set_Settings_File_Chooser(nullptr);
  app_core::Preferences().Set_Defaults();
}

// Files that cannot be written or read, or are damaged, are refused with their message and change
// no control; lines of other pages and unknown controls are passed over, and any value but "X"
// clears a box.
TEST_F(Preferences_Dialog, ADamagedOrMissingSettingsFileIsRefusedWithItsMessage) {
  TMessages messages;
  app_dialogs::TPreferences_Dialog dialog;
  auto* count = dialog.findChild<QSpinBox*>("Search_Results_Count");
  auto* auto_tile = dialog.findChild<QCheckBox*>("Auto_Tile");
  const struct {
    const char* name;
    std::string bytes;  // none: the file is not made
    bool read;
    std::string message;
    int count;
    bool auto_tile;
  } cases[] = {
      {"missing.LCS", "", false, "Cannot open saved configuration file ", 100, true},
      {"nul.LCS", std::string("Basic Preferences Dialog\\Tiling\\Auto Tile= \r\n\0\1", 40), false, "", 100, true},
      {"no_equals.LCS", "Basic Preferences Dialog\\Tiling\\Auto Tile= \r\nwhatever\r\n", false, "", 100, true},
      {"not_a_number.LCS",
       "Basic Preferences Dialog\\Tiling\\Auto Tile= \r\n"
       "Basic Preferences Dialog\\Search Preferences Group\\Search Results Count=12x\r\n",
       false, "", 100, true},
      {"good.LCS",
       "!DRW!Bibles=KJV\r\nOther Page\\Auto Tile= \r\nBasic Preferences Dialog\\Tiling\\No Such Box=X\r\n"
       "Basic Preferences Dialog\\Tiling\\auto tile=x\r\n"
       "Basic Preferences Dialog\\Search Preferences Group\\Search Results Count= 1,500 \n",
       true, "", 1500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    count->setValue(100);
    auto_tile->setChecked(true);
    messages.shown.clear();
    const std::string path = root_.native(c.name);
    if (std::string(c.name) != "missing.LCS") std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(dialog.Restore_Settings_File(path), c.read);
    if (c.read) {
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0], c.message.empty() ? "Error while reading saved configuration file [35]"
                                                     : c.message + path + " [35]");
    }
    EXPECT_EQ(count->value(), c.count);
    EXPECT_EQ(auto_tile->isChecked(), c.auto_tile);
  }
  messages.shown.clear();
  const std::string unwritable = root_.native("no such folder/backup.LCS");
  EXPECT_FALSE(dialog.Save_Settings_File(unwritable));
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"Cannot create configuration save file " + unwritable + " [34]"}));
}

// The old per-user settings file: where it is looked for, and a user name that could lead out of
// the folder refused.
TEST_F(Preferences_Dialog, TheOldUsersFileIsLookedForInItsFolderAndAStrayUserNameIsRefused) {
  const struct {
    const char *user, *path_option, *reference_works, *file;
  } cases[] = {
      {"joe", "/data", "", "/data/joe/joe.dat"},
      {"joe", "/data/", "/works", "/data/joe/joe.dat"},
      {"joe", "", "/works;/more", "/works/joe/joe.dat"},
      {"joe", "", "", "C:\\Program Files\\Larkmoor\\Veldaro 3.0\\RefWorks/joe/joe.dat"},
      {"", "/data", "", ""},
      {"../joe", "/data", "", ""},
      {"a/b", "/data", "", ""},
      {"a\\b", "/data", "", ""},
      {"..", "/data", "", ""},
      {"jo..e", "/data", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app_dialogs::Old_Preferences_File(c.user, c.path_option, c.reference_works), c.file) << c.user;

  // Read into the pages for a plain name; "../joe" reaches no file, though one lies there.
  const std::string folder = root_.native("old");
  platform::create_directories(folder + "/joe");
  // "../joe" in the folder ".../old/joe" would name ".../old/joe/../joe/../joe.dat", which is there.
  for (const char* file : {"/joe/joe.dat", "/joe.dat"})
    std::ofstream(folder + file, std::ios::binary) << "Basic Preferences Dialog\\Tiling\\Auto Tile=X\r\n";
  const std::string user = foundation::User_Name, path = foundation::Path_Option;
  foundation::Path_Option = folder + "/joe";
  for (const auto& [name, read] : {std::pair{"../joe", false}, std::pair{"joe", false}}) {
    foundation::User_Name = name;
    app_dialogs::TPreferences_Dialog dialog;
    dialog.findChild<QCheckBox*>("Auto_Tile")->setChecked(false);
    EXPECT_EQ(dialog.Convert_Old_Preferences(), read) << name;
    EXPECT_EQ(dialog.findChild<QCheckBox*>("Auto_Tile")->isChecked(), read) << name;
  }
  foundation::Path_Option = folder;
  foundation::User_Name = "joe";
  {
    app_dialogs::TPreferences_Dialog dialog;
    dialog.findChild<QCheckBox*>("Auto_Tile")->setChecked(false);
    EXPECT_TRUE(dialog.Convert_Old_Preferences());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("Auto_Tile")->isChecked());
  }
  foundation::User_Name = user;
  foundation::Path_Option = path;
}

// The start's hidden pass: only a named user's older settings file, never taken over before, is
// read into the dialog, unseen, and what its pages then show becomes the program's preferences.
TEST_F(Preferences_Dialog, TheStartTakesANamedUsersOldFileOverUnseen) {
  const std::string folder = root_.native("old");
  platform::create_directories(folder + "/joe");
  platform::create_directories(folder + "/ann");
  std::ofstream(folder + "/joe/joe.dat", std::ios::binary) << "Basic Preferences Dialog\\Tiling\\Auto Tile=X\r\n";
  const std::string user = foundation::User_Name, path = foundation::Path_Option;
  foundation::Path_Option = folder;
  int32_t shown = 0;
  app_dialogs::Set_Preferences_Dialog_Watcher([&shown](app_dialogs::TPreferences_Dialog&) { ++shown; });
  const char* const converted = "Software\\Larkmoor\\Veldaro\\Registry Converted";
  const struct {
    const char* user;
    bool converted_before, taken;
  } cases[] = {
      {"", false, false},     // no user named
      {"ann", false, false},  // no file of hers
      {"joe", true, false},   // taken over before
      {"joe", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + (c.converted_before ? ", converted" : ""));
    foundation::User_Name = c.user;
    if (c.converted_before)
      foundation::VAK_Set_Flag(converted);
    else
      foundation::VAK_Delete_Value(converted, false);
    app_core::Preferences().Tiling_Auto_Tile = false;
    EXPECT_EQ(app_dialogs::Take_Old_Preferences(), c.taken);
    EXPECT_EQ(app_core::Preferences().Tiling_Auto_Tile, c.taken);
  }
  EXPECT_EQ(shown, 0) << "the dialog is never shown";
  app_core::Preferences().Tiling_Auto_Tile = false;
  foundation::VAK_Delete_Value(converted, false);
  foundation::User_Name = user;
  foundation::Path_Option = path;
}

// The advanced page's controls that govern others: the thresholds bound each other, line filling
// enables its two companions, the outline pane its size; the map units show "Both" for both flags
// and read back as they were when none is checked.
TEST_F(Preferences_Dialog, TheAdvancedPagesControlsGovernTheirCompanions) {
  app_dialogs::TPreferences_Dialog dialog;
  QWidget& page = *dialog.Advanced;
  page.findChild<QSpinBox*>("Minimum_Threshold")->setValue(3);
  EXPECT_EQ(page.findChild<QSpinBox*>("Maximum_Threshold")->minimum(), 3);
  page.findChild<QSpinBox*>("Maximum_Threshold")->setValue(3);
  EXPECT_EQ(page.findChild<QSpinBox*>("Minimum_Threshold")->maximum(), 3);
  const struct {
    const char* box;
    std::vector<const char*> governed;
  } governing[] = {{"Line_Fill", {"Force_Fill", "Deferred_Font_Update"}}, {"Show_Outline_Pane", {"Outline_Pane_Size"}}};
  for (const auto& g : governing)
    for (bool on : {false, true}) {
      auto* box = page.findChild<QCheckBox*>(g.box);
      box->setChecked(!on);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
      ASSERT_EQ(box->isChecked(), on) << g.box;
      for (const char* other : g.governed) EXPECT_EQ(page.findChild<QWidget*>(other)->isEnabled(), on) << other;
    }
  const struct {
    bool us, metric;
    const char* checked;  // "" for none
  } units[] = {{true, true, "Both_Units"}, {true, false, "US_Units"}, {false, true, "Metric_Units"}, {false, false, ""}};
  for (const auto& u : units) {
    app_core::TPreferences preferences;
    preferences.Maps_US_Units = u.us;
    preferences.Maps_Metric_Units = u.metric;
    app_dialogs::Fill_Preference_Controls(page, preferences);
    for (const char* name : {"US_Units", "Metric_Units", "Both_Units"})
      EXPECT_EQ(page.findChild<QAbstractButton*>(name)->isChecked(), std::string(name) == u.checked) << name;
    app_core::TPreferences read;
    read.Maps_US_Units = !u.us;
    read.Maps_Metric_Units = !u.metric;
    app_dialogs::Read_Preference_Controls(page, read);
    EXPECT_EQ(read.Maps_US_Units, u.us);
    EXPECT_EQ(read.Maps_Metric_Units, u.metric);
  }
  Page_Picture(dialog, 4, "preferences_advanced");
}

// The caption: the user's name when one is given, and the group or page chosen in the tree.
TEST_F(Preferences_Dialog, TheCaptionNamesTheUserAndTheChosenNode) {
  const std::string user = foundation::User_Name;
  const struct {
    const char* user;
    int page, group;  // group -1: the page's node
    const char* caption;
  } cases[] = {{"", 0, 2, "Preferences - Hints"},
               {"joe", 0, -1, "Preferences for joe - Preferences"},
               {"joe", 2, 1, "Preferences for joe - Article"},
               {"", 3, -1, "Preferences - Bible Abbreviations"}};
  for (const auto& c : cases) {
    foundation::User_Name = c.user;
    app_dialogs::TPreferences_Dialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), *c.user ? "Preferences for joe" : "Preferences");
    QTreeWidgetItem* node = dialog.Preference_Tree->topLevelItem(c.page);
    if (c.group >= 0) node = node->child(c.group);
    dialog.show();
    QTest::mouseClick(dialog.Preference_Tree->viewport(), Qt::LeftButton, {},
                      dialog.Preference_Tree->visualItemRect(node).center());
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
  }
  foundation::User_Name = user;
}

}  // namespace
