#pragma once
// Keeping the items of a program menu in caption order, and showing texts that come from works
// as plain text in menus.
#include <QAction>
#include <QMenu>
#include <string>

#include "app_core/program_controls.h"

namespace app_core {

// A caption as menus order and compare it: cut at its first tab, accelerator marks taken out
// (a doubled "&" stands for one "&"), upper case.
std::string Menu_Sort_Key(const std::string& caption);
// The text with every "&" doubled, so that a menu shows it as it stands.
std::string Plain_Menu_Text(const std::string& text);
// The caption of a menu item as the program keeps texts (Windows-1252).
std::string Menu_Item_Caption(TProgram_Menu_Item& item);

// Where a menu's first separator stands; -1 when it has none or the item has no menu.
int32_t First_Separator(TProgram_Menu_Item& item);
// Makes the item a sub-item of the parent, inserted in caption order among the parent's items
// from position `from` up to (not including) `to` (-1: the end), the range's separators skipped.
void Insert_Menu_Item_Sorted(TProgram_Menu_Item& parent, TProgram_Menu_Item* item, int32_t from = 0,
                             int32_t to = -1);
// Makes the item a sub-item of the parent at the position (past the end: appended).
void Insert_Menu_Item_At(TProgram_Menu_Item& parent, TProgram_Menu_Item* item, int32_t position);
// A separator at the position of the parent's menu.
void Insert_Menu_Separator(TProgram_Menu_Item& parent, int32_t position);

}  // namespace app_core
