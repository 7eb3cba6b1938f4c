#pragma once
// The memory tracker. It never replaces the process's allocator (a library that swapped it would
// break its host and every other thread); it counts and range-checks the blocks of the display
// engine's own classes, which allocate through their class allocation functions
// (DISPLAY_TRACKED_ALLOCATION in app_display/debug_aids.h).
//
// While tracking is on: an allocation of a size outside 1 to 65535 bytes raises "Memory
// allocation amount out of range: " and the size; every release lowers the count of open blocks
// (also for blocks allocated before tracking began), and a release that finds the count already
// below 0 raises "Freed more memory than was allocated" before freeing anything, so the first
// release beyond the allocations passes and the next one raises.
#include <cstddef>
#include <cstdint>

namespace lmeddis {

inline constexpr std::size_t LARGEST_TRACKED_BLOCK = 65535;

// Raises "Attempt to start memory test/track twice" when tracking is on; otherwise sets the
// count of open blocks to 0 and turns tracking on.
void Start_Memory_Tracking();
// Raises "Attempt to end memory testing before starting" when tracking is off.
void End_Memory_Tracking();
bool Memory_Tracking();
// Blocks allocated and not freed since tracking started (negative after more releases).
int64_t Open_Blocks();

// The tracking manager's two operations, which raise as above.
void* Track_Allocate(std::size_t size);
void Track_Release(void* block);

}  // namespace lmeddis
