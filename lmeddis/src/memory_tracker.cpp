#include "memory_tracker.h"

#include <new>
#include <string>

#include "app_display/debug_aids.h"
#include "debug_errors.h"

namespace lmeddis {

namespace {
bool g_tracking = false;
int64_t g_open_blocks = 0;
}  // namespace

void Start_Memory_Tracking() {
  if (g_tracking) throw EDebug("Attempt to start memory test/track twice");
  g_open_blocks = 0;
  g_tracking = true;
}

void End_Memory_Tracking() {
  if (!g_tracking) throw EDebug("Attempt to end memory testing before starting");
  g_tracking = false;
}

bool Memory_Tracking() { return g_tracking; }
int64_t Open_Blocks() { return g_open_blocks; }

void* Track_Allocate(std::size_t size) {
  if (g_tracking) {
    if (size < 1 || size > LARGEST_TRACKED_BLOCK)
      throw EDebug("Memory allocation amount out of range: " + std::to_string(size));
    void* block = ::operator new(size);
    ++g_open_blocks;
    return block;
  }
  return ::operator new(size);
}

void Track_Release(void* block) {
  if (!block) return;
  if (g_tracking) {
    if (g_open_blocks < 0) throw EDebug("Freed more memory than was allocated");
    --g_open_blocks;
  }
  ::operator delete(block);
}

}  // namespace lmeddis

namespace display::debug_aids {

void* Tracked_Allocate(std::size_t size) { return lmeddis::Track_Allocate(size); }

void Tracked_Release(void* block) noexcept {
  try {
    lmeddis::Track_Release(block);
  } catch (const std::exception& error) {
    // A class's deallocation cannot raise, and its object is gone already: the error is kept and
    // logged, and the block is freed all the same rather than lost.
    lmeddis::Keep_Error("Memory tracker", error.what());
    ::operator delete(block);
  }
}

}  // namespace display::debug_aids
