#pragma once
// Script ids: every command of the program is a pair (category, number).
//
// Category -1 (and -58) holds the global commands; -2 to -57 the window and pane templates, each
// owning a block of 500 combined codes; -2147483647 runs editor macros; 0 and above is no
// category. A combined code names a template command without a category:
// code = number + 500 * (-category - 1), so (-1, 507) is command 7 of category -2.
//
// A command carries one argument cell, pointer-sized, by reference: the sender fills it (with a
// control, an integer, a flag, a pointer to a record or to a text) and the handler may write its
// answer back. Commands without an argument pass No_Argument, one shared dummy cell.
#include <cstdint>

namespace app_script {

using TScript_Cell = intptr_t;
extern TScript_Cell No_Argument;

inline constexpr int32_t GLOBAL_CATEGORY = -1;
inline constexpr int32_t SECOND_GLOBAL_CATEGORY = -58;
inline constexpr int32_t MACRO_CATEGORY = -2147483647;
inline constexpr int32_t CODES_PER_CATEGORY = 500;

struct TScript_Id {
  int32_t Category = 0;
  int32_t Number = 0;
};

TScript_Id Make_Script_Id(int32_t category, int32_t number);
bool Same_Script_Id(const TScript_Id& a, const TScript_Id& b);
// -(code div 500) - 1 and code mod 500 (division truncating toward zero).
int32_t Script_Category_Of(int32_t code);
int32_t Script_Number_Of(int32_t code);
// The code Execute_Script receives for an id: combined for a negative category other than the
// macro category, the number as it is otherwise.
int32_t Script_Code_Of(const TScript_Id& id);

}  // namespace app_script
