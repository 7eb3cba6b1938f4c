#pragma once
// The virtual-key code (the Windows value the program's key tables use) of a key as the toolkit
// reports it in a key event: letters and digits as their capital characters, F1 to F24 from 112,
// the arrows 37 to 40, the punctuation keys of the United States layout (a shifted symbol gives
// the key that types it), and with the keypad flag the keypad's digits (96 to 105) and operators
// (106 to 111).
#include <QKeyCombination>

#include "platform/ui/export.h"

namespace platform::ui {

// -1 for a key without a virtual-key code.
PLATFORM_UI_API int virtual_key_of_qt_key(int qt_key, bool keypad);
// The toolkit's key of a virtual-key code, the way round: a punctuation key gives its unshifted
// symbol of the United States layout, the keypad's keys carry the keypad flag. Qt::Key_unknown
// for a code the table does not hold.
PLATFORM_UI_API QKeyCombination qt_key_of_virtual_key(int virtual_key);

}  // namespace platform::ui
