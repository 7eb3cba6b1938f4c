#pragma once
// The colour names the colour controls offer and the rules they follow, without a window: the
// table of named colours (made at build time from data/colours/colour_names.txt), the entries of
// a colour combo box for a set of style flags, the frame of a colour square, the cells of the
// 16-colour grid and where the colour popup opens.
//
// Colours are stored values (platform/ui/windows.h): 00BBGGRR, or 80000000 + index for a system
// colour; clNone is 1FFFFFFF, clDefault 20000000, and FF000000 stands for no selection.
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

namespace app_shell {

inline constexpr uint32_t clNone = 0x1FFFFFFF;
inline constexpr uint32_t clDefault = 0x20000000;
inline constexpr uint32_t NO_COLOUR_SELECTED = 0xFF000000;
inline constexpr const char* CUSTOM_COLOUR_ENTRY = "Custom...";

enum class TColour_Group { standard, extended, system, none, default_colour };

struct TColour_Name {
  TColour_Group Group;
  std::string Name;  // the constant name, "clMoneyGreen"
  uint32_t Value;
};

// The table in its order; raises std::runtime_error naming the line when a line of the built-in
// table cannot be read.
const std::vector<TColour_Name>& Colour_Names();
// Parses a table in the form of data/colours/colour_names.txt (used for the built-in one).
std::vector<TColour_Name> Parse_Colour_Names(const std::string& text);
// Without a leading "cl" and with a blank before each capital after the first character:
// "clMoneyGreen" -> "Money Green".
std::string Pretty_Colour_Name(const std::string& name);

// The style flags of the colour combo box (a set; the default is the first three, 7).
enum TColor_ComboBox_Styles : uint32_t {
  CB_Standard_Colors = 1,
  CB_Extended_Colors = 2,
  CB_System_Colors = 4,
  CB_Include_None = 8,
  CB_Include_Default = 16,
  CB_Custom_Color = 32,
  CB_Pretty_Names = 64,
};
inline constexpr uint32_t DEFAULT_COMBO_STYLE = CB_Standard_Colors | CB_Extended_Colors | CB_System_Colors;

struct TColour_Item {
  std::string Text;
  uint32_t Colour;
  bool operator==(const TColour_Item&) const = default;
};

// The entries for a style: the named colours of the groups the style asks for, in table order;
// with CB_Custom_Color "Custom..." (with the custom colour) before them; then "none" and then
// "default" moved to the top when included.
std::vector<TColour_Item> Colour_Combo_Items(uint32_t style, uint32_t custom_colour);
// The box is enabled exactly when the style lists a standard, extended, system or custom entry.
bool Colour_Combo_Enabled(uint32_t style);

// The frame of an entry's colour square, given the square's colour as red, green and blue
// (00BBGGRR): black when any of the three is above 192, else white when the entry is selected,
// else the colour itself.
uint32_t Colour_Square_Frame(uint32_t rgb, bool selected);

// The custom colour given to the colour dialog: "ColorA=" and the value in eight hexadecimal
// digits.
std::string Custom_Color_Text(uint32_t colour);

// The 20 static colours of the system's default palette (00BBGGRR).
const std::vector<uint32_t>& Default_Palette();
// Cell i of the grid shows palette entry i for 0..7 and i + 4 for 8..15; other cells nothing
// (false).
bool Grid_Cell_Colour(int32_t cell, uint32_t& colour);
// The grid cell of a colour when the palette holds it at entries 1..7 or 12..19; -1 for any
// other colour (black, entry 0, leaves the grid's cell where it was).
int32_t Grid_Cell_Of(uint32_t colour, int32_t columns);

// The popup's top-left for a control whose bounds on the screen are given: under the control's
// bottom edge with its right edge on the control's right edge; moved up by its own height when
// it would pass the screen's bottom; moved right to the control's left edge when its left edge
// would be negative.
QPoint Color_Popup_Position(const QRect& control, const QSize& popup, int32_t screen_height);

}  // namespace app_shell
