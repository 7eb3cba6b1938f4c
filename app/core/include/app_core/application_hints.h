#pragma once
// The application's hint timings and switch: how long the mouse rests on a control before its
// hint shows, how long a hint stays, and whether hints show at all. The program's hint window
// reads them; the preferences set them (in seconds, kept here in milliseconds).
#include <cstdint>

namespace app_core {

// Initially 700 ms, the toolkit's own pause before a tooltip.
int32_t Hint_Pause();
void Set_Hint_Pause(int32_t milliseconds);
// Initially 2500 ms.
int32_t Hint_Hide_Pause();
void Set_Hint_Hide_Pause(int32_t milliseconds);
// The pause before the hint of a neighbouring control shows once a hint is up; initially 50 ms.
int32_t Hint_Short_Pause();
void Set_Hint_Short_Pause(int32_t milliseconds);
// Initially on.
bool Show_Hints();
void Set_Show_Hints(bool on);

}  // namespace app_core
