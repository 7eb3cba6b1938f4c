#pragma once
// The program's small routines on keys, windows and drawing (beside the routines on texts,
// numbers and processes of foundation/utility_*.h, in the same namespace).
#include <cstdint>

#include "foundation/export.h"
#include "platform/ui/gdi.h"

class QWindow;

namespace foundation {
class TXFont;
}

namespace foundation::utility {

// A key-down message: its virtual key and its key data (the scan code in bits 16 to 23).
struct TKey_Message {
  uint32_t Virtual_Key;
  uint32_t Key_Data;
};

// The character code of the editor's key table for a key-down message. Enter gives 13,
// Backspace 264, Tab 9. Otherwise the key is translated in the keyboard's state (Ctrl forced up
// by Ctrl mode 0 and for the digit keys, forced down by mode 1, left by other modes); a key
// without a character gives the key + 256. Without the key-scan check the character is the
// answer; with it, a character below 28 or one typed by the same key is the answer, and any
// other gives the character + 512, except that with keypad digits asked the keypad's digit keys
// give their digits.
FOUNDATION_API int32_t Key_Message_Char(const TKey_Message& message, bool check_key_scan, bool keypad_digits,
                                        int32_t ctrl_mode);

// The font now selected in the device context (found by selecting the stock system font and
// putting the old one back).
FOUNDATION_API platform::ui::GdiHandle Selected_Font(platform::ui::DeviceContext& dc);
// Selects a drawing object and answers the one selected before (nullptr when the object cannot
// be selected).
FOUNDATION_API platform::ui::GdiHandle Select_Object(platform::ui::DeviceContext& dc,
                                                     platform::ui::GdiHandle object);
// Selects the shared font's handle.
FOUNDATION_API platform::ui::GdiHandle Select_Font(platform::ui::DeviceContext& dc, TXFont& font);
// Horizontal pixels per inch × 7 / 10 (integer division).
FOUNDATION_API int32_t Printer_Pixel_Scale(const platform::ui::DeviceContext& dc);
// The colour a pixel of the colour shows after inversion: one pixel is set, inverted and read
// back; the answer for the last colour asked is kept and given again without drawing.
FOUNDATION_API uint32_t Inverse_Colour(uint32_t colour);
// Brings the window to the foreground (nothing for nullptr).
FOUNDATION_API void Force_Foreground(QWindow* window);
// Shows the window again when it is minimized, then Force_Foreground.
FOUNDATION_API void Switch_To_Window(QWindow* window);

}  // namespace foundation::utility
