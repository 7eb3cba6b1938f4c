#pragma once
// What the macro statement EXECUTE reports for the cell a command left behind.
#include <cstdint>
#include <string>

#include "app_script/script_ids.h"

namespace app_script {

// Script_Contents: the text the cell points to. Script_Translate_Key (a TTranslate_Key_Record):
// the work's catalogue name ("" for work -1), ", ", the kind's name, ", " and the key, as its
// reference text between double quotes, or in decimal when the work is -1 or the kind 0.
// Script_Query_Pathmark_Reference_Info (a TPathmark_Reference_Info): the same for the work, kind
// and key, then "; ", the target kind's name, ", " and the target key written the same way.
// Any other command, or a nil cell: "".
std::string Command_Result_Text(int32_t number, TScript_Cell cell);

}  // namespace app_script
