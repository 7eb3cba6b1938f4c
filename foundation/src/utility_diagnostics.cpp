/*
 * Turns addresses, points, rectangles and colours into short text for people to read. Colours are
 * looked up by exact value in a constant table and fall back to a number, while the other
 * functions format their argument directly. Nothing here keeps state between calls.
 */
#include "foundation/utility_diagnostics.h"

#include <iterator>

namespace foundation::utility {

namespace {

// The lowest byte of a plain colour is red and the third byte is blue, so 0x0000FF is "Red".
// System colours have the top bit set and their index in the low bits.
struct Tcolour_name {
  uint32_t colour;
  const char* name;
};

// The plain colours, and the system colours by their index.
constexpr Tcolour_name kColours[] = {
    {0x000000, "Black"},      {0x000080, "Maroon "},    {0x0000FF, "Red"},         {0x008000, "Green"},
    {0x008080, "Olive green"}, {0x00FF00, "Lime green"}, {0x800000, "Navy blue"},  {0x800080, "Purple"},
    {0x808000, "Teal"},       {0x808080, "Gray"},       {0xC0C0C0, "Silver"},      {0xFF0000, "Blue"},
    {0xFF00FF, "Fuchsia"},    {0xFFFF00, "Aqua"},       {0xFFFFFF, "White"},
    {0x80000001, "clBackground"},      {0x80000002, "clActiveCaption"},  {0x80000003, "clInactiveCaption"},
    {0x80000004, "clMenu"},            {0x80000005, "clWindow"},         {0x80000006, "clWindowFrame"},
    {0x80000007, "clMenuText"},        {0x80000008, "clWindowText"},     {0x80000009, "clCaptionText"},
    {0x8000000A, "clActiveBorder"},    {0x8000000B, "clInactiveBorder"}, {0x8000000C, "clAppWorkSpace"},
    {0x8000000D, "clHighlight"},       {0x8000000F, "clBtnFace"},        {0x80000010, "clBtnShadow"},
    {0x80000011, "clGrayText"},        {0x80000012, "clBtnText"},        {0x80000013, "clInactiveCaptionText"},
    {0x80000014, "clBtnHighlight"},    {0x80000015, "cl3DDkShadow"},     {0x80000016, "cl3DLight"},
    {0x80000017, "clInfoText"},        {0x80000018, "clInfoBk"},
};

}  // namespace

// Shows the address in hexadecimal and decimal: address 8000 gives "$1F40 (8000)".
std::string Address_Text(const void* object) {
  if (!object) return "nil";
  return "$" + Object_Address_Hex(object) + " (" + std::to_string(reinterpret_cast<uintptr_t>(object)) + ")";
}

std::string Point_Text(const TPoint& point) { return std::to_string(point.X) + "," + std::to_string(point.Y); }

// The order is top, left, bottom, right, not left first.
std::string Rect_Text(const TRect& rect) {
  return std::to_string(rect.Top) + "," + std::to_string(rect.Left) + "," + std::to_string(rect.Bottom) + "," +
         std::to_string(rect.Right);
}

std::string Colour_Name(uint32_t colour) {
  for (const Tcolour_name& entry : kColours)
    if (entry.colour == colour) return entry.name;
  // The signed form makes unnamed system colours negative: 0x80000000 gives "-2147483648", while
  // 0x123456 gives "1193046".
  return std::to_string(static_cast<int32_t>(colour));
}

}  // namespace foundation::utility
