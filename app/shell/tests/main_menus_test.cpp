// The main menus, the workspace, pane and position menus, the history popups and the command
// buttons as the start-up makes them: every item runs its command, callback items and the
// callback group follow the callback window, the classic and tabbed interfaces get their own
// buttons, and the main toolbar's picture at two scales.
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app_core/category_tools.h"
#include "app_core/help.h"
#include "app_core/menu_factories.h"
#include "app_core/toolbar_groups.h"
#include "app_script/global_command_names.h"
#include "app_script/main_menus.h"
#include "app_script/main_toolbars.h"
#include "app_shell/menu_item.h"
#include "app_shell/toolbar.h"
#include "command_road_fixture.h"
#include "empty_option_store.h"
#include "platform/test_support.h"

namespace {

using app_script::TMenu_Entry;
using app_script::TMenu_Table;

class Main_Menus_Test : public command_frame_test::Command_Road_Test {
 protected:
  void TearDown() override {
    app_script::Free_Menu_Popups();
    Command_Road_Test::TearDown();
  }
  // Every item below the item, depth first, with its menu path.
  static void walk(app_core::TProgram_Menu_Item& item, const std::string& path,
                   const std::function<void(app_core::TProgram_Menu_Item&, const std::string&)>& visit) {
    for (app_core::TProgram_Menu_Item* sub : app_core::Sub_Items(item)) {
      if (sub->Action()->isSeparator()) continue;
      const std::string here = path + "/" + sub->Action()->text().section('\t', 0, 0).remove('&').toStdString();
      visit(*sub, here);
      walk(*sub, here, visit);
    }
  }
  // What each entry of the table should run when chosen: its command, or nothing for a submenu
  // head, for study-note items (no study-note pane is open) and for hidden items.
  static std::vector<int32_t> expected_runs(const TMenu_Table& table, bool callback) {
    std::vector<int32_t> runs;
    for (const TMenu_Entry& e : table.Entries) {
      if (e.Flags & app_script::MENU_SEPARATOR) continue;
      if ((e.Flags & app_script::MENU_TABBED) && app_core::Classic_UI) continue;
      // The test's program folder holds neither the reading-plan program nor the manager.
      const bool silent = e.Command < 0 || (e.Flags & app_script::MENU_STUDY_NOTE) ||
                          (e.Flags & app_script::MENU_NEEDS_FILE) ||
                          ((e.Flags & app_script::MENU_CALLBACK) && !callback);
      runs.push_back(silent ? -1 : e.Command);
    }
    return runs;
  }
  // The table command of every item made from the table, in menu order (-1 for submenu heads).
  static std::vector<int32_t> table_commands(const TMenu_Table& table) {
    std::vector<int32_t> commands;
    for (const TMenu_Entry& e : table.Entries)
      if (!(e.Flags & app_script::MENU_SEPARATOR) && !((e.Flags & app_script::MENU_TABBED) && app_core::Classic_UI))
        commands.push_back(e.Command);
    return commands;
  }
  // Chooses every item below the menu item in order; -1 for an item that ran nothing.
  std::vector<int32_t> choose_all(app_core::TProgram_Menu_Item& menu, std::vector<std::string>* paths = nullptr) {
    std::vector<int32_t> runs;
    walk(menu, "", [&](app_core::TProgram_Menu_Item& item, const std::string& path) {
      const size_t before = target.numbers.size();
      item.Action()->trigger();
      runs.push_back(target.numbers.size() > before ? target.numbers.back() : -1);
      if (paths) paths->push_back(path);
    });
    return runs;
  }
  bool visible(app_core::TProgram_Menu_Item& menu, int32_t command) {
    bool shown = false, found = false;
    walk(menu, "", [&](app_core::TProgram_Menu_Item& item, const std::string&) {
      if (item.Command.Number == command) {
        found = true;
        shown = shown || item.Action()->isVisible();
      }
    });
    EXPECT_TRUE(found) << command;
    return shown;
  }
  command_frame_test::TEmpty_Option_Store options;
};

// The main menus and the workspace menu, item after item: each chosen item runs its table
// command program-wide; the table of every item and its result goes to the build folder.
TEST_F(Main_Menus_Test, EveryItemRunsItsCommand) {
  for (const bool callback : {false, true}) {
    SCOPED_TRACE(callback);
    app_core::Set_Callback_Window(callback ? 77 : 0);
    QMenuBar& bar = *frame->Main_Menu();
    bar.clear();
    app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
    bar.addAction(file->Action());
    EXPECT_EQ(app_script::Build_Main_Menus(bar, *file), 5);
    const std::vector<app_core::TProgram_Menu_Item*> menus = app_core::Menu_Bar_Items(bar);
    ASSERT_EQ(menus.size(), app_script::Main_Menu_Tables().size());
    std::string listing;
    std::vector<std::pair<const TMenu_Table*, app_core::TProgram_Menu_Item*>> chosen;
    for (size_t m = 0; m < menus.size(); ++m) chosen.emplace_back(&app_script::Main_Menu_Tables()[m], menus[m]);
    chosen.emplace_back(&app_script::Workspace_Menu_Table(), &app_script::Workspace_Menu());
    for (const auto& [menu_table, menu] : chosen) {
      const TMenu_Table& table = *menu_table;
      std::vector<std::string> paths;
      const std::vector<int32_t> runs = choose_all(*menu, &paths);
      EXPECT_EQ(runs, expected_runs(table, callback)) << table.Name;
      // Each line: the item's path, what choosing it ran here, its table command and that
      // command's script name (for the running program's macro run of every item).
      const std::vector<int32_t> commands = table_commands(table);
      ASSERT_EQ(commands.size(), runs.size()) << table.Name;
      for (size_t i = 0; i < runs.size(); ++i)
        listing += std::string(table.Name) + paths[i] + "\t" + std::to_string(runs[i]) + "\t" +
                   std::to_string(commands[i]) + "\t" +
                   (commands[i] >= 0 ? app_script::Global_Script_Name(commands[i]) : std::string("-")) + "\n";
    }
    app_script::Free_Menu_Popups();
    if (!callback) {
      FILE* out = std::fopen((platform::build_dir() + "/tests/main_menu_items.txt").c_str(), "w");
      if (out) {
        std::fputs(listing.c_str(), out);
        std::fclose(out);
      }
    }
    bar.clear();
    delete file->Action();
    for (app_core::TProgram_Menu_Item* menu : menus)
      if (menu != file) delete menu->Action();
  }
}

// Captions carry the message text and the items their keys as shortcuts (the menu shows them
// beside the caption); check items run their toggle command and the Window menu's head is bound to
// 252 for the window list.
TEST_F(Main_Menus_Test, CaptionsShortcutsAndChecks) {
  QMenuBar& bar = *frame->Main_Menu();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  bar.addAction(file->Action());
  app_script::Build_Main_Menus(bar, *file);
  struct {
    const char* caption;
    int32_t command;
    const char* text;
    const char* key;
  } cases[] = {{"Edit", 162, "C&lear", "Shift+Del"},
               {"Edit", 123, "&Save", "Ctrl+S"},
               {"Options", 67, "View highlighted topic", "F8"},
               {"Search", 181, "&Find", "Ctrl+F"},
               {"File", 250, "Print...", ""}};
  for (const auto& c : cases) {
    app_core::TProgram_Menu_Item* item = app_core::Find_Menu_Item_By_Command(-1, c.command);
    ASSERT_NE(item, nullptr) << c.command;
    EXPECT_EQ(item->Action()->text().toStdString(), c.text);
    EXPECT_EQ(item->Action()->shortcut().toString(QKeySequence::PortableText).toStdString(), c.key);
  }
  // Every item whose table entry names a key has that key as its shortcut, and no item shows an
  // empty check box.
  for (const TMenu_Table& table : app_script::Main_Menu_Tables()) {
    for (const TMenu_Entry& e : table.Entries) {
      if (!*e.Shortcut) continue;
      app_core::TProgram_Menu_Item* item = app_core::Find_Menu_Item_By_Command(-1, e.Command);
      ASSERT_NE(item, nullptr) << e.Text;
      EXPECT_EQ(item->Action()->shortcut(), QKeySequence::fromString(e.Shortcut)) << e.Text;
    }
  }
  for (app_core::TProgram_Menu_Item* menu : app_core::Menu_Bar_Items(bar))
    walk(*menu, "", [](app_core::TProgram_Menu_Item& item, const std::string& path) {
      EXPECT_FALSE(item.Action()->isCheckable()) << path;
    });
  // Study-note items carry the study-note panes' class and wait for them to be enabled; the
  // reading-plan item is disabled without its program beside the test.
  app_core::TProgram_Menu_Item* save = app_core::Find_Menu_Item_By_Command(-1, 123);
  EXPECT_EQ(save->Class_Name, app_script::STUDY_NOTE_CLASS);
  EXPECT_FALSE(save->Action()->isEnabled());
  EXPECT_FALSE(app_core::Find_Menu_Item_By_Command(-1, 214)->Action()->isEnabled());
  EXPECT_TRUE(app_core::Find_Menu_Item_By_Command(-1, 240)->Action()->isEnabled());
  app_core::TProgram_Menu_Item* window = app_core::Find_Menu_Item_By_Command(-1, 252);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Action()->text().toStdString(), "&Window");
  app_core::TProgram_Menu_Item* append = app_core::Find_Menu_Item("Edit", "Append Mode");
  ASSERT_NE(append, nullptr);
  EXPECT_EQ(append->Toggle_Command.Number, 239);
  EXPECT_EQ(append->Command.Number, -1);
  target.numbers.clear();
  append->Action()->trigger();
  EXPECT_EQ(target.numbers, std::vector<int32_t>{239});
  EXPECT_TRUE(append->Action()->isChecked());
  EXPECT_TRUE(append->Action()->isCheckable());
  EXPECT_EQ(app_core::Find_Menu_Item("File", "Print...")->Action()->statusTip().toStdString(),
            "Print Article, Reference, etc...");
  bar.clear();
  for (app_core::TProgram_Menu_Item* menu : app_core::Menu_Bar_Items(bar)) delete menu->Action();
  delete file->Action();
}

// Every menu shows its table's separators as lines only: each separator stands where the table
// has one and carries no text (a "-" text would be drawn beside the line), and no entry is a "-".
TEST_F(Main_Menus_Test, SeparatorsAreLinesOnly) {
  QMenuBar& bar = *frame->Main_Menu();
  bar.clear();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  bar.addAction(file->Action());
  app_script::Build_Main_Menus(bar, *file);
  std::vector<std::pair<const TMenu_Table*, app_core::TProgram_Menu_Item*>> menus;
  const std::vector<app_core::TProgram_Menu_Item*> heads = app_core::Menu_Bar_Items(bar);
  ASSERT_EQ(heads.size(), app_script::Main_Menu_Tables().size());
  for (size_t m = 0; m < heads.size(); ++m) menus.emplace_back(&app_script::Main_Menu_Tables()[m], heads[m]);
  menus.emplace_back(&app_script::Workspace_Menu_Table(), &app_script::Workspace_Menu());
  // A line as "-", a separator with text as "- <text>", any other entry as its caption.
  const auto shown = [](const QAction* action) {
    const std::string text = action->text().toStdString();
    if (!action->isSeparator()) return text;
    return text.empty() ? std::string("-") : "- " + text;
  };
  int32_t lines = 0;
  for (const auto& [table, menu] : menus) {
    std::vector<std::string> expected, actual;
    for (const TMenu_Entry& e : table->Entries) {
      if (e.Depth != 0 || ((e.Flags & app_script::MENU_TABBED) && app_core::Classic_UI)) continue;
      const std::string caption = app_script::Menu_Entry_Caption(e);
      expected.push_back(e.Flags & app_script::MENU_SEPARATOR ? "-" : caption.substr(0, caption.find('\t')));
      lines += (e.Flags & app_script::MENU_SEPARATOR) ? 1 : 0;
    }
    for (const QAction* action : menu->Action()->menu()->actions()) actual.push_back(shown(action));
    EXPECT_EQ(actual, expected) << table->Name;
  }
  EXPECT_GE(lines, 2) << "the tables have separators to show";
  app_script::Free_Menu_Popups();
  bar.clear();
  delete file->Action();
  for (app_core::TProgram_Menu_Item* menu : heads)
    if (menu != file) delete menu->Action();
}

// Without a callback window "Return to main application" is hidden in the File menu, the
// workspace menu and the pane menu; setting one shows all three.
TEST_F(Main_Menus_Test, CallbackItemsFollowTheCallbackWindow) {
  app_core::Set_Callback_Window(0);
  QMenuBar& bar = *frame->Main_Menu();
  app_core::TProgram_Menu_Item* file = app_core::Create_Menu_Item("&File", "", 0, {}, true, true);
  bar.addAction(file->Action());
  app_script::Build_Main_Menus(bar, *file);
  app_core::TProgram_Menu_Item* pane = app_script::Build_Menu(app_script::Pane_Menu_Table());
  app_core::TProgram_Menu_Item& workspace = app_script::Workspace_Menu();
  for (app_core::TProgram_Menu_Item* menu : {file, pane, &workspace}) EXPECT_FALSE(visible(*menu, 259));
  app_core::Set_Callback_Window(12);
  for (app_core::TProgram_Menu_Item* menu : {file, pane, &workspace}) EXPECT_TRUE(visible(*menu, 259));
  app_core::Set_Callback_Window(0);
  app_script::Free_Menu_Popups();
  delete pane->Action();
  bar.clear();
}

// The toolbar's position menu: Default runs the same command as Top (177), and every item
// carries the toolbar.
TEST_F(Main_Menus_Test, ToolbarPositionMenuDefaultIsTop) {
  app_core::TProgram_Toolbar* toolbar = frame->Main_Toolbar(0);
  QMenu& menu = app_script::Tool_Position_Menu(toolbar->Widget());
  ASSERT_EQ(menu.actions().size(), 2);
  QMenu* position = menu.actions()[0]->menu();
  ASSERT_NE(position, nullptr);
  std::vector<std::string> captions;
  target.runs.clear();
  for (QAction* action : position->actions()) {
    captions.push_back(action->text().toStdString());
    action->trigger();
    EXPECT_EQ(action->property("target").value<QObject*>(), toolbar->Widget());
  }
  menu.actions()[1]->trigger();
  EXPECT_EQ(captions, (std::vector<std::string>{"&Default", "&Top", "&Bottom", "&Left", "&Right"}));
  EXPECT_EQ(target.numbers, (std::vector<int32_t>{177, 177, 176, 178, 179, 212}));
}

// History popups: back lists the entries up to the current one, forward those after it; a
// chosen entry runs 233 with its index as the item's tag; What's This follows a separator.
TEST_F(Main_Menus_Test, HistoryMenusRunTheEntryWithItsIndex) {
  const std::vector<std::string> texts = {"John 1:1", "John 3:16", "Romans 8:28", "Psalm 23:1"};
  struct {
    bool back;
    int32_t current;
    std::vector<std::string> shown;
    std::vector<int32_t> tags;
  } cases[] = {{true, 2, {"John 1:1", "John 3:16", "Romans 8:28"}, {0, 1, 2}},
               {false, 2, {"Psalm 23:1"}, {3}},
               {false, 3, {}, {}},
               {true, 0, {"John 1:1"}, {0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.back) + " " + std::to_string(c.current));
    QWidget control;
    QMenu& menu = app_script::History_Menu(texts, c.current, c.back, true, &control);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(size_t(actions.size()), c.shown.size() + 2);
    target.runs.clear();
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(actions[qsizetype(i)]->text().toStdString(), c.shown[i]);
      actions[qsizetype(i)]->trigger();
      ASSERT_EQ(target.runs.size(), i + 1);
      EXPECT_EQ(target.runs.back().first, 233);
      EXPECT_EQ(target.runs.back().second->property("tag").toInt(), c.tags[i]);
    }
    EXPECT_TRUE(actions[qsizetype(c.shown.size())]->isSeparator());
    QAction* whats_this = actions.back();
    EXPECT_EQ(whats_this->text().toStdString(), "What's This?");
    EXPECT_EQ(whats_this->property("target").value<QObject*>(), &control);
    whats_this->trigger();
    EXPECT_EQ(target.runs.back().first, 266);
  }
  // Without What's This only the entries are there.
  EXPECT_EQ(app_script::History_Menu(texts, 1, true, false, nullptr).actions().size(), 2);
}

// A bookshelf button's tool-properties menu: Reorganize runs 268 tagged with the category's index,
// What's This runs 212; each has its help context; the next tool-properties menu replaces it.
TEST_F(Main_Menus_Test, BookshelfButtonMenuCarriesTheCategory) {
  for (const int32_t category : {0, 3}) {
    SCOPED_TRACE(category);
    QMenu& menu = app_script::Bookshelf_Button_Menu(category);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    struct {
      const char* text;
      int32_t command, help_context;
    } expected[] = {{"Reorganize existing material...", 268, 38}, {"What's This?", 212, 4801}};
    target.runs.clear();
    for (qsizetype i = 0; i < 2; ++i) {
      EXPECT_EQ(actions[i]->text().toStdString(), expected[i].text);
      EXPECT_EQ(actions[i]->property(app_core::HELP_CONTEXT_PROPERTY).toInt(), expected[i].help_context);
      actions[i]->trigger();
      ASSERT_EQ(target.runs.size(), size_t(i + 1));
      EXPECT_EQ(target.runs.back().first, expected[i].command);
    }
    EXPECT_EQ(target.runs[0].second->property("tag").toInt(), category);
  }
  QPointer<QMenu> before = &app_script::Bookshelf_Button_Menu(1);
  app_script::Tool_Position_Menu(frame->Main_Toolbar(0)->Widget());
  EXPECT_TRUE(before.isNull());
}

// The pane and status bar menus are made once and kept; the status bar's items run their commands.
TEST_F(Main_Menus_Test, PaneAndStatusBarMenusAreKept) {
  EXPECT_EQ(&app_script::Pane_Menu(), &app_script::Pane_Menu());
  app_core::TProgram_Menu_Item& status = app_script::Status_Bar_Menu();
  EXPECT_EQ(&status, &app_script::Status_Bar_Menu());
  EXPECT_EQ(choose_all(status), expected_runs(app_script::Status_Bar_Menu_Table(), false));
  EXPECT_EQ(choose_all(app_script::Pane_Menu()), expected_runs(app_script::Pane_Menu_Table(), false));
}

// The pane menu's "Cross&refs" and "&Pathmarks" submenus are among the menus that the categories
// fill with their cross-reference and Pathmark items, once however often the menu is asked for,
// and leave them when the menu is freed.
TEST_F(Main_Menus_Test, ThePaneMenusCategorySubmenusAreFilledByTheCategories) {
  const auto filed = [](std::vector<app_core::TProgram_Menu_Item*>& menus) {
    std::vector<std::string> captions;
    for (app_core::TProgram_Menu_Item* menu : menus) captions.push_back(menu->Action()->text().toStdString());
    return captions;
  };
  std::vector<app_core::TProgram_Menu_Item*>& cross_references = app_core::Cross_Reference_Menus();
  std::vector<app_core::TProgram_Menu_Item*>& pathmarks = app_core::Pathmark_Menus();
  const std::vector<app_core::TProgram_Menu_Item*> cross_before = cross_references, pathmark_before = pathmarks;
  app_script::Pane_Menu();
  app_script::Pane_Menu();
  std::vector<std::string> expected_cross = filed(cross_references), expected_pathmarks = filed(pathmarks);
  ASSERT_EQ(cross_references.size(), cross_before.size() + 1);
  ASSERT_EQ(pathmarks.size(), pathmark_before.size() + 1);
  EXPECT_EQ(expected_cross.back(), "Cross&refs");
  EXPECT_EQ(expected_pathmarks.back(), "&Pathmarks");
  app_script::Free_Menu_Popups();
  EXPECT_EQ(cross_references, cross_before);
  EXPECT_EQ(pathmarks, pathmark_before);
}

// The command buttons in the two interfaces: the tabbed-only buttons of local toolbar 3 are not
// made in the classic interface, where local toolbar 3 is hidden; main toolbar 0 holds its nine
// buttons in their groups, the callback button hidden without a callback window; the picture of
// main toolbar 0 is left at 100 % and 150 %.
TEST_F(Main_Menus_Test, CommandButtonsPerInterface) {
  const char* tabbed_only[] = {"ESC_BUTTON", "Right_Toggle", "PREVIOUS_KEY", "NEXT_KEY", "add_pane", "remove_Pane"};
  for (const bool classic : {true, false}) {
    SCOPED_TRACE(classic);
    frame = std::make_unique<app_shell::TCommand_Frame>();
    app_core::Classic_UI = classic;
    app_core::Set_Callback_Window(0);
    app_core::Build_Toolbar_Groups();
    const int32_t made = app_script::Build_Command_Buttons();
    app_core::Group_Main_Toolbar_Buttons();
    for (const char* name : tabbed_only)
      EXPECT_EQ(frame->Tool_Panel()->findChild<QWidget*>(name) != nullptr ||
                    frame->Local_Toolbar(3)->Widget()->findChild<QWidget*>(name) != nullptr,
                !classic)
          << name;
    EXPECT_EQ(frame->Local_Toolbar(3)->Widget()->isHidden(), classic);
    // Pool 47, main toolbar 9, main toolbar 1 11 (ten buttons and the explore/focus button),
    // local toolbars 4 + 9 + 3, local toolbar 3 4 or 10, the editing tools 14 twice.
    EXPECT_EQ(made, 47 + 9 + 11 + 4 + 9 + 3 + (classic ? 4 : 10) + 28);
    app_core::TProgram_Toolbar* main = frame->Main_Toolbar(0);
    for (int32_t command : {156, 259, 173, 162, 87, 170, 168, 169, 264})
      EXPECT_NE(main->Find_Button({-1, command}), nullptr) << command;
    EXPECT_TRUE(main->Find_Button({-1, 259})->isHidden());
    EXPECT_FALSE(main->Find_Button({-1, 173})->isEnabled());
    EXPECT_TRUE(frame->Local_Toolbar(0)->Find_Button({-1, 133}) != nullptr);
    EXPECT_TRUE(frame->Local_Toolbar(3)->Find_Button({-1, 133}) != nullptr);
    EXPECT_EQ(main->Find_Button({-1, 240}), nullptr) << "pool buttons stay off the toolbars";
    if (!classic) {
      QWidget* bar = main->Widget();
      bar->resize(main->Needed_Width(), main->Needed_Height());
      bar->show();
      QApplication::processEvents();
      EXPECT_TRUE(dynamic_cast<app_core::TProgram_Speed_Button*>(main->Find_Button({-1, 156})) == nullptr ||
                  app_core::As_Speed_Button(main->Find_Button({-1, 156}))->Has_Glyph());
      for (const int scale : {100, 150}) {
        QImage picture(bar->size() * scale / 100, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.scale(scale / 100.0, scale / 100.0);
        bar->render(&painter);
        painter.end();
        EXPECT_TRUE(picture.save(QString::fromStdString(platform::build_dir() + "/tests/main_toolbar_" +
                                                        std::to_string(scale) + ".png")));
      }
    }
  }
}

}  // namespace
