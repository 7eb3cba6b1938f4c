#include "app_display/object_types.h"

namespace display {

bool Is_Visible_Type(int type) {
  switch (type) {
    case OT_False_Visible:
    case OT_Horizontal_Line:
    case OT_Bitmap:
    case OT_Block:
    case OT_Control:
    case OT_Text:
      return true;
    default:
      return false;
  }
}

uint32_t Pack_Indent(const TIndent& indent) {
  return (uint32_t(uint16_t(int16_t(indent.Value)))) | uint32_t(indent.Type) << 16 | (indent.Relative ? 0x80000000u : 0);
}

TIndent Unpack_Indent(uint32_t packed) {
  TIndent indent;
  indent.Value = int16_t(packed & 0xFFFF);
  indent.Type = TIndent_Type((packed >> 16) & 0xFF);
  indent.Relative = (packed & 0x80000000u) != 0;
  return indent;
}

bool Is_Left_Decoration(int decoration) {
  switch (decoration) {
    case Decoration_LL_Corner:
    case Decoration_UL_Corner:
    case Decoration_Left:
    case Decoration_LeftX:
    case Decoration_LL_Table:
    case Decoration_UL_Table:
    case Decoration_Left_Border:
      return true;
    default:
      return false;
  }
}

}  // namespace display
