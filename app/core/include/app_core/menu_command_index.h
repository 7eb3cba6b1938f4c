#pragma once
// The command index of menu items: every program menu item with a command or a toggle command is
// filed under that number (an item with both is filed twice), sorted by number, items of equal
// number in filing order, so that the items bound to a number are found without walking every
// item. The lookup scans while the index holds at most 601 entries and searches by halves
// beyond. An item leaves the index when it goes.
#include <cstdint>
#include <vector>

#include "app_core/program_controls.h"

namespace app_core {

// Sets the item's toggle command: unfiled first when it has no command; then filed under the
// toggle number. (Set_Menu_Item_Command does the same for the command.)
void Set_Menu_Item_Toggle_Command(TProgram_Menu_Item& item, TCommand_Id command);
// Files the item under the number (nothing for -1).
void File_Menu_Item(TProgram_Menu_Item& item, int32_t number);
// Removes every entry of the item; nothing when it has neither command nor toggle command.
void Unfile_Menu_Item(TProgram_Menu_Item& item);
// The items filed under the number, in index order; empty for -1 or without an index.
std::vector<TProgram_Menu_Item*> Menu_Items_Filed_Under(int32_t number);
// The number of entries (0 before the first filing).
size_t Menu_Index_Size();

}  // namespace app_core
