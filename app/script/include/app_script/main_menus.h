#pragma once
// The program's fixed menus as tables: the main menus (File, Edit, Search, Options, Window,
// Help), the workspace popup menu, the pane popup menu, the status bar menu and the position menu
// of toolbars; the menus built from them, every item bound to its global command; and the back
// and forward history popups.
//
// A table entry of depth 1 is a sub-item of the nearest entry of depth 0 above it that has
// MENU_SUBMENU. Captions are messages of the message table (the English text is the default);
// an entry with a shortcut shows the key text after a tab.
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

namespace app_script {

enum TMenu_Flags : uint32_t {
  MENU_SEPARATOR = 1,
  // The entry opens a submenu of the entries of depth 1 that follow it.
  MENU_SUBMENU = 2,
  // Shown only while a callback window is set.
  MENU_CALLBACK = 4,
  // Made only in the tabbed interface.
  MENU_TABBED = 8,
  // Meant for the study-note panes: carries their class name.
  MENU_STUDY_NOTE = 16,
  // A check item: the command is its toggle command.
  MENU_CHECK = 32,
  // The item is enabled only when the named program file exists beside the program.
  MENU_NEEDS_FILE = 64,
};

struct TMenu_Entry {
  int32_t Depth = 0;
  // Message number of the caption; 0: the text is the caption itself.
  int32_t Message = 0;
  const char* Text = "";
  // Global command number; -1 for none.
  int32_t Command = -1;
  const char* Shortcut = "";
  int32_t Help_Context = 0;
  uint32_t Flags = 0;
  const char* Hint = "";
  // With MENU_NEEDS_FILE: the program file's name.
  const char* File = "";
};

struct TMenu_Table {
  // The menu's name in logs and tests.
  const char* Name = "";
  int32_t Message = 0;
  const char* Text = "";
  // The command of the menu head itself; -1 for none.
  int32_t Command = -1;
  int32_t Group_Index = 0;
  std::vector<TMenu_Entry> Entries;
};

// The class name the study-note items carry: that of the panes that edit study notes, which the
// items' commands reach from the current pane outwards.
inline constexpr const char* STUDY_NOTE_CLASS = "Commentary Pane";
// The command every history entry runs, with the entry's index as the item's tag.
inline constexpr int32_t HISTORY_ENTRY_COMMAND = 233;

// File, Edit, Search, Options, Window and Help, in menu-bar order.
const std::vector<TMenu_Table>& Main_Menu_Tables();
const TMenu_Table& Workspace_Menu_Table();
const TMenu_Table& Pane_Menu_Table();
const TMenu_Table& Status_Bar_Menu_Table();
// The position menu of a toolbar (and its help item).
const TMenu_Table& Tool_Position_Menu_Table();

// The entry's caption: the message (or its text) and, with a shortcut, a tab and the key text.
std::string Menu_Entry_Caption(const TMenu_Entry& entry);
std::string Menu_Table_Caption(const TMenu_Table& table);

// Adds the table's entries under the item (separators as separator actions). Entries for the
// tabbed interface only are left out in the classic one; callback entries are shown only while a
// callback window is set. Every made item's target property names the target, when one is given.
void Add_Menu_Entries(app_core::TProgram_Menu_Item& parent, const TMenu_Table& table, QObject* target = nullptr);
// A top-level item with the table's caption, group index and command, holding its entries.
app_core::TProgram_Menu_Item* Build_Menu(const TMenu_Table& table, QObject* target = nullptr);

// The main menus on the bar: the File entries go into the file item given (the main form keeps
// its Bookshelf submenu first), the other menus are added to the bar in order. The answer is the
// number of menus added to the bar.
int32_t Build_Main_Menus(QMenuBar& bar, app_core::TProgram_Menu_Item& file);
// The workspace popup menu, made once and kept; the same item afterwards.
app_core::TProgram_Menu_Item& Workspace_Menu();
// The pane popup menu (the shared part of every pane's right-click menu) and the status bar's
// popup menu, each made once and kept like the workspace menu.
app_core::TProgram_Menu_Item& Pane_Menu();
app_core::TProgram_Menu_Item& Status_Bar_Menu();
// Frees the workspace, pane and status bar menus and the last history and tool-properties popups
// (when the main form goes).
void Free_Menu_Popups();

// The back (true) or forward history popup over the entries' texts with the current index: back
// holds the entries from the first up to the current one, forward those after it. Each item runs
// (-1, 233) with its entry's index as its tag. With What's This a separator and "What's This?"
// (-1, 266, carrying the control) follow. The previous history popup is freed.
QMenu& History_Menu(const std::vector<std::string>& texts, int32_t current, bool back, bool whats_this,
                    QWidget* control);
// The position menu of the toolbar, made anew (the previous one freed): every item carries the
// toolbar as its target.
QMenu& Tool_Position_Menu(QWidget* toolbar);
// The tool-properties popup of a bookshelf category's open button, made anew (the previous
// tool-properties popup freed): "Reorganize existing material..." (268, tagged with the category's
// index) and "What's This?" (212).
QMenu& Bookshelf_Button_Menu(int32_t category);

}  // namespace app_script
