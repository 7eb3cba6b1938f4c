#pragma once
// The texts of keys as key bindings, menus and key-definition lists show them: "Shift+Ctrl+A",
// "Alt+F4", "LDblClk". Key codes are those of the editor's key table: a character code below
// 256, 256 plus the key's virtual-key code for a key without a character, and the pseudo keys of
// the mouse and the scroll bar from 65515 to 65535. Shift bits: 1 Shift, 2 Alt, 4 Ctrl.
//
// The key names come from the message table, so that a language file changes them; "Comma" and
// "Period" are texts of their own, which the main window sets from the message table at start.
#include <QKeySequence>
#include <cstdint>
#include <string>
#include <string_view>

namespace display {

// The names of keys 44 and 46; English until the main window sets them.
extern std::string Key_Text_Comma;
extern std::string Key_Text_Period;

// The prefix of the shift state (Shift, then Ctrl, then Alt, each followed by "+") and the key's
// name. A key without a name gives an empty text without a prefix, else the prefix and
// "unknown".
std::string Key_Text(int32_t key, int32_t shift);
// The same for the key's low 8 bits.
std::string Key_Byte_Text(int32_t key, int32_t shift);
// The toolkit's key sequence of a key with its shift state, as a menu item shows it beside its
// caption and as the window takes it as a shortcut: a character as the key that types it, a
// key without one by its virtual-key code, a keypad character with the keypad flag. Empty for
// the mouse and scroll-bar keys and for codes no key has.
QKeySequence Key_Sequence(int32_t key, int32_t shift);
// The text with every character other than a letter, a digit, "$" and "_" replaced by "_".
std::string Identifier_Text(std::string_view text);

}  // namespace display
