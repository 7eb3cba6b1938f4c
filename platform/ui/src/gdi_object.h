#pragma once
// The drawing objects behind the handles, and the fonts as a device measures and draws them.
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QVector>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "charsets/charsets.h"
#include "platform/ui/drawing.h"

namespace platform::ui {

// A font made for one device resolution: the toolkit font that draws it, the character set of
// its stored bytes, its measures and the glyphs and width of every byte value.
struct RealizedFont {
  QRawFont raw;
  charsets::Tcharset charset = charsets::Tcharset::windows_1252;
  TextMetrics metrics;
  // Lines the font draws with its glyphs.
  bool underline = false;
  bool strike_out = false;
  int32_t widths[256] = {};
  // The glyphs of every byte's characters, one byte's after another's: byte b has glyphs[first[b]]
  // up to glyphs[first[b + 1]], each with whether it is a mark that sits on a letter.
  struct Glyph {
    quint32 index;
    bool mark;
    qreal advance;
  };
  std::vector<Glyph> glyphs;
  uint16_t first[257] = {};
};

struct GdiObject {
  ObjectKind kind = ObjectKind::none;
  bool stock = false;
  QFont font;
  BrushInfo brush;
  QImage pattern;
  int32_t pen_width = 1;
  uint32_t pen_colour = 0;
  QImage image;
  // The font made for each resolution asked so far.
  std::mutex realized_lock;
  std::map<int, std::shared_ptr<const RealizedFont>> realized;
};

// The registry of live objects: a handle is followed only while it is registered.
bool is_registered(GdiHandle handle, ObjectKind kind);
// The font of a handle made for a resolution; nullptr when the handle is no font or no font can
// be made (no application with a font database).
std::shared_ptr<const RealizedFont> realize_font(GdiHandle handle, int pixels_per_inch);
// The toolkit colour of a stored colour value (no system colours here: they are plain RGB).
QColor colour_of(uint32_t colour);

}  // namespace platform::ui
