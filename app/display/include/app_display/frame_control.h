#pragma once
// The system's frame controls as the program draws them itself: the faces of caption buttons
// (close, minimise, maximise, restore, help) and of scroll arrows, by the Windows category and
// type numbers, in the flat, inactive, pushed and transparent states.
#include <QPainter>
#include <QRect>
#include <cstdint>

namespace display {

enum TFrame_Control_Category : int32_t { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };

enum TFrame_Control_Type : int32_t {
  DFCS_CAPTIONCLOSE = 0,
  DFCS_CAPTIONMIN = 1,
  DFCS_CAPTIONMAX = 2,
  DFCS_CAPTIONRESTORE = 3,
  DFCS_CAPTIONHELP = 4,
  DFCS_SCROLLUP = 0,
  DFCS_SCROLLDOWN = 1,
  DFCS_SCROLLLEFT = 2,
  DFCS_SCROLLRIGHT = 3,
  DFCS_SCROLLCOMBOBOX = 5,
  // State bits, or-ed with the type.
  DFCS_INACTIVE = 0x100,
  DFCS_PUSHED = 0x200,
  DFCS_TRANSPARENT = 0x800,
  DFCS_FLAT = 0x4000,
};

// Draws the face into the rectangle: the background (unless transparent), the frame (one pixel
// when flat, else raised, or sunken when pushed) and the symbol, centred in a square, one pixel
// right and down when pushed, greyed with a light shadow when inactive. A category or type
// without a face draws only the background and frame.
void Draw_Frame_Control(QPainter& painter, const QRect& rect, int32_t category, int32_t type_and_state);

}  // namespace display
