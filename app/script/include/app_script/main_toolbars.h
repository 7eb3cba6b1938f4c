#pragma once
// The program's command buttons as tables: the pool of buttons the toolbar editor places, the
// buttons of main toolbar 0, the large captioned buttons of main toolbar 1 (the tabbed
// interface's main toolbar), the buttons of the local toolbars and the editing tools of study
// notes, each bound to its global command; and the making of them at start-up.
#include <cstdint>
#include <functional>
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
  // A large button with its caption under the glyph (main toolbar 1).
  BUTTON_LARGE = 256,
  // The down arrow beside a large button that opens its list: a caption button one fifth of the
  // width of the button before it, as high as that one.
  BUTTON_LIST_ARROW = 512,
};

// Where the buttons of a table go.
enum class TButton_Place {
  Pool,          // the tool panel, on no toolbar until the toolbar editor places them
  Main_Toolbar,  // main toolbar 0, through its groups
  Main_1,        // main toolbar 1, group "Main"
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
  // A large button's caption, and its help context while disabled (0: the same as enabled).
  const char* Caption = "";
  int32_t Disabled_Help_Context = 0;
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

// Main toolbar 1's group, and the glyphs of its explore/focus button in the two modes.
inline constexpr const char* MAIN_GROUP = "Main";
inline constexpr const char* EXPLORE_GLYPH = "Explore";
inline constexpr const char* FOCUS_GLYPH = "Focus";
// The font of the large buttons' captions.
inline constexpr const char* LARGE_CAPTION_FONT = "Arial";
inline constexpr int32_t LARGE_CAPTION_POINTS = 7;

// The explore/focus button's caption: "Explore", blanks, "Focus", with as many blanks (at least
// one) as bring the two words, the whole caption centred under a glyph of that width, nearest
// to standing centred on the glyph's columns 15 and 68. text_width measures a text in the
// caption's font.
std::string Explore_Focus_Caption(int32_t glyph_width, const std::function<int32_t(const std::string&)>& text_width);

// Brings every explore/focus button in line with the preference "Rabbit Trail": set (explore
// mode) shows the "Explore" glyph with the hint "Switch to focus mode (right-click for
// explanation)" (hint name "Main_Toggle_Explore_Button"), clear (focus mode) the "Focus" glyph
// with "Switch to explore mode (right-click for explanation)" ("Main_Toggle_Focus_Button"); the
// button takes the colour of its glyph's bottom-left pixel. Nothing without a command shell.
void Update_Explore_Focus_Button();

}  // namespace app_script
