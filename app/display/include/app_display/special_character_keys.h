#pragma once
// The default special-character keys: key combinations and two-key sequences that type characters
// the keyboard lacks (accented letters, typographic quotes, dashes, symbols). Each binding's
// commands are COMMAND_Insert_Character (40) and the character's Windows-1252 code, so the editor
// types that character. Editable panes and the search forms add them after their own bindings.
//
// Single keys (first key class Shift, but the first, class none): Ctrl+Shift+Space 160; Ctrl+Alt
// with C 169, R 174, T 153, "." 133, "!" 161, "?" 191. Two-key sequences start with Ctrl and an
// accent key ("/", "`", "@", "'" with or without Shift, "^" with or without Alt, "~", ":", "&");
// a letter after it is typed as a capital with Shift, as a small letter without, and as a small
// letter while Ctrl is still held (its control code): Ctrl+` then a types 224, Ctrl+` then
// Shift+A 192, Ctrl+' then Shift+Z 142. Ctrl with "-" types 172, with "_" 150, with the keypad's
// minus 151.
#include "app_display/key_translator.h"

namespace display {

// Defines the bindings in the translator. A translator that holds one of these sequences already
// makes it stop with "Multiple definitions for same key sequence".
void Install_Default_Key_Bindings(TKey_Translator& translator);

}  // namespace display
