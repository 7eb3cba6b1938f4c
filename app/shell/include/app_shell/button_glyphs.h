#pragma once
// The speed buttons' pictures as "Nongraphics buttons" asks: a button that has an alternate glyph
// shows it while the preference is on, and its normal glyph while it is off. The main menu's items
// show the picture of the button bound to their command unless "No Menu Bitmaps" is set.
#include <cstdint>

class QMenuBar;

namespace app_shell {

class TCommand_Frame;

// For every live program speed button that has an alternate glyph name and shows the other
// variant: the wanted variant's glyph resource is loaded (the alternate one when nongraphic);
// the button becomes one image of it wide and as tall as the bitmap, 5 pixels more each way,
// takes the glyph with the variant's image count and notes the variant it shows; a button on a
// toolbar has the toolbar laid out again (a free button of the main button panel has none). A
// variant whose resource cannot be read leaves the button as it is. Answers how many
// buttons changed.
int32_t Set_Button_Glyphs(bool nongraphic);

// Every item of the menu bar's menus (and their submenus) bound to a global command: no picture
// when none is asked for; otherwise the glyph of the speed button bound to the same command,
// looked for among the free buttons of the main button panel first, then on the ten main and the
// ten local toolbars of the frame, the first of the images the glyph holds; an item whose command
// has no button with a glyph keeps its picture. Answers how many items took a picture.
int32_t Set_Menu_Bitmaps(QMenuBar& bar, TCommand_Frame& frame, bool no_bitmaps);

}  // namespace app_shell
