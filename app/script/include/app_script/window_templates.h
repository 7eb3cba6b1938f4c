#pragma once
// The window and pane templates of the program: their names, toolbar groups, base codes (each a
// block of 500 command codes, category -(base div 500) - 1), data kinds, default panes and the
// bookshelf categories their works belong to, registered once at start in a fixed order (the
// window templates first, the pane templates after them).
//
// A template's builder and executor come with its pane; until then its category's executor
// reports the numbers it receives as unhandled.
#include <cstdint>
#include <vector>

namespace app_script {

struct TWindow_Template {
  const char* Name;
  // "" when the template has no toolbar group of its own.
  const char* Toolbar_Group;
  int32_t Base_Code;
  uint8_t Data_Kind;
  const char* Default_Pane;
  // The message naming the template's bookshelf category; 0 when none.
  int32_t Category_Message;
};

// The 44 templates in registration order.
const std::vector<TWindow_Template>& Window_Templates();

// Registers every template in that order through Register_Class. A refused registration leaves
// that template out; the rest go on. The start-up status advances one step before the first
// template and after the 9th, 20th, 26th, 34th and last; after the 20th, before its step, the
// group "Embeddings" is declared on every toolbar and shown.
void Register_Window_Templates();

}  // namespace app_script
