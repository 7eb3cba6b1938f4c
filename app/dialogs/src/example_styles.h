#pragma once
// The styles the style dialogs' examples are drawn in: a work's resolved text and paragraph types
// with "Normal" merged in, turned into the display's character and paragraph styles.
#include <cstdint>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_shell/example_display.h"
#include "engine_api/style_api.h"

namespace app_dialogs {

// The text type of that name of the engine work, resolved; an unset font when there is none.
app_shell::TExample_Font Example_Text_Style(int32_t engine_work, const char* name);
// The paragraph type of that name, resolved: its alignment, indent, direction, margins, margin
// units and tab set over the default paragraph style (nullptr when the engine makes no style).
// The text type it names ("" when none) is handed back through text_type when given.
app_core::Tengine_owned<Tparagraph_style_api> Example_Paragraph_Style(int32_t engine_work, const char* name,
                                                                      std::string* text_type = nullptr);

}  // namespace app_dialogs
