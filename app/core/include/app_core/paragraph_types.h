#pragma once
// Paragraph types of a work as the program's renderers use them: the text style a paragraph
// type names, looked up in the work being rendered or, when there is none, in the work of
// default styles.
#include <cstdint>
#include <string>

class Tparagraph_type_api;

namespace app_core {

// The engine's paragraph type of that name (resolved through its "based on" chain when resolve
// is set) in the work of a catalogue entry; the work of default styles (Global_Reference_Work_Id)
// when the index is negative, outside the catalogue or its work is not open. The caller releases
// it (Destroy_Engine_Object); nullptr when the engine has none.
Tparagraph_type_api* Work_Paragraph_Type(int32_t work, const std::string& name, bool resolve);
// The text-style name of that paragraph type; "" when it names none.
std::string Paragraph_Type_Text_Style(int32_t work, const std::string& name, bool resolve);

}  // namespace app_core
