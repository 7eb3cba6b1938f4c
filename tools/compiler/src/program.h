#pragma once
// The compiler program's start and run: with no parameter a window program; with one parameter
// "-<command>:<file>" it shows the same window, runs that command on that file when it is first
// idle, and ends.
//
// Exit status: 1 after a command-line error or a file of the wrong kind named on the command
// line; for a command-line run, 3 when the command was stopped or raised an exception, 2 when
// the engine reported errors, 0 when it succeeded; for a window run, 3 when the window was closed
// during a command (which stops it), else 0.
#include <functional>
#include <string>
#include <vector>

#include "host.h"

namespace compiler {

class TMainForm;
struct TRun_Outcome;

// The units' start, before the application object: the argument text, the language option and
// the message table, and the file kinds.
void Initialize_Units();

// Runs the program with its parameters (without the program's own path) inside the application
// object; the exit status. on_form, when given, sees the main form before the message loop
// starts (the tests drive it).
int Run_Compiler(const std::vector<std::string>& parameters, TCompiler_Host& host,
                 const std::function<void(TMainForm&)>& on_form = {});

int Exit_Status(const TRun_Outcome& outcome, bool command_line);

}  // namespace compiler
