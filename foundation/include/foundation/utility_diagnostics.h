#pragma once
// Texts for diagnostics: addresses, points, rectangles and colour names.
#include <cstdint>
#include <string>
#include "foundation/export.h"
#include "foundation/text_filter.h"

namespace foundation::utility {

// The address in upper-case hexadecimal without leading zeros; "0" for none.
using foundation::Object_Address_Hex;
// "$", the hexadecimal address, " (", the address in decimal, ")"; "nil" for none.
FOUNDATION_API std::string Address_Text(const void* object);

struct TPoint {
  int32_t X;
  int32_t Y;
};
struct TRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};
// x, ",", y.
FOUNDATION_API std::string Point_Text(const TPoint& point);
// top, ",", left, ",", bottom, ",", right.
FOUNDATION_API std::string Rect_Text(const TRect& rect);

// The name of a colour value: the low three bytes are red, green and blue (red lowest); the high
// bit marks a system colour whose index is in the low byte. Sixteen plain colours and 23 system
// colours have names; any other value is written as a signed decimal number.
FOUNDATION_API std::string Colour_Name(uint32_t colour);

}  // namespace foundation::utility
