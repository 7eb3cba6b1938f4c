// The menus' keys pressed as a person presses them: the main menus, the workspace and pane menus
// and the bookshelf's categories as the start makes them, in a window with the menu bar, a text
// (an editor with a translator of its own), a navigation tree and a modeless dialog with an edit.
// Each key runs its item's command wherever the focus is, unless the focused control uses the key
// itself; with a study-note pane current the study-note items' keys win over the others.
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_core/bookshelf_categories.h"
#include "app_core/bookshelf_load.h"
#include "app_core/button_commands.h"
#include "app_core/categories.h"
#include "app_core/category_tools.h"
#include "app_core/menu_factories.h"
#include "app_core/pane_framework.h"
#include "app_display/editor.h"
#include "app_script/category_commands.h"
#include "app_script/main_menus.h"
#include "app_shell/menu_item.h"
#include "command_frame_fixture.h"
#include "current_pane_stub.h"
#include "empty_option_store.h"
#include "foundation/message_table.h"

namespace {

class Trecording_target final : public app_core::TButton_Command_Target {
 public:
  void Send_Command(QWidget*, app_core::TCommand_Id command, QObject*) override { numbers.push_back(command.Number); }
  void Run_Program_Wide(app_core::TCommand_Id command, QObject*) override { numbers.push_back(command.Number); }
  bool Runs_Script_Class(QWidget* pane, const std::string& class_name) override {
    return pane == current && class_name == template_name;
  }
  void Run_Command_Script(app_core::TCommand_Id, QWidget*, intptr_t) override {}
  std::vector<int32_t> numbers;
  QWidget* current = nullptr;
  std::string template_name;
};

class Menu_Keys : public command_frame_test::Command_Frame_Test {
 protected:
  void SetUp() override {
    Command_Frame_Test::SetUp();
    framework_.emplace();
    previous_target_ = app_core::Set_Button_Command_Target(&target_);
    app_script::Start_Category_Commands();
    QWidget& window = *frame->Main_Window();
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(frame->Main_Menu());
    text_ = new display::TEditor(&window);
    // A text's own keys, as the panes' translators have them: Ctrl+J and Shift+Del.
    text_->Set_Translator(new display::TKey_Translator);
    const int32_t footnotes = -110, clear = -28662;
    text_->Translator()->Define_Key('J', display::SHIFT_Ctrl, 1, &footnotes, 0);
    text_->Translator()->Define_Key(256 + 0x2E, display::SHIFT_Shift, 1, &clear, 0);
    navigation_ = new QTreeWidget(&window);
    navigation_->addTopLevelItem(new QTreeWidgetItem(QStringList{"Bibles"}));
    layout->addWidget(text_);
    layout->addWidget(navigation_);
    pane_ = new QWidget(&window);
    framework_->pane = pane_;
    target_.current = pane_;
    // The main menus and the bookshelf's categories as the start makes them.
    QMenuBar& bar = *frame->Main_Menu();
    file_ = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
    file_->Add_Item(app_core::Create_Menu_Item(foundation::Msg_Bookshelf_734(), "", 0, {}, true, true));
    bar.addAction(file_->Action());
    app_script::Build_Main_Menus(bar, *file_);
    app_shell::Take_Menu_Keys(app_script::Workspace_Menu(), window);
    app_shell::Take_Menu_Keys(app_script::Pane_Menu(), window);
    app_core::Build_Bookshelf_Categories();
    app_core::Add_Open_Default_Items();
    // The bookshelf enables a category's item once it files a work there.
    for (app_core::TProgram_Menu_Item* item :
         app_core::Sub_Items(*app_core::Find_Menu_Item(foundation::Msg_File_733(), foundation::Msg_Bookshelf_734())))
      item->Set_Is_Enabled(true);
    dialog_ = new QDialog(&window);
    edit_ = new QLineEdit(dialog_);
    window.resize(600, 400);
    window.show();
    dialog_->move(window.geometry().right() + 20, window.y());
    dialog_->show();
  }
  void TearDown() override {
    app_script::Free_Menu_Popups();
    QMenuBar& bar = *frame->Main_Menu();
    const std::vector<app_core::TProgram_Menu_Item*> heads = app_core::Menu_Bar_Items(bar);
    bar.clear();
    for (app_core::TProgram_Menu_Item* head : heads) delete head->Action();
    app_core::Category_List().Clear();
    app_script::Stop_Category_Commands();
    app_core::Set_Button_Command_Target(previous_target_);
    framework_.reset();
    Command_Frame_Test::TearDown();
  }

  // The command the category's "Default..." item runs.
  static int32_t open_first(const std::string& category) {
    const int32_t index = app_core::Category_List().Find_Name(category);
    return index < 0 ? -2 : app_core::Category_List().Get_Item(index)->Bookshelf->Command + 3;
  }

  struct Row {
    const char* key;
    // What pressing it runs with the focus in the text, the navigation tree and the dialog's
    // edit; -1 where the focused control keeps the key.
    int32_t text, navigation, dialog;
  };
  enum Place { TEXT, NAVIGATION, DIALOG };
  // Presses the key with the focus in the place; the command it ran, -1 for none.
  int32_t press(Place place, const QKeySequence& key) {
    QWidget* const places[] = {text_, navigation_, edit_};
    QWidget* focus = places[place];
    focus->activateWindow();
    focus->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); })) << place;
    target_.numbers.clear();
    QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
    return target_.numbers.empty() ? -1 : target_.numbers.back();
  }

  void play(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      const QKeySequence key = QKeySequence::fromString(row.key);
      const int32_t expected[] = {row.text, row.navigation, row.dialog};
      for (int place = 0; place < 3; ++place)
        EXPECT_EQ(press(Place(place), key), expected[place]) << row.key << " in place " << place;
    }
  }

  command_frame_test::TEmpty_Option_Store options;
  // One pane, current.
  std::optional<pane_stub::Tcurrent_pane> framework_;
  Trecording_target target_;
  app_core::TProgram_Menu_Item* file_ = nullptr;
  display::TEditor* text_ = nullptr;
  QTreeWidget* navigation_ = nullptr;
  QWidget* pane_ = nullptr;
  QDialog* dialog_ = nullptr;
  QLineEdit* edit_ = nullptr;

 private:
  app_core::TButton_Command_Target* previous_target_ = nullptr;
};

TEST_F(Menu_Keys, EachMenuKeyRunsItsCommandWhereverTheFocusIs) {
  // The keys the menus show, as shortcuts of their items.
  const struct {
    const char* path;
    const char* key;
  } shown[] = {{"Edit>Clear", "Shift+Del"},       {"Search>Find", "Ctrl+F"},
               {"Options>Toggle Footnotes", "Ctrl+J"}, {"Options>View highlighted topic", "F8"}};
  for (const auto& s : shown) {
    const std::string path = s.path;
    app_core::TProgram_Menu_Item* item =
        app_core::Find_Menu_Item(path.substr(0, path.find('>')), path.substr(path.find('>') + 1));
    ASSERT_NE(item, nullptr) << s.path;
    EXPECT_EQ(item->Action()->shortcut(), QKeySequence::fromString(s.key)) << s.path;
  }
  const int32_t bibles = open_first(foundation::Msg_Bibles_928()), commentaries = open_first(foundation::Msg_Commentaries_930()),
                greek_hebrew = open_first(foundation::Msg_Greek_Hebrew_Study_Tools_933()), maps = open_first(foundation::Msg_Maps_934());
  const std::vector<Row> rows = {
      {"Ctrl+B", bibles, bibles, bibles},
      {"Ctrl+H", commentaries, commentaries, commentaries},
      {"Ctrl+G", greek_hebrew, greek_hebrew, greek_hebrew},
      {"Ctrl+M", maps, maps, maps},
      {"Ctrl+F", 181, 181, 181},
      {"Ctrl+J", -1, 110, 110},         // the text's own key
      {"Shift+Del", -1, 162, -1},       // the text's own key; the edit cuts with it
      {"F8", 67, 67, -1},               // a key without Ctrl or Alt is the main window's only
      {"Ctrl+Right", 45, 45, -1},       // the edit moves by a word
      {"Alt+F4", 157, 157, 157},        // the workspace menu's Exit
      {"Ctrl+C", -1, -1, -1},           // the study note's copy waits for a study-note pane
  };
  play(rows);
}

TEST_F(Menu_Keys, TheStudyNoteItemsKeysWinWhileAStudyNotePaneIsCurrent) {
  target_.template_name = app_script::STUDY_NOTE_CLASS;
  for (app_core::TProgram_Menu_Item* item : app_core::Menu_Item_List())
    if (item->Class_Name == app_script::STUDY_NOTE_CLASS) item->Set_Is_Enabled(true);
  const std::vector<Row> rows = {
      {"Ctrl+F", 126, 126, 126},  // the study note's Find before the Search menu's
      {"Ctrl+S", 123, 123, 123},
      {"Ctrl+C", 133, 133, -1},   // the edit copies its own text
      {"Esc", 119, 119, -1},
  };
  play(rows);
  // Another template's pane current: the study note's keys rest, the Search menu's Find runs.
  target_.template_name = "Bible Pane";
  EXPECT_EQ(press(NAVIGATION, QKeySequence("Ctrl+F")), 181);
  EXPECT_EQ(press(NAVIGATION, QKeySequence("Ctrl+S")), -1);
}

}  // namespace
