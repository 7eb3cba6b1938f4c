/*
 * Turns virtual keys into characters and characters back into keys by fixed rules and tables.
 * keyboard_state() fills a table of key states from the toolkit's modifiers, and translate_key()
 * reads such a table to choose between plain, shifted and Ctrl characters. key_of_character()
 * searches the same tables the other way. Both translations return -1 where there is no answer.
 */
#include "platform/ui/keyboard.h"

#include <QGuiApplication>

namespace platform::ui {

namespace {

bool down(const KeyboardState& state, uint8_t key) { return (state[key] & 0x80) != 0; }

// The keys of the main block beside letters and digits: key, character, shifted character.
struct Tpunctuation {
  uint8_t key;
  char plain, shifted;
};
constexpr Tpunctuation kPunctuation[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
    {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
// Indexed by digit: Shift with 2 gives the entry at 2, '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
// The keypad's operator keys (106 to 111; 108 is the separator, which gives nothing).
constexpr char kKeypadOperators[] = {'*', '+', 0, '-', '.', '/'};

}  // namespace

KeyboardState keyboard_state() {
  KeyboardState state{};
  // Without a GUI application there are no modifiers to query, so all keys count as up.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return state;
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  const struct {
    Qt::KeyboardModifier modifier;
    uint8_t keys[3];
  } kModifiers[] = {{Qt::ShiftModifier, {VK_SHIFT, 0xA0, 0xA1}},
                    {Qt::ControlModifier, {VK_CONTROL, 0xA2, 0xA3}},
                    {Qt::AltModifier, {VK_MENU, 0xA4, 0xA5}}};
  // The modifiers do not tell the left key from the right, so a held one marks all three of its
  // codes as down.
  for (const auto& m : kModifiers)
    if (modifiers & m.modifier)
      for (uint8_t key : m.keys) state[key] = 0x80;
  return state;
}

int translate_key(uint32_t virtual_key, const KeyboardState& state) {
  if (virtual_key > 0xFF) return -1;
  // Ctrl held together with Alt does not count as Ctrl, so such a key gives its ordinary
  // character.
  const bool shift = down(state, VK_SHIFT), ctrl = down(state, VK_CONTROL) && !down(state, VK_MENU);
  const uint8_t key = static_cast<uint8_t>(virtual_key);
  if (key >= 'A' && key <= 'Z') {
    // Ctrl with C gives 67 - 65 + 1 = 3.
    if (ctrl) return key - 'A' + 1;
    // Caps Lock is read from the toggle bit and reverses Shift: with both on, the letter is small.
    const bool upper = shift != ((state[VK_CAPITAL] & 1) != 0);
    return upper ? key : key - 'A' + 'a';
  }
  if (key >= '0' && key <= '9') {
    if (ctrl) return -1;
    return shift ? kShiftedDigits[key - '0'] : key;
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + (key - VK_NUMPAD0);
  if (key >= VK_MULTIPLY && key <= VK_DIVIDE) {
    const char c = kKeypadOperators[key - VK_MULTIPLY];
    return c ? c : -1;
  }
  switch (key) {
    case VK_BACK: return ctrl ? 127 : 8;
    case VK_TAB: return ctrl ? -1 : 9;
    case VK_RETURN: return ctrl ? 10 : 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    default: break;
  }
  for (const Tpunctuation& p : kPunctuation) {
    if (p.key != key) continue;
    if (ctrl) {
      if (p.plain == '[') return 27;
      if (p.plain == '\\') return 28;
      if (p.plain == ']') return 29;
      return -1;
    }
    return shift ? p.shifted : p.plain;
  }
  return -1;
}

int key_of_character(uint8_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  // Codes 8, 9 and 13 are left out because they have keys of their own below; 10 gives 'A' + 9,
  // which is 'J'.
  if (c >= 1 && c <= 26 && c != 8 && c != 9 && c != 13) return 'A' + c - 1;  // with Ctrl
  switch (c) {
    case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 13: return VK_RETURN;
    case 27: return VK_ESCAPE;
    case ' ': return VK_SPACE;
    default: break;
  }
  for (int digit = 0; digit < 10; ++digit)
    if (kShiftedDigits[digit] == c) return '0' + digit;
  for (const Tpunctuation& p : kPunctuation)
    if (p.plain == c || p.shifted == c) return p.key;
  return -1;
}

}  // namespace platform::ui
