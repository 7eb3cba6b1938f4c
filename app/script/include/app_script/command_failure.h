#pragma once
// Whether a command failed: an exception left the outermost command run through Execute_Script.

namespace app_script {

// Whether an exception left the outermost command run last; the answer clears it. The event loop
// asks, to tell a failed command (reported, the program goes on) from a failure of the program.
bool Take_Command_Failure();

}  // namespace app_script
