#pragma once
// The small face through which the program and the editor library make editors and displays,
// free them, and read and change the program-wide defaults that new editors and displays copy.
// The margin and the display defaults are copied when an editor or display is made; control
// keys, auto-scroll speed, caret width and the selection switch are read each time they are used,
// so a change reaches every editor at once. The values themselves are kept with the program's
// settings (app_core/editor_settings.h), which the preferences write.
#include <cstdint>
#include <string>

#include "app_display/object_types.h"

namespace foundation {
class TXBrush;
}

namespace display {

class TAbstract_Display;
class TAbstract_Editor;
class TAbstract_Virtual_Editor;

// A new editor behind its interface, without owner; freed with Delete_Object.
TAbstract_Editor* Create_Editor();
// A new display over an object manager of its own; freed with Delete_Object.
TAbstract_Display* Create_Display();
// A new virtual editor behind its interface, without owner; freed with Delete_Object.
TAbstract_Virtual_Editor* Create_Virtual_Editor();
void Delete_Object(TAbstract_Editor* editor);
void Delete_Object(TAbstract_Display* display);
void Delete_Object(TAbstract_Virtual_Editor* editor);

// The exception-report file name of the display and editor family (exception_report.h).
void Set_Exception_File_Name(const char* name);

void Set_Control_Keys(bool on);
void Set_Auto_Scroll_LPS(int32_t lines);
int32_t Get_Auto_Scroll_LPS();
int32_t Get_Default_Margin();
// The four margins of editors made from now on (the library face sets it).
void Set_Default_Margin(int32_t margin);
void Set_Default_Caret_Width(int32_t width);
int32_t Get_Default_Caret_Width();
void Set_Default_Deferred_Font_Update(bool on);
bool Get_Default_Deferred_Font_Update();
void Set_Default_Fill_EOL(bool on);
bool Get_Default_Fill_EOL();
void Set_Default_Force_Fill(bool on);
bool Get_Default_Force_Fill();
void Set_Default_No_Wrap(bool on);
bool Get_Default_No_Wrap();
void Set_Default_Display_Alignment(TAlignment alignment);
TAlignment Get_Default_Display_Alignment();
void Set_Default_Background_Brush(foundation::TXBrush* brush);
foundation::TXBrush* Get_Default_Background_Brush();
void Set_New_Selection_Clears(bool on);
bool Get_New_Selection_Clears();

}  // namespace display
