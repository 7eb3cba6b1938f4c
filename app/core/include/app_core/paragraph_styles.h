#pragma once
// Paragraph styles made from a work's paragraph types, as the program's renderers begin their
// paragraphs with them.
#include <cstdint>
#include <string>

#include "app_core/render_styles.h"

class Tparagraph_style_api;

namespace app_core {

// A new engine paragraph style filled from the work's paragraph type of that name (Work_Paragraph_Type,
// resolved, its unset attributes taken from "Normal"): alignment, indent, the four margins, margin
// units, the type's name, tab set and text direction. When the engine has no such type the style
// keeps its defaults and carries the name. The caller releases it (Destroy_Engine_Object);
// nullptr when the engine makes no style.
Tparagraph_style_api* Resolve_Paragraph_Style(int32_t work, const std::string& name);

// Begins a paragraph of that style in the render interface. The style is resolved in the work
// (the work of default styles for -1 or a work that is not open) and kept by work and name, so
// one work's style never serves another. An empty name raises
// std::invalid_argument with message 423.
void Apply_Paragraph_Style(int32_t work, TEngine_Render_Interface& ri, const std::string& name);

// Releases the kept style through the engine.
void Release_Paragraph_Style_Cache();

}  // namespace app_core
