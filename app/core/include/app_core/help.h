#pragma once
// The program's help: a help context shown in the help file, or with the pop-up flag as a
// pop-up. The window that shows it belongs to the dialogs above the core, which register it at
// the program's start; asking for help before that raises.
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace app_core {

class ENo_Help_Viewer : public std::logic_error {
 public:
  ENo_Help_Viewer() : std::logic_error("No help viewer has been registered") {}
};

using THelp_Viewer = std::function<void(int32_t context, bool popup)>;

// Registers the viewer (an empty function takes it back).
void Register_Help_Viewer(THelp_Viewer viewer);
// Shows the help context through the registered viewer; raises ENo_Help_Viewer without one.
void Show_Help_Context(int32_t context, bool popup);

}  // namespace app_core
