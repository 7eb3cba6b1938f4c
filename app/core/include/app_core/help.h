#pragma once
// The program's help: a help context shown in the help file, or with the pop-up flag as a
// pop-up. The window that shows it belongs to the dialogs above the core, which register it at
// the program's start; asking for help before that raises.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace app_core {

class ENo_Help_Viewer : public std::logic_error {
 public:
  ENo_Help_Viewer() : std::logic_error("No help viewer has been registered") {}
};

using THelp_Viewer = std::function<void(int32_t context, bool popup)>;

// The widget property that holds a control's help context (0 or absent: none).
inline constexpr const char* HELP_CONTEXT_PROPERTY = "HelpContext";

// Registers the viewer (an empty function takes it back).
void Register_Help_Viewer(THelp_Viewer viewer);
// Shows the help context through the registered viewer; raises ENo_Help_Viewer without one.
void Show_Help_Context(int32_t context, bool popup);

// The folder that holds the help file, with "\" at its end: the first folder of the configured
// Help Path (folders separated by ";", empty ones skipped) in which the file exists, else the
// first such folder of the Reference Work Path, else the installation folder followed by
// "\Help\".
std::string Find_Help_Folder(const std::string& file_name);

// The catalogue index of the help reference work, which the start-up looks up by name and sets;
// -1 until then or when the catalogue has no such work.
int32_t Help_Work_Index();
void Set_Help_Work_Index(int32_t work);

}  // namespace app_core
