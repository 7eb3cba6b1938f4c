// Fonts made for a device: the font description of a handle, at the device's resolution, as a
// toolkit raw font whose glyphs and advances give every byte value its width once.
#include <QChar>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>
#include <mutex>

#include "gdi_object.h"
#include "platform/ui/gdi.h"

namespace platform::ui {

namespace {

// The installed Unicode font that draws the Greek and Hebrew layouts.
constexpr const char* kLayoutFamily = "DejaVu Sans";

charsets::Tcharset charset_of(const QString& family) {
  if (family.compare("VLDR Greek", Qt::CaseInsensitive) == 0) return charsets::Tcharset::vldr_greek;
  if (family.compare("VLDR Hebrew", Qt::CaseInsensitive) == 0) return charsets::Tcharset::vldr_hebrew;
  if (family.compare("WingDings", Qt::CaseInsensitive) == 0) return charsets::Tcharset::wingdings;
  return charsets::Tcharset::windows_1252;
}

// The characters of one byte as toolkit text (characters beyond the 16-bit plane as pairs).
QString text_of(const std::u32string& chars) {
  QString text;
  for (char32_t c : chars) text += QString::fromUcs4(&c, 1);
  return text;
}

// The installed family that draws a font layout: the Greek and Hebrew layouts' Unicode font; for
// the symbol font, among the installed families (the layout font first), the first that has the
// most of the characters its table reads, every one when a family has them all. A symbol whose
// character the family lacks shows as a missing glyph, which tells that it cannot be drawn.
QString layout_family(charsets::Tcharset charset) {
  if (charset != charsets::Tcharset::wingdings) return kLayoutFamily;
  static std::once_flag searched;
  static QString found = kLayoutFamily;
  std::call_once(searched, [] {
    std::vector<char32_t> wanted;
    for (int b = 0x21; b < 256; ++b)
      for (char32_t c : charsets::decode_byte(charsets::Tcharset::wingdings, uint8_t(b))) wanted.push_back(c);
    QStringList families = QFontDatabase::families();
    families.removeAll(kLayoutFamily);
    families.prepend(kLayoutFamily);
    size_t most = 0;
    for (const QString& family : families) {
      QFont font(family);
      font.setPixelSize(16);
      const QRawFont raw = QRawFont::fromFont(font);
      if (!raw.isValid()) continue;
      size_t has = 0;
      for (char32_t c : wanted) has += raw.supportsCharacter(uint(c)) ? 1 : 0;
      if (has > most) {
        most = has;
        found = family;
        if (has == wanted.size()) break;
      }
    }
  });
  return found;
}

// The pixel height of a point size at a resolution, rounded as the Windows MulDiv rounds.
int pixels_of(qreal points, int pixels_per_inch) {
  const int pixels = int(std::floor(points * pixels_per_inch / 72.0 + 0.5));
  return pixels < 1 ? 1 : pixels;
}

std::shared_ptr<RealizedFont> make(const QFont& description, int pixels_per_inch) {
  auto made = std::make_shared<RealizedFont>();
  QFont font = description;
  made->charset = charset_of(font.family());
  if (made->charset != charsets::Tcharset::windows_1252) font.setFamily(layout_family(made->charset));
  if (font.pixelSize() <= 0) font.setPixelSize(pixels_of(font.pointSizeF() > 0 ? font.pointSizeF() : 10, pixels_per_inch));
  font.setKerning(false);
  made->raw = QRawFont::fromFont(font);
  if (!made->raw.isValid()) return nullptr;
  made->underline = description.underline();
  made->strike_out = description.strikeOut();
  TextMetrics& m = made->metrics;
  m.ascent = int(std::ceil(made->raw.ascent()));
  m.descent = int(std::ceil(made->raw.descent()));
  m.height = m.ascent + m.descent;
  m.internal_leading = std::max(0, m.height - font.pixelSize());
  m.external_leading = int(std::floor(made->raw.leading() + 0.5));
  m.max_char_width = int(std::ceil(made->raw.maxCharWidth()));
  for (int b = 0; b < 256; ++b) {
    made->first[b] = uint16_t(made->glyphs.size());
    if (b == 0) continue;
    const std::u32string chars = charsets::decode_byte(made->charset, uint8_t(b));
    if (chars.empty()) continue;
    const QString text = text_of(chars);
    QVector<quint32> glyphs = made->raw.glyphIndexesForString(text);
    QVector<QPointF> advances = made->raw.advancesForGlyphIndexes(glyphs);
    qreal width = 0;
    for (int i = 0; i < glyphs.size(); ++i) {
      // One glyph a character (a pair of 16-bit units gives one glyph).
      const bool mark = i < int(chars.size()) && QChar::isMark(uint(chars[size_t(i)]));
      const qreal advance = mark ? 0 : advances[i].x();
      made->glyphs.push_back({glyphs[i], mark, advance});
      width += advance;
    }
    made->widths[b] = int(std::floor(width + 0.5));
  }
  made->first[256] = uint16_t(made->glyphs.size());
  made->glyphs.shrink_to_fit();
  const int x = made->widths[uint8_t('x')];
  m.ave_char_width = x > 0 ? x : m.max_char_width / 2;
  return made;
}

}  // namespace

std::shared_ptr<const RealizedFont> realize_font(GdiHandle handle, int pixels_per_inch) {
  if (!is_registered(handle, ObjectKind::font)) return nullptr;
  // The font database belongs to the application: without one no font can be made.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  std::lock_guard<std::mutex> hold(handle->realized_lock);
  auto found = handle->realized.find(pixels_per_inch);
  if (found != handle->realized.end()) return found->second;
  // Fonts of equal description share what was made for them: a text that changes its style
  // often makes many font objects of a few descriptions.
  // Kept to the end of the process (never destroyed: the toolkit's fonts are gone by then).
  static std::mutex shared_lock;
  static auto& shared = *new std::map<std::pair<QString, int>, std::shared_ptr<const RealizedFont>>;
  const std::pair<QString, int> key{handle->font.key(), pixels_per_inch};
  std::shared_ptr<const RealizedFont> made;
  {
    std::lock_guard<std::mutex> hold_shared(shared_lock);
    auto known = shared.find(key);
    if (known != shared.end()) made = known->second;
  }
  if (!made) {
    made = make(handle->font, pixels_per_inch);
    if (!made) return nullptr;
    std::lock_guard<std::mutex> hold_shared(shared_lock);
    shared.emplace(key, made);
  }
  handle->realized.emplace(pixels_per_inch, made);
  return made;
}

bool font_has_glyph(GdiHandle font, uint8_t byte) {
  const std::shared_ptr<const RealizedFont> made = realize_font(font, 96);
  if (!made || made->first[byte] == made->first[byte + 1]) return false;
  for (int g = made->first[byte]; g < made->first[byte + 1]; ++g)
    if (made->glyphs[size_t(g)].index == 0) return false;
  return true;
}

}  // namespace platform::ui
