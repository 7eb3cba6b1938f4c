#pragma once
// liblmeddis.so, the editor and display library: the text displays and editors of the program's
// display engine for other programs. Its 22 exports have C linkage and are bound by name
// (dlopen and dlsym; ELF has no export ordinals). The objects it returns are used through the
// abstract classes TAbstract_Display (app_display/display.h), TAbstract_Editor
// (app_display/editor_interface.h) and TAbstract_Virtual_Editor
// (app_display/virtual_editor_interface.h), whose operations are all virtual, so a caller needs no other
// symbol of the library; each is freed with Delete_Object, never with the caller's own delete.
//
// No C++ exception leaves an export: an export that fails keeps the error's text and writes it
// to the library's debug log, C:\DEBUG.DBG ($LARKMOOR_ROOT/c/DEBUG.DBG), as the export's name,
// ": " and the text, and answers null where it answers an object.
#include <cstdint>

#include "platform/ui/drawing.h"

namespace display {
class TAbstract_Display;
class TAbstract_Editor;
class TAbstract_Virtual_Editor;
}  // namespace display

namespace foundation {
class TXBrush;
}

#define LMEDDIS_API __attribute__((visibility("default")))

extern "C" {

// A new display over an object manager of its own, with the display defaults below.
LMEDDIS_API display::TAbstract_Display* Create_Display();
// A new editor behind its interface, with the editor defaults; null without a running
// application (an editor is a window).
LMEDDIS_API display::TAbstract_Editor* Create_Editor();
// A new virtual editor behind its interface; null without a running application.
LMEDDIS_API display::TAbstract_Virtual_Editor* Create_Virtual_Editor();
// Frees an object this library returned; null is ignored, anything else is refused.
LMEDDIS_API void Delete_Object(void* object);
// The file name of the exception reports of the display and editor units (a Windows path).
LMEDDIS_API void Set_Exception_File_Name(const char* name);
LMEDDIS_API void Set_Control_Keys(bool on);
LMEDDIS_API void Set_Auto_Scroll_LPS(int32_t lines);
LMEDDIS_API int32_t Get_Auto_Scroll_LPS();
LMEDDIS_API void Set_Default_Margin(int32_t margin);
LMEDDIS_API int32_t Get_Default_Margin();
LMEDDIS_API void Set_Default_Caret_Width(int32_t width);
LMEDDIS_API int32_t Get_Default_Caret_Width();
// 0 default, 1 left, 2 right, 3 center, 4 full.
LMEDDIS_API void Set_Default_Display_Alignment(int32_t alignment);
LMEDDIS_API int32_t Get_Default_Display_Alignment();
LMEDDIS_API void Set_Default_Deferred_Font_Update(bool on);
LMEDDIS_API bool Get_Default_Deferred_Font_Update();
LMEDDIS_API void Set_Default_Fill_EOL(bool on);
LMEDDIS_API bool Get_Default_Fill_EOL();
LMEDDIS_API void Set_Default_Force_Fill(bool on);
LMEDDIS_API bool Get_Default_Force_Fill();
// Makes a new default holder over a copy of the brush (the caller keeps its brush); displays
// made from then on attach to it, earlier ones keep theirs. A null brush is refused with
// "Setting background to nil".
LMEDDIS_API void Set_Default_Background_Brush(platform::ui::GdiHandle brush);
// The current default holder, not attached for the caller.
LMEDDIS_API foundation::TXBrush* Get_Default_Background_Brush();

}  // extern "C"
