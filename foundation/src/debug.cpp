// Debug interfaces and the plain text node.
#include "foundation/debug.h"

namespace foundation {

// Defined here, outside the header, although it does nothing beyond the default.
TDebug_Interface::~TDebug_Interface() = default;

int32_t TText_Debugger::Child_Count() { return 0; }
// The pointer stays valid until the next Set_Text or Release.
const char* TText_Debugger::Get_Text() { return text_.c_str(); }
void TText_Debugger::Set_Text(const char* text) { text_ = text ? text : ""; }
void TText_Debugger::Refresh() {}
TDebug_Interface* TText_Debugger::Child(int32_t) { return nullptr; }
// Deletes itself, so a node must come from new, as in New_Text_Debugger.
void TText_Debugger::Release() { delete this; }
intptr_t TText_Debugger::Get_Data() { return 0; }
void TText_Debugger::Set_Data(intptr_t) {}

TText_Debugger* New_Text_Debugger(const std::string& text) { return new TText_Debugger(text); }

}  // namespace foundation
