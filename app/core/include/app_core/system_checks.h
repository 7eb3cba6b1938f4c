#pragma once
// Checks the main window makes before it opens a window or closes: whether the system has
// resources left for another window, and whether the reading-plan program runs.
#include <cstdint>
#include <functional>
#include <optional>

namespace app_core {

// The free system resources in percent, or none when the system gives no such figure. Linux gives
// none; tests put in their own figures.
using TFree_Resources_Source = std::function<std::optional<int32_t>()>;
// Replaces the source (an empty function restores the system's).
void Set_Free_Resources_Source(TFree_Resources_Source source);

// True when a new window may be opened. With no figure: true. 25 percent and more: true. 18 to 24:
// a message box (message 486, help context 5800) warns, true. 17 and less: a message box
// (message 1263, help context 5801) refuses, false.
bool Check_System_Resources();

// The name of the reading-plan program's single-instance lock.
inline constexpr const char* READING_PLAN_LOCK_NAME = "Lectoplan";
// True while the reading-plan program holds its lock: when the lock is held, the pending window
// messages are processed and the lock is waited for at most 500 ms; true when it could not be
// taken in that time. A lock taken here is given up again at once.
bool Is_Reading_Plan_Running();

}  // namespace app_core
