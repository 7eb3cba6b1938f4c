#pragma once
// The editors' indirect-command table: 32 command numbers, all 0 when the program starts. Entry
// i is the command that an editor's indirect command 20 + i runs; the scrolling options of the
// preferences and of the scrolling page of the options dialog write entries 0 to 17. The table
// keeps its 32 entries for the whole run.
#include <cstdint>

#include "foundation/lists.h"

namespace display {

inline constexpr int32_t INDIRECT_COMMAND_COUNT = 32;

// Made at the program's start (before any editor) with 32 zeros; freed at its end. Making it
// again starts from zeros.
void Create_Indirect_Command_Table();
void Free_Indirect_Command_Table();
// The table; raises std::logic_error while it is not made.
foundation::TInteger_List& Indirect_Command_Table();

}  // namespace display
