#pragma once
// The executor of the global commands (categories -1 and -58, class name "Specials"): one table
// over every number below 277 says what each command does, and a handler registered for a
// number carries it out. The libraries that own what a command needs (the shell's windows and
// menus, the dialogs, the bookshelf) register their numbers; the executor itself carries out
// only the rows that need nothing (44, 51, 154, 246, 269: nothing; 3: message 386).
//
// Execute_Global_Script(number, control, data):
//   1. a registered handler runs (any number, the bookshelf numbers 277 to 497 among them);
//   2. 500 to 32767: Report_Invalid_Script ("Specials", number);
//   3. a table row the executor carries out itself runs;
//   4. any other number is reported as unimplemented (message 520 in the message log); a row
//      that has an action but no handler registered in this run adds one log line saying what
//      the row would do.
#include <cstdint>
#include <functional>
#include <string>

#include "app_script/script_ids.h"

namespace app_script {

class TScript_Control;

// The handler of one global command, run with the command's control and data.
using TGlobal_Command_Handler = std::function<void(TScript_Control*, TScript_Cell&)>;
// Registers the handler of the number (an empty one takes it back).
void Set_Global_Command_Handler(int32_t number, TGlobal_Command_Handler handler);
bool Has_Global_Command_Handler(int32_t number);

// What the table says about a number below 277: the action text ("" for a number with no global
// action).
std::string Global_Command_Action(int32_t number);

void Execute_Global_Script(int32_t number, TScript_Control* control, TScript_Cell& data);

// Registers Execute_Global_Script as the executor of categories -1 and -58; Remove takes it back
// (only where it is still the registered one). Both may be called again.
void Install_Global_Commands();
void Remove_Global_Commands();

}  // namespace app_script
