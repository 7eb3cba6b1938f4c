#pragma once
// deskflip: the start pages "vldr1.html" and "blank.html" in the main program's folder exchange
// their names, so that a second run restores the first state.

namespace deskflip {

// Reads the program folder from the registry, prints it and renames three times; 0 when the last
// rename succeeded, -1 when it failed or the folder could not be read (then nothing is renamed).
int run_deskflip();

}  // namespace deskflip
