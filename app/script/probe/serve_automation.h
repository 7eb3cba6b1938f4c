#pragma once
// script_probe --serve: the automation object on the session bus over the installed works.
#include <functional>

namespace script_probe {

// Starts the engine over the installation of the programs' folder, registers the automation
// object, then runs the start-up work (the program's start-up macro) and answers calls until
// the standard input closes; the exit status.
int Serve_Automation(const std::function<void()>& start_up);

}  // namespace script_probe
