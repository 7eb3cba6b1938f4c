#pragma once
// Fonts as drawing objects: a handle made from a toolkit font description, which names the font
// until it is deleted, and the system font every device context starts with. The other drawing
// objects and the device context are in drawing.h and device_context.h.
#include <QFont>

#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/export.h"

namespace platform::ui {

// A new font object with the description; the caller deletes it with delete_object.
PLATFORM_UI_API GdiHandle create_font(const QFont& font);
// The description of a live font object; the default font for anything else.
PLATFORM_UI_API QFont font_of(GdiHandle handle);
// The system font every device context starts with; never deleted (the stock SYSTEM_FONT).
PLATFORM_UI_API GdiHandle stock_system_font();
// The font object draws the stored byte with glyphs of an installed font: false for a byte its
// layout leaves empty, and for a symbol font (its family "WingDings") when no installed font has
// the byte's character.
PLATFORM_UI_API bool font_has_glyph(GdiHandle font, uint8_t byte);

}  // namespace platform::ui
