#pragma once
// The factories of the program's menu items, the look-ups of main-menu items by caption and by
// command, and the copying of menu trees into the shared property popup menu.
#include <cstdint>
#include <string>

#include "app_core/program_controls.h"

namespace app_core {

// A program menu item owned by the main window.
TProgram_Menu_Item* New_Menu_Item();
// New_Menu_Item with caption, hint (status tip), command, group index, visibility and enabled
// state set. The caption "-" makes a separator: a line only, with no text of its own (a style
// draws a separator's text beside its line). A caption may end in a tab and a key in the
// toolkit's portable key text ("&Save\tCtrl+S", "Clear\tShift+Del", "Add\tNum++"): the key
// becomes the item's shortcut, which the menu shows beside the caption.
TProgram_Menu_Item* Create_Menu_Item(const std::string& caption, const std::string& hint, int32_t group_index,
                                     TCommand_Id command, bool visible, bool enabled);
// The item's check mark, shown only while it is checked: a checked item is checkable and an
// unchecked one is not, since the toolkit draws an empty box beside every checkable item.
void Set_Menu_Item_Checked(QAction& action, bool checked);
// A new item with every property of the item, not owning its parameters, with copies of all its
// sub-items in order.
TProgram_Menu_Item* Copy_Menu_Item(TProgram_Menu_Item& item);
// Appends copies of the item's sub-items to the property popup menu; nullptr is an application
// error ("Appending nil menu to property popup").
void Append_Popup_Items(TProgram_Menu_Item* item);
// Frees every item of the property popup menu; then copies of the context-menu template's items
// go in, those whose command number is 13 (help on the script) taking the class name.
void Rebuild_Context_Menu(const std::string& class_name);
// The main-menu item whose caption, cut at the first tab and without "&", equals the caption
// without "&" (letter case counts); with a sub-caption, its sub-item matched the same way;
// nullptr when none.
TProgram_Menu_Item* Find_Menu_Item(const std::string& caption, const std::string& sub_caption);
// The first main-menu item, or program menu item one level below, bound to the command.
TProgram_Menu_Item* Find_Menu_Item_By_Command(int32_t category, int32_t number);

}  // namespace app_core
