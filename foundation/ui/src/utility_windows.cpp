/*
 * Translates key-down messages into editor character codes, selects fonts and objects in device
 * contexts, computes inverted colours and brings windows to the front. The routines are thin
 * layers over the platform calls. Only the colour inversion keeps state between calls, a single
 * pixel and its last answer, guarded by a lock.
 */
#include "foundation_ui/utility_windows.h"

#include <QImage>
#include <mutex>
#include <optional>

#include "foundation_ui/shared_handles.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/windows.h"

namespace foundation::utility {

namespace {

// The one-pixel bitmap of Inverse_Colour and its one-entry cache of the last colour asked.
struct Tinversion {
  std::mutex lock;
  QImage pixel{1, 1, QImage::Format_RGB32};
  // Empty until the first question, so that colour 0 is not mistaken for one already answered.
  std::optional<uint32_t> asked;
  uint32_t answer = 0;
};

Tinversion& inversion() {
  static Tinversion instance;
  return instance;
}

}  // namespace

// Only Virtual_Key is read. Keypad 5 (key 101) types '5' (53), whose own key is 53: with the key
// check it gives 53 when keypad digits are asked, else 53 + 512 = 565.
int32_t Key_Message_Char(const TKey_Message& message, bool check_key_scan, bool keypad_digits, int32_t ctrl_mode) {
  using namespace platform::ui;
  const uint32_t v = message.Virtual_Key;
  if (v == VK_RETURN) return 13;
  if (v == VK_BACK) return 264;
  if (v == VK_TAB) return 9;
  KeyboardState state = keyboard_state();
  const bool digit_key = v >= '0' && v <= '9';
  // The digit test comes first, so mode 1 never forces Ctrl down for '0' to '9'.
  if (ctrl_mode == 0 || digit_key) state[VK_CONTROL] = state[0xA2] = state[0xA3] = 0;
  else if (ctrl_mode == 1) state[VK_CONTROL] = 0x80;
  const int character = translate_key(v, state);
  if (character < 0) return static_cast<int32_t>(v + 256);
  if (!check_key_scan) return character;
  // Control characters pass even though another key may type them: Ctrl+[ gives 27.
  if (key_of_character(static_cast<uint8_t>(character)) == static_cast<int>(v) || character < 28) return character;
  if (keypad_digits && v >= VK_NUMPAD0 && v <= VK_NUMPAD9) return static_cast<int32_t>('0' + (v - VK_NUMPAD0));
  return character + 512;
}

platform::ui::GdiHandle Selected_Font(platform::ui::DeviceContext& dc) {
  // Selecting answers the previous object, which is the only way used here to learn it; the next
  // call must put it back.
  platform::ui::GdiHandle old = dc.select_object(platform::ui::stock_system_font());
  dc.select_object(old);
  return old;
}

platform::ui::GdiHandle Select_Object(platform::ui::DeviceContext& dc, platform::ui::GdiHandle object) {
  return dc.select_object(object);
}

platform::ui::GdiHandle Select_Font(platform::ui::DeviceContext& dc, TXFont& font) {
  return dc.select_object(font.Handle());
}

int32_t Printer_Pixel_Scale(const platform::ui::DeviceContext& dc) { return dc.pixels_per_inch_x() * 7 / 10; }

uint32_t Inverse_Colour(uint32_t colour) {
  Tinversion& state = inversion();
  std::lock_guard<std::mutex> hold(state.lock);
  // The full 32 bits are compared, so colours differing only in the top byte are drawn separately.
  if (state.asked == colour) return state.answer;
  state.pixel.setPixelColor(0, 0, platform::ui::to_qcolor(colour));
  state.pixel.invertPixels();
  state.asked = colour;
  state.answer = platform::ui::colour_value(state.pixel.pixelColor(0, 0));
  return state.answer;
}

void Force_Foreground(QWindow* window) { platform::ui::bring_to_front(window); }

void Switch_To_Window(QWindow* window) {
  platform::ui::restore_window(window);
  Force_Foreground(window);
}

}  // namespace foundation::utility
