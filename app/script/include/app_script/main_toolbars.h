#pragma once
// The program's command buttons as tables: the pool of buttons the toolbar editor places, the
// buttons of main toolbar 0, of the local toolbars and the editing tools of study notes, each
// bound to its global command; and the making of them at start-up.
#include <cstdint>
#include <string>
#include <vector>

#include "app_core/program_controls.h"

namespace app_script {

enum TButton_Flags : uint32_t {
  // Enabled with a selection, with a clipboard to clear, with something to paste.
  BUTTON_SELECTION = 1,
  BUTTON_CLEAR = 2,
  BUTTON_PASTE = 4,
  // Stays down until it is clicked again.
  BUTTON_LATCHING = 8,
  BUTTON_DISABLED = 16,
  BUTTON_HIDDEN = 32,
  // Made only in the tabbed interface.
  BUTTON_TABBED = 64,
  // A spacer of the group-spacing preference's width, not a button.
  BUTTON_SPACER = 128,
};

// Where the buttons of a table go.
enum class TButton_Place {
  Pool,          // the tool panel, on no toolbar until the toolbar editor places them
  Main_Toolbar,  // main toolbar 0, through its groups
  Local_0,
  Local_1,
  Local_2,
  Local_3,
  Editing_Tools,  // local toolbar 0 and again local toolbar 3
};

struct TButton_Entry {
  const char* Glyph = "";
  int32_t Command = -1;
  int32_t Help_Context = 0;
  uint32_t Flags = 0;
  // The toolbar group's path ("" none); group names that are messages are given by number.
  const char* Group = "";
  int32_t Group_Message = 0;
  const char* Hint_Name = "";
  const char* Hint = "";
  const char* Disabled_Hint = "";
  const char* Class_Name = "";
};

struct TButton_Table {
  const char* Name = "";
  TButton_Place Place = TButton_Place::Pool;
  std::vector<TButton_Entry> Entries;
};

const std::vector<TButton_Table>& Button_Tables();

// The group path an entry goes into ("" for none).
std::string Button_Group_Path(const TButton_Entry& entry);

// Declares the editing-tool groups, makes every table's buttons (the tabbed-only ones only in the
// tabbed interface) and puts them on their toolbars; the "Global_Editing_Tools" and "Search"
// groups are shown only in the classic interface, local toolbar 3 only in the tabbed one. The
// answer is the number of buttons made.
int32_t Build_Command_Buttons();

}  // namespace app_script
