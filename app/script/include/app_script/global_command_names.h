#pragma once
// The names of the global commands 156 to 499, by which the macro language's EXECUTE finds them.
#include <cstdint>
#include <string>

namespace app_script {

inline constexpr int32_t FIRST_GLOBAL_COMMAND = 156;
inline constexpr int32_t LAST_GLOBAL_COMMAND = 499;

// The global command's name ("Script_Close_All" for 172); numbers without a command of their own
// (221 to 228, 245, 277 and above) are "unknown main form script Script_User + " and the number
// less 156. Numbers 0 to 155 are the built-in commands' names.
std::string Global_Script_Name(int32_t number);
// The global command 156 .. 499 whose upper-cased name equals the word (already upper case); -1.
int32_t Find_Global_Command(const std::string& word);

}  // namespace app_script
