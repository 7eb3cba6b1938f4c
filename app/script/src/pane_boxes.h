#pragma once
// The boxes the pane's own commands show: the program's message box when one is registered,
// else the platform's box (headless in tests and tools, answered as configured there).
#include <cstdint>
#include <string>

namespace app_script::pane_boxes {

// An OK box with the text and its help context.
void Show(const std::string& text, int32_t help_context);
// Yes and No under the caption; true for Yes.
bool Ask_Yes_No(const std::string& caption, const std::string& text, int32_t help_context);
// Yes, No and Cancel: 6, 7 or 2.
int32_t Ask_Yes_No_Cancel(const std::string& text, int32_t help_context);

}  // namespace app_script::pane_boxes
