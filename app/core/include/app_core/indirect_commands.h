#pragma once
// The editors' indirect-command table: 32 program-wide entries, each 0 when the program starts.
// Entry i names the editor command that the indirect command 20 + i runs. Nothing adds or
// removes entries; the scrolling options write entries 0 to 17.
#include <cstdint>

namespace app_core {

inline constexpr int32_t INDIRECT_COMMAND_COUNT = 32;
inline constexpr int32_t FIRST_INDIRECT_COMMAND = 20;

// The command of an entry; an entry outside 0 .. 31 raises std::out_of_range.
int32_t Indirect_Command(int32_t entry);
void Set_Indirect_Command(int32_t entry, int32_t command);

}  // namespace app_core
