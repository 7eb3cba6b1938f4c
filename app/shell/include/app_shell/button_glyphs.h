#pragma once
// The speed buttons' pictures as "Nongraphics buttons" asks: a button that has an alternate glyph
// shows it while the preference is on, and its normal glyph while it is off.
#include <cstdint>

namespace app_shell {

// For every live program speed button that has an alternate glyph name and shows the other
// variant: the wanted variant's glyph resource is loaded (the alternate one when nongraphic);
// the button becomes one image of it wide and as tall as the bitmap, 5 pixels more each way,
// takes the glyph with the variant's image count and notes the variant it shows; a button on a
// toolbar has the toolbar laid out again (a free button of the main button panel has none). A
// variant whose resource cannot be read leaves the button as it is. Answers how many
// buttons changed.
int32_t Set_Button_Glyphs(bool nongraphic);

}  // namespace app_shell
