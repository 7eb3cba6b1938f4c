#include "debug_helpers.h"

namespace lmeddis {

std::string Alignment_Name(int32_t alignment) {
  static const char* const NAMES[] = {"ALIGN_Default", "ALIGN_Left", "ALIGN_Right", "ALIGN_Center", "ALIGN_Full"};
  return alignment >= 0 && alignment < 5 ? NAMES[alignment] : "";
}

bool Is_Content_Object(int32_t kind) {
  switch (kind) {
    case display::OT_False_Visible:
    case display::OT_Bitmap:
    case display::OT_Block:
    case display::OT_Control:
    case display::OT_Text:
      return true;
    default:
      return false;
  }
}

std::string Position_Text(const Titerator_position& position) {
  return "(" + std::to_string(int32_t(position.key)) + "," + std::to_string(position.index) + ")";
}

}  // namespace lmeddis
