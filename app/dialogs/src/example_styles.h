#pragma once
// The styles the style dialogs' examples are drawn in: a work's resolved text and paragraph types
// with "Normal" merged in, turned into the display's character and paragraph styles.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_shell/example_display.h"
#include "engine_api/style_api.h"

namespace app_core {
class TReference_Work_Info;
}

namespace app_dialogs {

// The catalogue entry of the work of default styles: the entry of the engine's global work, else
// the work "Settings" (nullptr when neither exists); and its engine id (-1 when none).
app_core::TReference_Work_Info* Default_Styles_Work();
int32_t Default_Styles_Engine_Work();

// Commits (true) or discards (false) every uncommitted change of the engine's text types,
// respectively paragraph types. A discard also empties the text-type cache, which otherwise keeps
// the discarded changes: the stored types are read again from their works.
void Update_Text_Types(bool commit);
void Update_Paragraph_Types(bool commit);

// Whether basing the type `self` on `chosen` makes a circle: `chosen` is `self`, or the chain of
// based-on names from `chosen` (based_on_of answers a type's based-on name, "" at the end) meets
// `self` or any name twice.
bool Based_On_Circle(const std::string& self, const std::string& chosen,
                     const std::function<std::string(const std::string&)>& based_on_of);

// The text type of that name of the engine work, resolved; an unset font when there is none.
app_shell::TExample_Font Example_Text_Style(int32_t engine_work, const char* name);
// The paragraph type of that name, resolved: its alignment, indent, direction, margins, margin
// units and tab set over the default paragraph style (nullptr when the engine makes no style).
// The text type it names ("" when none) is handed back through text_type when given.
app_core::Tengine_owned<Tparagraph_style_api> Example_Paragraph_Style(int32_t engine_work, const char* name,
                                                                      std::string* text_type = nullptr);

}  // namespace app_dialogs
