#pragma once
// The main program's own units, which the program starts first thing in main (after the
// foundation's units, which start when the library loads):
//   1. the configuration store (opened);
//   2. the start-up globals (argument text, silent switch, user name or the hand-over to the
//      log-in program, path option, version texts, start time, alias files, describers);
//   3. the message table (reads the language option and the language file);
//   4. the error file (chosen and emptied);
//   5. the data-kind nouns.
// Program_Units_Stop ends them in the reverse order.
#include "foundation/export.h"

namespace foundation {

// False when the start was handed over to the log-in program: the program must end at once.
FOUNDATION_API bool Program_Units_Start();
FOUNDATION_API void Program_Units_Stop();

}  // namespace foundation
