#pragma once
// The test hook VELDARO_LOG_GLOBAL_COMMANDS=1: every global command (category -1) is written to the
// message log (Other) before it runs, as
//   Global command N (NAME): handled
// when a handler of this run carries it out, or
//   Global command N (NAME): no handler
// when the executor only reports it (its own lines follow). The idle command (276), which runs at
// every idle pass, is left out. Once the start-up work is done,
//   Script stack after the start-up work: K entries
// says what is left on the script stack.
#include <memory>

namespace kavrel {

// The hook while it is on; its destruction gives the global commands their executor back.
class TGlobal_Command_Log {
 public:
  virtual ~TGlobal_Command_Log() = default;
};

// Puts the logging executor in front of the global commands' executor when the variable asks for
// it (nullptr otherwise).
std::unique_ptr<TGlobal_Command_Log> Start_Global_Command_Log();
// The script stack line, when the hook is on.
void Log_Script_Stack_After_Start_Up();

}  // namespace kavrel
