#pragma once
// The reading-plan program with windows: the main sequence of the core (options, texts, the
// single-instance lock "Lectoplan") over the toolkit's application and the main form.
namespace lectoplan_window {

// Runs the program in a toolkit application made by the caller; the exit status. A second
// instance ends within a second without showing anything (status 1).
int Run_Lectoplan();

}  // namespace lectoplan_window
