/*
 * Builds the program's menus from fixed tables: the menu bar, the workspace, pane and status bar
 * menus, and the pop-ups for history, the bookshelf button and toolbars. Add_Menu_Entries turns
 * table entries into items through make_item, and Build_Menu puts a whole table under one top
 * item. The workspace, pane and status bar menus are built on first use and kept until
 * Free_Menu_Popups, while the pop-ups are built anew on each call. The submenus that categories
 * fill are filed in app_core's lists and must be taken out before the pane menu is freed.
 */
#include "app_script/main_menus.h"

#include <QAction>
#include <algorithm>
#include <QFileInfo>
#include <QVariant>
#include <memory>

#include "app_core/category_tools.h"
#include "app_core/command_state.h"
#include "app_core/help.h"
#include "app_core/menu_command_index.h"
#include "app_core/menu_factories.h"
#include "app_core/program_globals.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "platform/ui/toolkit_text.h"

namespace app_script {

namespace {

// The flags are bits, so one entry can combine them, as SN | CHK does in the Edit menu.
constexpr uint32_t SEP = MENU_SEPARATOR, SUB = MENU_SUBMENU, CB = MENU_CALLBACK, TAB = MENU_TABBED,
                   SN = MENU_STUDY_NOTE, CHK = MENU_CHECK, FILE_ = MENU_NEEDS_FILE;
// Edit > Paste: on while the clipboard holds text for a note being edited (the paste registry).
constexpr int32_t kEdit_Paste = 134;
// The pane menu's submenus that the categories fill.
constexpr int32_t kCross_Refs_Message = 863, kPathmarks_Message = 866;
constexpr int32_t kReturn_To_Main = 259, kWhats_This = 266, kWhats_This_Message = 538;
// The bookshelf button's tool properties: reorganise the works, help for a toolbar control.
constexpr int32_t kReorganize = 268, kReorganize_Message = 1473, kReorganize_Help = 38, kToolbar_Help = 212,
                  kToolbar_Help_Context = 4801;

// Add_Menu_Entries knows a separator by its flag, not by the "-" text, and never looks at its
// command of -1.
TMenu_Entry separator() { return TMenu_Entry{0, 0, "-", -1, "", 0, SEP}; }

std::vector<TMenu_Table> make_main_menus() {
  std::vector<TMenu_Table> menus;
  // A table gives its name, message number, text, command, group index and entries. An entry gives
  // depth, message number, text, command, shortcut, help context, flags, hint and file, and the
  // trailing fields can be left out. A command of -1 means none. The order of the tables is the
  // order on the menu bar.
  menus.push_back(TMenu_Table{
      "File", 809, "&File", -1, 0,
      {separator(),
       {0, 1243, "Return to main application", kReturn_To_Main, "", 26109, CB},
       {0, 760, "Book&marks...", 240},
       {0, 745, "&Add Bookmark", 241},
       separator(),
       {0, 832, "&New study note reference work...", 220},
       {0, 893, "&Save As Source...", 52},
       separator(),
       {0, 898, "S&end...", 163},
       separator(),
       {0, 762, "&Lectoplan...", 214, "", 0, FILE_, "", "lectoplan"},
       {0, 892, "&Reference Work Manager...", 232, "", 0, FILE_, "", "rwmanager"},
       separator(),
       {0, 0, "Print...", 250, "", 26137, 0, "Print Article, Reference, etc..."},
       {0, 1101, "Printer setup...", 248, "", 1685},
       separator(),
       {0, 806, "E&xit", 157, "", 1620}}});
  // The three entries of depth 1 belong to "Copy &Q/A", so they must stay directly behind it.
  // Entries marked SN start out disabled.
  menus.push_back(TMenu_Table{
      "Edit", 1414, "Edit", -1, 0,
      {{0, 779, "Copy/Append &Block", 173, "", 1645},
       {0, 766, "C&lear", 162, "Shift+Del", 1633},
       {0, 891, "&Restore", 242, "", 1675},
       {0, 1232, "Copy &Q/A", -1, "", 0, SUB},
       {1, 1236, "Question&s and answers", 253, "", 26106},
       {1, 1237, "&Answers", 254, "", 26107},
       {1, 1238, "&Questions", 255, "", 26108},
       separator(),
       {0, 797, "&Delete the study note", 117, "Ctrl+Del", 0, SN},
       {0, 765, "Change &scripture reference", 118, "", 0, SN},
       {0, 1108, "&Save", 123, "Ctrl+S", 6310, SN},
       {0, 806, "E&xit", 119, "Esc", 0, SN},
       {0, 1251, "Exit without saving changes", 120, "", 0, SN},
       {0, 1109, "Save to file...", 124, "", 6311, SN},
       {0, 1110, "&Load from file...", 125, "", 0, SN},
       {0, 810, "&Find", 126, "Ctrl+F", 6309, SN},
       {0, 1112, "&Replace...", 127, "", 6314, SN},
       {0, 1113, "Cu&t", 132, "Ctrl+X", 1660, SN},
       {0, 776, "&Copy to clipboard", 133, "Ctrl+C", 1632, SN},
       {0, 1114, "&Paste", 134, "Ctrl+V", 0, SN},
       {0, 1115, "&Toggle Editing Tools", 130, "", 6318, SN},
       {0, 1272, "Mark &Bible reference", 115, "", 6331, SN},
       {0, 1274, "Set text type", 116, "", 0, SN},
       {0, 1273, "Set para&graph type", 129, "", 0, SN},
       {0, 1118, "&Date/Time Stamp", 128, "", 6316, SN},
       {0, 1119, "Delete Te&xt", 131, "", 1664, SN},
       {0, 1267, "View source", 263, "", 26117, SN},
       {0, 1281, "Insert symbol...", 136, "", 0, SN},
       {0, 1288, "Word count...", 137, "", 6339, SN},
       {0, 1289, "Spell check...", 138, "", 6341, SN},
       {0, 1204, "&Auto Tag Bible References", 114, "", 6319, SN | CHK},
       separator(),
       {0, 754, "&Append Mode", 239, "", 0, CHK},
       {0, 775, "Confirm &Multiple Clear", 244, "", 0, CHK}}});
  menus.push_back(TMenu_Table{"Search", 895, "&Search", -1, 0,
                              {{0, 833, "New &Search", 183},
                               {0, 810, "&Find", 181, "Ctrl+F"},
                               {0, 811, "Find &Next", 182, "", 1647}}});
  menus.push_back(TMenu_Table{"Options", 849, "&Options", -1, 0,
                              {{0, 1540, "Setup helper...", 274},
                               {0, 911, "&Text Styles...", 170, "", 1634},
                               {0, 852, "Paragraph &Styles...", 202, "", 1670},
                               {0, 874, "&Preferences...", 166},
                               {0, 1203, "ZereRuzod", 251, "", 0, CHK},
                               {0, 1215, "View highlighted topic", 67, "F8"},
                               {0, 1336, "&Toggle Footnotes", 110, "Ctrl+J", 26120},
                               {0, 1548, "Title page and copyright...", 275, "", 275},
                               {0, 1473, "Reorganize existing material...", 268, "", 0, TAB},
                               {0, 925, "&View Startup error log...", 203}}});
  // The window list follows the fixed items; the window-list command (5) fills it.
  menus.push_back(TMenu_Table{"Window", 926, "&Window", 252, 9,
                              {{0, 763, "&Cascade", 159, "", 1625},
                               {0, 912, "&Tile", 160, "", 1627},
                               {0, 755, "A&rrange icons", 161},
                               separator(),
                               {0, 885, "&Previous window", 168},
                               {0, 846, "&Next window", 169},
                               {0, 769, "&Close", 11, "", 1628},
                               {0, 770, "Close &All", 172},
                               separator(),
                               {0, 921, "To&ggle pop-up", 191},
                               {0, 922, "Toggle &search results", 211}}});
  menus.push_back(TMenu_Table{"Help", 814, "&Help", -1, 10,
                              {{0, 814, "&Help", 156},
                               {0, 1266, "Tutorials", 264},
                               {0, 1275, "View startup hints...", 265},
                               {0, 793, "&Copyright Notices...", 174, "", 1624},
                               separator(),
                               {0, 1248, "www.larkmoor.com", 261, "", 26112},
                               {0, 1420, "Larkmoor Authoring Exchange", 267, "", 26124},
                               separator(),
                               {0, 744, "&About...", 158}}});
  return menus;
}

// Uses the same command numbers as the main menus, such as 162 for clearing and 157 for exit. Help
// contexts belong to the entry and not to the command: arranging icons has 1626 here and none in
// the Window menu.
TMenu_Table make_workspace_menu() {
  return TMenu_Table{"Workspace", 0, "", -1, 0,
                     {{0, 1243, "Return to main application", kReturn_To_Main, "", 0, CB},
                      {0, 767, "&Clear clipboard", 162, "Shift+Del"},
                      {0, 867, "Text &Styles...", 170},
                      {0, 874, "&Preferences...", 166},
                      separator(),
                      {0, 770, "Close &All", 172},
                      {0, 861, "Casca&de", 159},
                      {0, 912, "&Tile", 160},
                      {0, 755, "A&rrange icons", 161, "", 1626},
                      separator(),
                      {0, 864, "Help", 156, "", 1631},
                      {0, 1266, "Tutorials", 264, "", 26114},
                      {0, 862, "Copyright &Notices...", 174, "", 1624},
                      separator(),
                      {0, 1098, "&Print", -1, "", 0, SUB},
                      {1, 1099, "&Selection", 88, "", 1681},
                      {1, 1223, "&Article", 87, "", 1694},
                      {1, 1100, "&Page", 247, "", 1683},
                      {1, 1107, "&Reference work...", 249, "", 1687},
                      separator(),
                      {0, 806, "E&xit", 157, "Alt+F4", 1620}}};
}

// "Cross&refs" and "&Pathmarks" are submenus with no entries of their own in this table.
// file_category_submenus finds them by message number, so 863 and 866 here must agree with
// kCross_Refs_Message and kPathmarks_Message.
TMenu_Table make_pane_menu() {
  return TMenu_Table{"Pane", 0, "", -1, 0,
                     {{0, 867, "Text &Styles...", 170},
                      {0, 865, "Paragraph Styles...", 202},
                      {0, 748, "&Alignment", -1, "", 0, SUB},
                      {1, 750, "&Default", 185, "", 1639},
                      {1, 752, "&Left", 186, "", 1640},
                      {1, 753, "&Right", 187, "", 1641},
                      {1, 749, "&Center", 188, "", 1642},
                      {1, 751, "&Full", 189, "", 1643},
                      {0, 863, "Cross&refs", -1, "", 0, SUB},
                      {0, 866, "&Pathmarks", -1, "", 0, SUB},
                      {0, 851, "Pane &Help", 13},
                      {0, 927, "&Window Help", 217},
                      {0, 1243, "Return to main application", kReturn_To_Main, "", 0, CB},
                      {0, 828, "N&avigation", -1, "", 0, SUB},
                      {1, 841, "Next embedding", 45, "Ctrl+Right", 5001},
                      {1, 883, "Prior embedding", 46, "Ctrl+Left", 5003},
                      {1, 842, "Next like embedding", 47},
                      {1, 884, "Prior like embedding", 48},
                      {1, 839, "&Next Bible reference", 49},
                      {1, 882, "&Prior Bible reference", 50},
                      {0, 1215, "View highlighted topic", 67, "F8", 1693},
                      {0, 1336, "&Toggle Footnotes", 110, "Ctrl+J", 26120},
                      {0, 1548, "Title page and copyright...", 275, "", 275}}};
}

// Default and Bottom both run 164, since the default place of the status bar is the bottom edge;
// they differ only in text and help context.
TMenu_Table make_status_bar_menu() {
  return TMenu_Table{"Status bar", 0, "", -1, 0,
                     {{0, 868, "&Position", -1, "", 0, SUB},
                      {1, 870, "&Default", 164, "", 4804},
                      {1, 873, "&Top", 165, "", 4806},
                      {1, 869, "&Bottom", 164, "", 4807},
                      {0, 923, "&Help...", 213, "", 4805}}};
}

// Default and Top both run 177: the default place of a toolbar is the top edge.
TMenu_Table make_tool_position_menu() {
  return TMenu_Table{"Toolbar", 0, "", -1, 0,
                     {{0, 868, "&Position", -1, "", 0, SUB},
                      {1, 870, "&Default", 177, "", 4800},
                      {1, 873, "&Top", 177, "", 4808},
                      {1, 869, "&Bottom", 176, "", 4809},
                      {1, 871, "&Left", 178, "", 4810},
                      {1, 872, "&Right", 179, "", 4811},
                      {0, 923, "&Help...", 212, "", 4801}}};
}

// The name is added straight to the folder text, so the folder must bring its own trailing
// separator. A folder with that name does not count as the file.
bool program_file_exists(const std::string& name) {
  const std::string folder = foundation::Program_Directory();
  return QFileInfo(QString::fromStdString(folder + name)).isFile();
}

// Callers get the owner itself by reference: assigning a new menu destroys the old one, and reset
// drops it.
std::unique_ptr<QMenu>& history_menu() {
  static std::unique_ptr<QMenu> menu;
  return menu;
}
std::unique_ptr<QMenu>& position_menu() {
  static std::unique_ptr<QMenu> menu;
  return menu;
}
// Returns a reference to the pointer, so that kept_menu can fill it and free_kept_menu can set it
// back to null. Null means the menu is not built at present.
app_core::TProgram_Menu_Item*& workspace_menu() {
  static app_core::TProgram_Menu_Item* item = nullptr;
  return item;
}
app_core::TProgram_Menu_Item*& pane_menu() {
  static app_core::TProgram_Menu_Item* item = nullptr;
  return item;
}
app_core::TProgram_Menu_Item*& status_bar_menu() {
  static app_core::TProgram_Menu_Item* item = nullptr;
  return item;
}

// A kept menu, made from its table on first use.
app_core::TProgram_Menu_Item& kept_menu(app_core::TProgram_Menu_Item*& item, const TMenu_Table& table) {
  if (item == nullptr) item = Build_Menu(table);
  return *item;
}
void free_kept_menu(app_core::TProgram_Menu_Item*& item) {
  // Setting the pointer to null afterwards lets the next request build a fresh menu. A menu that
  // was never built is passed over.
  if (item != nullptr) delete item->Action();
  item = nullptr;
}

// A menu item of the table entry, bound to its command (or toggle command).
app_core::TProgram_Menu_Item* make_item(const TMenu_Entry& entry, QObject* target) {
  // Study-note items wait for a study-note pane to enable them.
  const bool enabled = !(entry.Flags & MENU_STUDY_NOTE) &&
                       (!(entry.Flags & MENU_NEEDS_FILE) || program_file_exists(entry.File));
  // This is worked out once, when the item is made: an entry with the callback flag is visible
  // only if a callback window is known by then.
  const bool visible = !(entry.Flags & MENU_CALLBACK) || app_core::Callback_Window() != 0;
  // A check item is made with an empty command and gets its number below as a toggle command
  // instead. Submenu heads, with -1, also get an empty one, while 0 would count as a real command.
  const app_core::TCommand_Id command =
      entry.Command >= 0 && !(entry.Flags & MENU_CHECK) ? app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, entry.Command}
                                                         : app_core::TCommand_Id{};
  app_core::TProgram_Menu_Item* item =
      app_core::Create_Menu_Item(Menu_Entry_Caption(entry), entry.Hint, 0, command, visible, enabled);
  // A check item shows its mark once its command is checked: it is filed under the command, where
  // the command's check reaches it.
  if (entry.Flags & MENU_CHECK)
    app_core::Set_Menu_Item_Toggle_Command(*item, {app_core::GLOBAL_COMMANDS, entry.Command});
  if (entry.Flags & MENU_STUDY_NOTE) item->Class_Name = STUDY_NOTE_CLASS;
  if (entry.Command == kEdit_Paste && !(entry.Flags & MENU_CHECK)) app_core::Register_Paste_Menu_Item(item);
  if (entry.Help_Context != 0) item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, entry.Help_Context);
  // The property is set only when the caller names a target. Tool_Position_Menu does so with its
  // toolbar; the main menus leave it unset.
  if (target != nullptr) item->Action()->setProperty("target", QVariant::fromValue(target));
  return item;
}

}  // namespace

// The tables are built on the first call and kept until the program ends, so references to them
// stay valid. They hold message numbers and not finished captions, which are looked up when a menu
// is built.
const std::vector<TMenu_Table>& Main_Menu_Tables() {
  static const std::vector<TMenu_Table> menus = make_main_menus();
  return menus;
}
const TMenu_Table& Workspace_Menu_Table() {
  static const TMenu_Table table = make_workspace_menu();
  return table;
}
const TMenu_Table& Pane_Menu_Table() {
  static const TMenu_Table table = make_pane_menu();
  return table;
}
const TMenu_Table& Status_Bar_Menu_Table() {
  static const TMenu_Table table = make_status_bar_menu();
  return table;
}
const TMenu_Table& Tool_Position_Menu_Table() {
  static const TMenu_Table table = make_tool_position_menu();
  return table;
}

// For the Search menu's "&Find" the result is the text of message 810, a tab and "Ctrl+F"; Qt
// shows what follows the tab in the shortcut column. With message 0 the entry's own text is used.
// Shortcut must point to a text, "" for none, because its first character is read.
std::string Menu_Entry_Caption(const TMenu_Entry& entry) {
  std::string caption = entry.Message != 0 ? foundation::Get_Text(entry.Message, entry.Text) : entry.Text;
  if (*entry.Shortcut) caption += std::string("\t") + entry.Shortcut;
  return caption;
}

std::string Menu_Table_Caption(const TMenu_Table& table) {
  return table.Message != 0 ? foundation::Get_Text(table.Message, table.Text) : table.Text;
}

void Add_Menu_Entries(app_core::TProgram_Menu_Item& parent, const TMenu_Table& table, QObject* target) {
  // Holds the submenu that deeper entries go into. In the Edit table "Copy &Q/A" sets it, the next
  // three entries are added there, and the separator after them, at depth 0, clears it again. The
  // order of the table's entries therefore decides where they land.
  app_core::TProgram_Menu_Item* submenu = nullptr;
  for (const TMenu_Entry& entry : table.Entries) {
    if ((entry.Flags & MENU_TABBED) && app_core::Classic_UI) continue;
    // Every depth above 0 means the one open submenu, so tables nest a single level. A deeper
    // entry with no submenu open goes to the parent.
    app_core::TProgram_Menu_Item& into = entry.Depth > 0 && submenu != nullptr ? *submenu : parent;
    if (entry.Depth == 0) submenu = nullptr;
    if (entry.Flags & MENU_SEPARATOR) {
      into.Add_Item(app_core::Create_Menu_Item("-", "", 0, {}, true, true));
      continue;
    }
    app_core::TProgram_Menu_Item* item = make_item(entry, target);
    into.Add_Item(item);
    // A submenu gets its menu with its first sub-item (the categories fill some later).
    if (entry.Flags & MENU_SUBMENU) submenu = item;
  }
}

app_core::TProgram_Menu_Item* Build_Menu(const TMenu_Table& table, QObject* target) {
  // A top item has a command only when its table names one. Among the main menus that is Window
  // alone, with 252.
  const app_core::TCommand_Id command =
      table.Command >= 0 ? app_core::TCommand_Id{app_core::GLOBAL_COMMANDS, table.Command} : app_core::TCommand_Id{};
  app_core::TProgram_Menu_Item* menu =
      app_core::Create_Menu_Item(Menu_Table_Caption(table), "", table.Group_Index, command, true, true);
  Add_Menu_Entries(*menu, table, target);
  return menu;
}

// The File entries go into an item the caller already has, so File is not counted: of the six
// tables five are added to the bar, and the result is 5. The table is recognised by its Name
// because its caption can come from the message table.
int32_t Build_Main_Menus(QMenuBar& bar, app_core::TProgram_Menu_Item& file) {
  int32_t added = 0;
  for (const TMenu_Table& table : Main_Menu_Tables()) {
    if (std::string(table.Name) == "File") {
      Add_Menu_Entries(file, table);
      continue;
    }
    bar.addAction(Build_Menu(table)->Action());
    ++added;
  }
  return added;
}

namespace {

// The pane menu's "Cross&refs" and "&Pathmarks" submenus are among the menus that every category
// fills with its cross-reference and Pathmark items (filed), or leave them (taken back).
void file_category_submenus(app_core::TProgram_Menu_Item& menu, bool file) {
  for (const TMenu_Entry& entry : Pane_Menu_Table().Entries) {
    if (entry.Depth != 0 || (entry.Message != kCross_Refs_Message && entry.Message != kPathmarks_Message)) continue;
    std::vector<app_core::TProgram_Menu_Item*>& menus = entry.Message == kPathmarks_Message
                                                             ? app_core::Pathmark_Menus()
                                                             : app_core::Cross_Reference_Menus();
    const std::string caption = Menu_Entry_Caption(entry);
    for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(menu)) {
      // Items are matched by their text: the caption is worked out again from the table and
      // compared with what the action holds. A submenu whose text has changed since it was built
      // would be neither filed nor taken back.
      if (platform::ui::stored_text(item->Action()->text()) != caption) continue;
      // Removing the item first keeps it from being listed twice if it is filed again. With file
      // false, the removal is all that happens.
      menus.erase(std::remove(menus.begin(), menus.end(), item), menus.end());
      if (file) menus.push_back(item);
    }
  }
}

}  // namespace

app_core::TProgram_Menu_Item& Workspace_Menu() { return kept_menu(workspace_menu(), Workspace_Menu_Table()); }
app_core::TProgram_Menu_Item& Pane_Menu() {
  // This has to be read before kept_menu builds the menu, so that the submenus are filed once for
  // each build and not on every call.
  const bool made = pane_menu() != nullptr;
  app_core::TProgram_Menu_Item& menu = kept_menu(pane_menu(), Pane_Menu_Table());
  if (!made) file_category_submenus(menu, true);
  return menu;
}
app_core::TProgram_Menu_Item& Status_Bar_Menu() { return kept_menu(status_bar_menu(), Status_Bar_Menu_Table()); }

void Free_Menu_Popups() {
  // This must come before the menus are freed: it reads their items, and app_core's lists would
  // otherwise keep pointers into a deleted menu.
  if (pane_menu() != nullptr) file_category_submenus(*pane_menu(), false);
  for (app_core::TProgram_Menu_Item** item : {&workspace_menu(), &pane_menu(), &status_bar_menu()})
    free_kept_menu(*item);
  history_menu().reset();
  position_menu().reset();
}

QMenu& History_Menu(const std::vector<std::string>& texts, int32_t current, bool back, bool whats_this,
                    QWidget* control) {
  // The assignment destroys the menu of the previous call together with its actions, so a
  // reference returned earlier must no longer be used.
  history_menu() = std::make_unique<QMenu>();
  QMenu& menu = *history_menu();
  const int32_t count = int32_t(texts.size());
  // With five texts and current at 2, back lists entries 0 to 2 and forward lists 3 and 4. With
  // current at -1, back lists nothing and forward starts at 0.
  const int32_t first = back ? 0 : current + 1, last = back ? current : count - 1;
  for (int32_t i = std::max(first, 0); i <= last && i < count; ++i) {
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        texts[size_t(i)], "", 0, {app_core::GLOBAL_COMMANDS, HISTORY_ENTRY_COMMAND}, true, true);
    // All history entries share one command, so the tag, which is the index into texts, is what
    // tells them apart.
    item->Action()->setProperty("tag", i);
    // Adding an action to a Qt menu does not make the menu its owner. As a child of the menu, the
    // action is deleted with it.
    item->Action()->setParent(&menu);
    menu.addAction(item->Action());
  }
  if (whats_this) {
    menu.addSeparator();
    app_core::TProgram_Menu_Item* item =
        app_core::Create_Menu_Item(foundation::Get_Text(kWhats_This_Message, "What's This?"), "", 0,
                                   {app_core::GLOBAL_COMMANDS, kWhats_This}, true, true);
    item->Action()->setProperty("target", QVariant::fromValue<QObject*>(control));
    item->Action()->setParent(&menu);
    menu.addAction(item->Action());
  }
  return menu;
}

QMenu& Bookshelf_Button_Menu(int32_t category) {
  // Tool_Position_Menu keeps its menu in the same place, so a call to either function destroys the
  // pop-up last made by either.
  position_menu() = std::make_unique<QMenu>();
  QMenu& menu = *position_menu();
  const struct {
    int32_t message;
    const char* text;
    int32_t command, help_context;
  } items[] = {{kReorganize_Message, "Reorganize existing material...", kReorganize, kReorganize_Help},
               {kWhats_This_Message, "What's This?", kToolbar_Help, kToolbar_Help_Context}};
  for (const auto& entry : items) {
    app_core::TProgram_Menu_Item* item = app_core::Create_Menu_Item(
        foundation::Get_Text(entry.message, entry.text), "", 0, {app_core::GLOBAL_COMMANDS, entry.command}, true, true);
    item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, entry.help_context);
    // Only the reorganize item carries the category.
    if (entry.command == kReorganize) item->Action()->setProperty("tag", category);
    item->Action()->setParent(&menu);
    menu.addAction(item->Action());
  }
  return menu;
}

QMenu& Tool_Position_Menu(QWidget* toolbar) {
  position_menu() = std::make_unique<QMenu>();
  QMenu& menu = *position_menu();
  app_core::TProgram_Menu_Item* holder = Build_Menu(Tool_Position_Menu_Table(), toolbar);
  // The holder item is not shown itself, but it owns the menu its entries hang in, so it has to
  // live as long as the pop-up. The loop then lists those entries directly, and the user sees
  // "&Position" and "&Help..." without an extra level above them.
  holder->Action()->setParent(&menu);
  for (QAction* action : holder->Action()->menu()->actions()) menu.addAction(action);
  return menu;
}

}  // namespace app_script
