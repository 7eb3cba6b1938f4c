#pragma once
// The program-wide settings of the editors and their displays, and the editors' memory
// thresholds: plain values, each with a read and a write operation and no other effect. New
// displays copy the display settings when they are made; the editors read the others each time
// they use them. The preferences set them when they are loaded, applied or reset, so they are kept
// here, below the display and editor libraries that read them.
#include <cstdint>

namespace app_core {

// Keys typed without Ctrl act as if Ctrl were held (initially off).
void Set_Control_Keys(bool on);
bool Get_Control_Keys();
// Auto-scroll speed in lines per second: 0 off, negative when the speed grows with the distance
// (initially -10).
void Set_Auto_Scroll_LPS(int32_t lines);
int32_t Get_Auto_Scroll_LPS();
// The width of every caret in pixels; 0 is the system's width (initially 0).
void Set_Default_Caret_Width(int32_t width);
int32_t Get_Default_Caret_Width();
// The alignment new displays take: 0 default, 1 left, 2 right, 3 centre, 4 fully justified
// (initially 0).
void Set_Default_Display_Alignment(int32_t alignment);
int32_t Get_Default_Display_Alignment();
// Display settings of new displays (initially off, on, off).
void Set_Default_Deferred_Font_Update(bool on);
bool Get_Default_Deferred_Font_Update();
void Set_Default_Fill_EOL(bool on);
bool Get_Default_Fill_EOL();
void Set_Default_Force_Fill(bool on);
bool Get_Default_Force_Fill();
// A new mouse selection clears the other selections (initially on).
void Set_New_Selection_Clears(bool on);
bool Get_New_Selection_Clears();
// The keep count every new editor control gives its virtual editor (initially 3), and the
// minimum the options show beside it (initially 2; nothing reads it).
void Set_Maximum_Threshold(int32_t count);
int32_t Get_Maximum_Threshold();
void Set_Minimum_Threshold(int32_t count);
int32_t Get_Minimum_Threshold();

}  // namespace app_core
