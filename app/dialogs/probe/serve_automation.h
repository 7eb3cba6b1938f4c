#pragma once
// script_probe --serve: the automation object on the session bus over the installed works.
#include <sys/types.h>

#include <functional>

namespace script_probe {

// How the DDE topics served beside the automation object see the program.
struct TServe_Options {
  // The main form has not finished being made: the Macro topic refuses.
  bool Starting_Up = false;
  // The user whose programs may poke macros; -1: the probe's own user.
  uid_t Owner_Uid = uid_t(-1);
};

// Starts the engine over the installation of the programs' folder, registers the automation
// object and the DDE topics, then runs the start-up work (the program's start-up macro) and
// answers calls until the standard input closes; the exit status.
int Serve_Automation(const std::function<void()>& start_up, const TServe_Options& options = {});

}  // namespace script_probe
