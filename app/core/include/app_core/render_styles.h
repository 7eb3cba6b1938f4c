#pragma once
// Named styles applied to render interfaces, and usable font names.
//
// The engine's render interface (its thirty operations, in the engine's slot order) is the
// engine's own declaration, shared with the engine. The program's render interfaces live in the
// display library, above this one; the style operations below call the three program operations
// that TStyle_Render_Interface declares, which the display library's render interface base
// implements.
#include <cstdint>
#include <string>

#include "engine_render/render_interface.h"

namespace foundation {
class TXBrush;
class TXFont;
}  // namespace foundation

namespace app_core {

// The engine's thirty operations.
using TEngine_Render_Interface = ::Trender_interface_api;

// A render interface with the program operations that the named styles use. Each operation
// takes over the holder it receives (it keeps it with Attach, or frees one that nobody holds by
// Attach and Detach).
class TStyle_Render_Interface : public TEngine_Render_Interface {
 public:
  virtual void Set_Background(foundation::TXBrush* brush) = 0;
  virtual void Set_Font(foundation::TXFont* font) = 0;
  // 0 normal, 1 subscript, 2 superscript.
  virtual void Set_Script(int32_t script) = 0;

 protected:
  ~TStyle_Render_Interface() = default;
};

// Sets up the font, colours, script and decorations of a render interface from the text type of
// that name in the work of default styles (Global_Reference_Work_Id), with the type's "Normal"
// merged in when merge is set. The text type is cached by name and flag: a new name or flag
// fetches it again.
void Apply_Text_Style(TStyle_Render_Interface& ri, const std::string& name, bool merge);

// A font name that the font object keeps: the first of the name given, the replacement font
// of the preferences, "Courier New" and "Arial Narrow" that reads back unchanged once assigned
// to a font (font names keep at most 31 characters); else "Arial".
std::string Available_Font_Name(const std::string& name);

// Forgets the cached text type and the kept paragraph style (releasing them through the
// engine), as the program's end does while the engine is still there.
void Release_Style_Caches();

}  // namespace app_core
