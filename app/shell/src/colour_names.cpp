/*
 * Turns the colour table text built into the program into a list of named values, and supplies
 * what a colour picker needs from it: combo entries, readable names, square frames, grid cells and
 * the popup's place. Colour_Names parses the text on first use and keeps the list, which
 * Colour_Combo_Items then filters by style bits. The grid functions work from a separate fixed
 * palette of twenty entries, of which sixteen have a cell. The frame test reads red from the low
 * byte, so 0x0000FF is pure red.
 */
#include "app_shell/colour_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "colour_table.h"  // generated: COLOUR_TABLE_TEXT, the text of data/colours/colour_names.txt

namespace app_shell {

namespace {

// Matches the word exactly, case included, and leaves group untouched when it returns false.
bool group_of(const std::string& word, TColour_Group& group) {
  static const std::pair<const char*, TColour_Group> groups[] = {{"standard", TColour_Group::standard},
                                                                 {"extended", TColour_Group::extended},
                                                                 {"system", TColour_Group::system},
                                                                 {"none", TColour_Group::none},
                                                                 {"default", TColour_Group::default_colour}};
  for (const auto& [name, value] : groups)
    if (word == name) {
      group = value;
      return true;
    }
  return false;
}

}  // namespace

// Reads one colour per line as group, name and value. Blank lines and # lines are skipped but
// still counted, so the number in an error matches the text. One bad line throws and no partial
// list is returned.
std::vector<TColour_Name> Parse_Colour_Names(const std::string& text) {
  std::vector<TColour_Name> names;
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    std::string group_word, name, value, extra;
    TColour_Name entry;
    // A fourth word makes the line fail. The digits are checked here because std::stoul would
    // accept a sign or 0x and stop quietly at a stray letter; eight hex digits also fit 32 bits
    // exactly.
    if (!(fields >> group_word >> name >> value) || (fields >> extra) || !group_of(group_word, entry.Group) ||
        value.size() != 8 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw std::runtime_error("colour table line " + std::to_string(number) + " cannot be read: " + line);
    entry.Name = name;
    entry.Value = uint32_t(std::stoul(value, nullptr, 16));
    names.push_back(entry);
  }
  return names;
}

// If parsing throws, the static stays uninitialised and the next call parses again.
const std::vector<TColour_Name>& Colour_Names() {
  static const std::vector<TColour_Name> names = Parse_Colour_Names(COLOUR_TABLE_TEXT);
  return names;
}

// "clBtnFace" gives "Btn Face". Each later capital gets its own space, so "clRGB" gives "R G B".
std::string Pretty_Colour_Name(const std::string& name) {
  const std::string bare = name.rfind("cl", 0) == 0 ? name.substr(2) : name;
  std::string pretty;
  for (size_t i = 0; i < bare.size(); ++i) {
    if (i > 0 && std::isupper(uint8_t(bare[i]))) pretty += ' ';
    pretty += bare[i];
  }
  return pretty;
}

std::vector<TColour_Item> Colour_Combo_Items(uint32_t style, uint32_t custom_colour) {
  auto text = [style](const std::string& name) {
    return (style & CB_Pretty_Names) ? Pretty_Colour_Name(name) : name;
  };
  std::vector<TColour_Item> items;
  // These pointers double as "found" flags and point at the locals below, so the two entries can
  // wait until the table has been walked.
  const TColour_Item* none = nullptr;
  const TColour_Item* default_entry = nullptr;
  TColour_Item none_item, default_item;
  for (const TColour_Name& colour : Colour_Names()) {
    switch (colour.Group) {
      case TColour_Group::standard:
        if (style & CB_Standard_Colors) items.push_back({text(colour.Name), colour.Value});
        break;
      case TColour_Group::extended:
        if (style & CB_Extended_Colors) items.push_back({text(colour.Name), colour.Value});
        break;
      case TColour_Group::system:
        if (style & CB_System_Colors) items.push_back({text(colour.Name), colour.Value});
        break;
      case TColour_Group::none:
        if (style & CB_Include_None) none_item = {text(colour.Name), colour.Value}, none = &none_item;
        break;
      case TColour_Group::default_colour:
        if (style & CB_Include_Default) default_item = {text(colour.Name), colour.Value}, default_entry = &default_item;
        break;
    }
  }
  // Each insert goes to the front, so the last one ends up first: default, none, custom, then the
  // table's colours.
  if (style & CB_Custom_Color) items.insert(items.begin(), {CUSTOM_COLOUR_ENTRY, custom_colour});
  if (none) items.insert(items.begin(), *none);
  if (default_entry) items.insert(items.begin(), *default_entry);
  return items;
}

bool Colour_Combo_Enabled(uint32_t style) {
  return (style & (CB_Standard_Colors | CB_Extended_Colors | CB_System_Colors | CB_Custom_Color)) != 0;
}

// The limit is strict: 0xC0C0C0 has channels of exactly 192, so it gets a white frame when
// selected, not black.
uint32_t Colour_Square_Frame(uint32_t rgb, bool selected) {
  const uint32_t red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  if (red > 192 || green > 192 || blue > 192) return 0x000000;
  return selected ? 0xFFFFFF : (rgb & 0xFFFFFF);
}

std::string Custom_Color_Text(uint32_t colour) {
  char text[32];
  std::snprintf(text, sizeof text, "ColorA=%.8x", colour);
  return text;
}

const std::vector<uint32_t>& Default_Palette() {
  static const std::vector<uint32_t> palette = {
      0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,  // 0..7
      0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,                                          // 8..11
      0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,  // 12..19
  };
  return palette;
}

// Cells 0..7 show entries 0..7 and cells 8..15 skip the extended four, so cell 9 shows entry 13.
bool Grid_Cell_Colour(int32_t cell, uint32_t& colour) {
  if (cell < 0 || cell > 15) return false;
  colour = Default_Palette()[size_t(cell < 8 ? cell : cell + 4)];
  return true;
}

// 0x0000FF is entry 13 and gives cell 9. The search starts at entry 1, so black gives -1.
int32_t Grid_Cell_Of(uint32_t colour, int32_t columns) {
  const std::vector<uint32_t>& palette = Default_Palette();
  for (int32_t entry = 1; entry < int32_t(palette.size()); ++entry) {
    if (palette[size_t(entry)] != colour) continue;
    if (entry <= 7) return entry;
    // Cells 8..15 show entries 12..19; cell = column + row x columns, so the entry's cell is
    // entry - 4 whatever the column count.
    if (entry >= 12 && columns > 0) return entry - 4;
    return -1;  // the four extended colours have no cell
  }
  return -1;
}

QPoint Color_Popup_Position(const QRect& control, const QSize& popup, int32_t screen_height) {
  // QRect::right() and bottom() name the last pixel inside, hence the + 1. A control ending at x
  // 299 with a popup 150 wide puts the popup at 150, right edges level.
  QPoint at(control.right() + 1 - popup.width(), control.bottom() + 1);
  if (at.y() + popup.height() > screen_height) at.ry() -= popup.height();
  if (at.x() < 0) at.rx() = control.left();
  return at;
}

}  // namespace app_shell
