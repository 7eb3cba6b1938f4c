#pragma once
// The keyboard as key messages describe it: virtual-key codes (the Windows values: "A" to "Z"
// and "0" to "9" are their characters, the keypad digits 96 to 105), a state of 256 keys (bit
// 0x80: down, bit 0x01 of a lock key: on), and the character a key gives in a state. The
// layout is the United States one; the keypad gives digits (Num Lock on).
#include <array>
#include "platform/ui/export.h"
#include <cstdint>

namespace platform::ui {

enum : uint8_t {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
  VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_F1 = 112, VK_NUMPAD0 = 96, VK_NUMPAD9 = 105,
  VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111,
};

using KeyboardState = std::array<uint8_t, 256>;

// The state now: Shift, Ctrl and Alt from the application's keyboard (all up without a window
// system); the left and right forms follow the general ones.
PLATFORM_UI_API KeyboardState keyboard_state();
// The character of a key in a state; -1 when the key gives none.
PLATFORM_UI_API int translate_key(uint32_t virtual_key, const KeyboardState& state);
// The virtual key that types a character (Shift and Ctrl aside); -1 when no key does.
PLATFORM_UI_API int key_of_character(uint8_t character);

}  // namespace platform::ui
