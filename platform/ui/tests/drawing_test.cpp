// Drawing objects, measuring and drawing stored text, and the pixels of a window kept for
// painting and scrolling.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QFontDatabase>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/bitmap_depth.h"
#include "platform/ui/canvas.h"
#include "platform/ui/device_context.h"
#include "platform/ui/gdi.h"

using namespace platform::ui;

namespace {

void application() {
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

int32_t width_of(DeviceContext& dc, const std::string& bytes) {
  Size size;
  EXPECT_TRUE(dc.text_extent(bytes.data(), int32_t(bytes.size()), size));
  return size.cx;
}

}  // namespace

TEST(Drawing, WidthsOfRunsAddUp) {
  application();
  struct Case {
    const char* family;
    std::string text;
  } cases[] = {
      {"DejaVu Serif", "In the beginning"},
      {"DejaVu Sans", "caf\xE9 \x93quoted\x94 \x97 dash"},  // Windows-1252 beyond ASCII
      {"VLDR Greek", "lo/goj"},                             // letters with a combining accent
      {"VLDR Hebrew", "bra:y:t"},
  };
  for (const Case& c : cases) {
    GdiHandle font = create_font(QFont(c.family, 12));
    DeviceContext dc;
    dc.select_object(font);
    const int32_t whole = width_of(dc, c.text);
    EXPECT_GT(whole, 0) << c.family;
    for (size_t cut = 1; cut < c.text.size(); ++cut)
      EXPECT_EQ(width_of(dc, c.text.substr(0, cut)) + width_of(dc, c.text.substr(cut)), whole) << c.family << " at " << cut;
    const int32_t* widths = dc.byte_widths();
    ASSERT_NE(widths, nullptr);
    EXPECT_EQ(dc.text_metrics().height, dc.text_metrics().ascent + dc.text_metrics().descent);
    delete_object(font);
  }
  // A combining accent of the Greek layout takes no room of its own.
  GdiHandle greek = create_font(QFont("VLDR Greek", 12));
  DeviceContext dc;
  dc.select_object(greek);
  EXPECT_EQ(dc.byte_widths()[uint8_t('/')], 0);
  EXPECT_GT(dc.byte_widths()[uint8_t('l')], 0);
  delete_object(greek);
}

TEST(Drawing, BrushesPensAndStockObjects) {
  struct Case {
    GdiHandle brush;
    uint32_t style, colour;
  } cases[] = {{create_solid_brush(0x123456), BS_SOLID, 0x123456},
               {create_hatch_brush(HS_CROSS, 0x0000FF), BS_HATCHED, 0x0000FF},
               {stock_object(NULL_BRUSH), BS_NULL, 0},
               {stock_object(WHITE_BRUSH), BS_SOLID, 0xFFFFFF}};
  for (const Case& c : cases) {
    BrushInfo info;
    ASSERT_TRUE(brush_info(c.brush, info));
    EXPECT_EQ(info.style, c.style);
    EXPECT_EQ(info.colour, c.colour);
  }
  EXPECT_TRUE(delete_object(cases[0].brush));
  EXPECT_TRUE(delete_object(cases[1].brush));
  EXPECT_FALSE(delete_object(stock_object(WHITE_BRUSH)));  // stock objects stay
  EXPECT_EQ(stock_object(3), nullptr);
  EXPECT_EQ(create_hatch_brush(9, 0), nullptr);
  GdiHandle bitmap = create_bitmap(8, 8, 0x00FF00);
  GdiHandle pattern = create_pattern_brush(bitmap);
  BrushInfo info;
  EXPECT_TRUE(brush_info(pattern, info));
  EXPECT_EQ(info.style, BS_PATTERN);
  EXPECT_EQ(object_kind(bitmap), ObjectKind::bitmap);
  EXPECT_EQ(bitmap_pixel(bitmap, 3, 3), 0x00FF00u);
  EXPECT_EQ(bitmap_pixel(bitmap, 8, 0), 0xFFFFFFFFu);
  EXPECT_EQ(create_pattern_brush(pattern), nullptr);  // a brush is no bitmap
  delete_object(pattern);
  delete_object(bitmap);
  EXPECT_EQ(load_bitmap("not a picture", 13), nullptr);
}

TEST(Drawing, TextStaysInsideItsClipAndInversionInverts) {
  application();
  QImage image(100, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    DeviceContext dc(&image);
    GdiHandle font = create_font(QFont("DejaVu Sans", 20));
    dc.select_object(font);
    dc.set_bk_mode(TRANSPARENT);
    const Rect clip{0, 0, 20, 40};
    EXPECT_TRUE(dc.text_out(0, 0, "WWWWWWWW", 8, &clip));
    dc.invert_rect(Rect{90, 30, 100, 40});
    dc.select_object(stock_system_font());
    delete_object(font);
  }
  bool inside = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool white = image.pixelColor(x, y) == QColor(Qt::white);
      if (x < 20 && !white) inside = true;
      if (x >= 20 && x < 90) EXPECT_TRUE(white) << x << "," << y;
    }
  EXPECT_TRUE(inside);
  EXPECT_EQ(image.pixelColor(95, 35), QColor(Qt::black));
}

// An underlined or struck-out font draws its line with the glyphs: "..." has ink only in its dots,
// so a row inked across the whole run can come only from the line.
TEST(Drawing, AFontsUnderlineAndStrikeOutAreDrawnWithItsText) {
  application();
  struct Tcase {
    const char* name;
    bool underline;
    bool strike_out;
    bool row_below_baseline;
    bool row_at_middle;
  };
  const Tcase cases[] = {
      {"plain", false, false, false, false},
      {"underline", true, false, true, false},
      {"strike-out", false, true, false, true},
  };
  for (const Tcase& c : cases) {
    QImage image(140, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    int32_t ascent = 0;
    int32_t width = 0;
    {
      DeviceContext dc(&image);
      QFont description("DejaVu Sans", 20);
      description.setUnderline(c.underline);
      description.setStrikeOut(c.strike_out);
      GdiHandle font = create_font(description);
      dc.select_object(font);
      dc.set_bk_mode(TRANSPARENT);
      ascent = dc.text_metrics().ascent;
      width = width_of(dc, "......");
      EXPECT_TRUE(dc.text_out(20, 0, "......", 6));
      dc.select_object(stock_system_font());
      delete_object(font);
    }
    // A row inked at three places along the run (drawn from x 20), and none left of the run.
    auto inked_across = [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        bool all = true;
        for (int x : {20 + width / 6, 20 + width / 2, 20 + width * 5 / 6})
          if (image.pixelColor(x, y) == QColor(Qt::white)) all = false;
        if (all) {
          for (int x = 0; x < 18; ++x) EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << c.name << " " << x;
          return true;
        }
      }
      return false;
    };
    EXPECT_EQ(c.row_below_baseline, inked_across(ascent, std::min(40, ascent + 6))) << c.name;
    EXPECT_EQ(c.row_at_middle, inked_across(ascent / 3, ascent - 4)) << c.name;
  }
}

// Text laid out for the screen and painted through a mapping onto a finer device (a printer at
// 600 pixels per inch): given the window's resolution, the fonts are made at it, so each run
// measures as it did on the screen and its ink stays inside the room the mapping gives that
// width; without it they are made at the device's resolution.
TEST(Drawing, TextLaidOutForTheScreenKeepsItsWidthsOnAFinerDevice) {
  application();
  constexpr int fine = 600;
  const Size window{200, 60};
  QImage image(window.cx * fine / 96, window.cy * fine / 96, QImage::Format_RGB32);
  image.setDotsPerMeterX(int(std::lround(fine / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(fine / 0.0254)));
  image.fill(Qt::white);
  GdiHandle font = create_font(QFont("DejaVu Sans", 12));
  DeviceContext screen;
  screen.select_object(font);
  const std::string text = "WWW";
  const int32_t laid_out = width_of(screen, text);
  ASSERT_GT(laid_out, 0);
  struct Case {
    int window_resolution;
    int32_t expected_width;
  } cases[] = {{96, laid_out}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_resolution);
    DeviceContext dc(&image);
    dc.set_isotropic_mapping(window, {image.width(), image.height()}, c.window_resolution);
    dc.select_object(font);
    if (c.expected_width > 0) {
      EXPECT_EQ(width_of(dc, text), c.expected_width);
      EXPECT_EQ(dc.text_metrics().height, screen.text_metrics().height);
    } else {
      // The device's resolution: some six times the screen's widths.
      EXPECT_GT(width_of(dc, text), laid_out * 5);
    }
    dc.select_object(stock_system_font());
  }
  {
    DeviceContext dc(&image);
    dc.set_isotropic_mapping(window, {image.width(), image.height()}, 96);
    dc.select_object(font);
    dc.set_bk_mode(TRANSPARENT);
    EXPECT_TRUE(dc.text_out(0, 0, text.data(), int32_t(text.size())));
    dc.select_object(stock_system_font());
  }
  int rightmost = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) rightmost = std::max(rightmost, x);
  EXPECT_GT(rightmost, laid_out * fine / 96 / 2);
  EXPECT_LE(rightmost, (laid_out + 2) * fine / 96);
  delete_object(font);
}

// The symbol font "WingDings" is drawn by an installed font that has its characters: the lesson
// boxes (bytes 0xA8 and 0xFD, read as the ballot boxes U+2610 and U+2612) wherever an installed
// family has them, the popup marker (byte "3", U+1F5CF) only where one has that; bytes the
// table does not read are never drawn.
TEST(Drawing, SymbolFontBytesAreDrawnWhereAnInstalledFontHasThem) {
  application();
  const auto installed = [](char32_t c) {
    for (const QString& family : QFontDatabase::families()) {
      QFont font(family);
      font.setPixelSize(16);
      const QRawFont raw = QRawFont::fromFont(font);
      if (raw.isValid() && raw.supportsCharacter(uint(c))) return true;
    }
    return false;
  };
  ASSERT_TRUE(installed(U'\u2610') && installed(U'\u2612')) << "DejaVu Sans has the ballot boxes";
  struct Case {
    uint8_t byte;
    bool drawn;
  } cases[] = {{0xA8, true}, {0xFD, true}, {'3', installed(U'\U0001F5CF')}, {'A', false}};
  GdiHandle symbol = create_font(QFont("WingDings", 12));
  for (const Case& c : cases) EXPECT_EQ(font_has_glyph(symbol, c.byte), c.drawn) << int(c.byte);
  delete_object(symbol);
}

// A bitmap copied into another, between every pair of depths: clipped at every edge, the
// transparent colour left out, and a picture's half-transparent pixel copied with its colour as it
// stands (not weighted by its alpha).
TEST(Drawing, BitmapCopiedIntoAnother) {
  application();
  struct Case {
    int32_t x, y;
    uint32_t transparent;
    std::vector<uint32_t> rows;  // the 4x3 target's pixels, row by row
  } cases[] = {
      {0, 0, 0xFFFFFFFFu, {0xFF, 0xFF00, 0xFF, 0x777777, 0xFF, 0xFF, 0xFF0000, 0x777777,
                           0x777777, 0x777777, 0x777777, 0x777777}},
      {0, 0, 0x00FF00, {0xFF, 0x777777, 0xFF, 0x777777, 0xFF, 0xFF, 0xFF0000, 0x777777,
                        0x777777, 0x777777, 0x777777, 0x777777}},
      {2, 2, 0xFFFFFFFFu, {0x777777, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777,
                           0x777777, 0x777777, 0x777777, 0xFF, 0xFF00}},
      {2, 2, 0x00FF00, {0x777777, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777,
                        0x777777, 0x777777, 0x777777, 0xFF, 0x777777}},
      {-2, -1, 0xFFFFFFFFu, {0xFF0000, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777, 0x777777,
                             0x777777, 0x777777, 0x777777, 0x777777, 0x777777}},
      {4, 0, 0xFFFFFFFFu, std::vector<uint32_t>(12, 0x777777)},
      {0, 3, 0x00FF00, std::vector<uint32_t>(12, 0x777777)},
  };
  const struct Depths {
    int32_t source, target;
  } depths[] = {{32, 32}, {32, 24}, {24, 32}, {24, 24}};
  for (const Depths& d : depths) {
    GdiHandle source = create_bitmap_of_depth(3, 2, 0x0000FF, d.source);
    set_bitmap_pixel(source, 1, 0, 0x00FF00);  // the transparent colour in the cases that name it
    set_bitmap_pixel(source, 2, 1, 0xFF0000);
    for (const Case& c : cases) {
      GdiHandle target = create_bitmap_of_depth(4, 3, 0x777777, d.target);
      copy_bitmap_into(target, c.x, c.y, source, c.transparent);
      std::vector<uint32_t> seen;
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) seen.push_back(bitmap_pixel(target, x, y));
      EXPECT_EQ(seen, c.rows) << d.source << " into " << d.target << " bits, at " << c.x << "," << c.y;
      EXPECT_EQ(bitmap_bits(target), d.target);
      delete_object(target);
    }
    delete_object(source);
  }

  QImage picture(1, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(10, 20, 30, 128));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  GdiHandle loaded = load_bitmap(png.constData(), size_t(png.size()));
  ASSERT_NE(loaded, nullptr);
  const struct Target {
    const char* what;
    GdiHandle bitmap;
  } targets[] = {{"a plain bitmap", create_bitmap(1, 1, 0)},
                 {"a 24-bit bitmap", create_bitmap_of_depth(1, 1, 0, 24)},
                 {"a picture", load_bitmap(png.constData(), size_t(png.size()))}};
  for (const Target& t : targets) {
    copy_bitmap_into(t.bitmap, 0, 0, loaded);
    EXPECT_EQ(bitmap_pixel(t.bitmap, 0, 0), 0x1E140Au) << t.what;
    delete_object(t.bitmap);
  }
  delete_object(loaded);
}

// Bitmaps are one word (the plain ones) or three bytes a pixel; no other depth is made.
TEST(Drawing, BitmapDepths) {
  application();
  struct Case {
    int32_t bits;
    bool made;
  } cases[] = {{32, true}, {24, true}, {16, false}, {0, false}, {8, false}};
  for (const Case& c : cases) {
    GdiHandle bitmap = create_bitmap_of_depth(2, 2, 0x123456, c.bits);
    EXPECT_EQ(bitmap != nullptr, c.made) << c.bits;
    EXPECT_EQ(bitmap_bits(bitmap), c.made ? c.bits : 0) << c.bits;
    if (c.made) EXPECT_EQ(bitmap_pixel(bitmap, 1, 1), 0x123456u) << c.bits;
    delete_object(bitmap);
  }
  GdiHandle plain = create_bitmap(2, 2, 0);
  EXPECT_EQ(bitmap_bits(plain), 32);
  GdiHandle brush = create_solid_brush(0);
  EXPECT_EQ(bitmap_bits(brush), 0);
  delete_object(brush);
  delete_object(plain);
}

// A part copied out of a bitmap has the depth asked (its own when none is), the same pixels at
// any depth, and is clipped to the bitmap.
TEST(Drawing, BitmapPartCopiedAtTheDepthAsked) {
  application();
  struct Case {
    int32_t source, asked, made;  // made 0: no copy
  } cases[] = {{32, 0, 32}, {32, 32, 32}, {32, 24, 24}, {24, 0, 24},
               {24, 32, 32}, {24, 24, 24}, {32, 16, 0}, {24, 1, 0}};
  for (const Case& c : cases) {
    GdiHandle bitmap = create_bitmap_of_depth(3, 2, 0x0000FF, c.source);
    set_bitmap_pixel(bitmap, 1, 0, 0x00FF00);
    set_bitmap_pixel(bitmap, 2, 1, 0xFF0000);
    GdiHandle part = copy_bitmap_at_depth(bitmap, {1, 0, 5, 4}, c.asked);  // past the right and bottom
    EXPECT_EQ(bitmap_bits(part), c.made) << c.source << " asked " << c.asked;
    if (part != nullptr) {
      EXPECT_EQ(bitmap_size(part), (Size{2, 2}));
      const std::vector<uint32_t> seen{bitmap_pixel(part, 0, 0), bitmap_pixel(part, 1, 0), bitmap_pixel(part, 0, 1),
                                       bitmap_pixel(part, 1, 1)};
      EXPECT_EQ(seen, (std::vector<uint32_t>{0xFF00, 0xFF, 0xFF, 0xFF0000})) << c.source << " asked " << c.asked;
    }
    EXPECT_EQ(copy_bitmap_at_depth(bitmap, {3, 0, 5, 2}, c.asked), nullptr);  // nothing left
    delete_object(part);
    delete_object(bitmap);
  }
}

// A part of a 24-bit bitmap drawn on a window's kind of surface, as it is and stretched, paints
// the colours a 32-bit bitmap's does.
TEST(Drawing, BitmapPartDrawnTheSameAtEitherDepth) {
  application();
  struct Case {
    Rect source, destination;
  } cases[] = {{{1, 0, 3, 2}, {1, 1, 3, 3}}, {{0, 0, 3, 2}, {0, 0, 6, 4}}, {{2, 1, 3, 2}, {4, 4, 8, 8}}};
  const auto drawn = [](int32_t bits, const Case& c, QImage::Format surface) {
    GdiHandle bitmap = create_bitmap_of_depth(3, 2, 0x0000FF, bits);
    set_bitmap_pixel(bitmap, 1, 0, 0x00FF00);
    set_bitmap_pixel(bitmap, 2, 1, 0xFF0000);
    QImage image(8, 8, surface);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      DeviceCanvas canvas(painter, nullptr);
      canvas.draw_bitmap(bitmap, c.source, c.destination);
    }
    delete_object(bitmap);
    return image.convertToFormat(QImage::Format_RGB32);
  };
  for (const QImage::Format surface : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
    for (const Case& c : cases) {
      const QImage words = drawn(32, c, surface), bytes = drawn(24, c, surface);
      EXPECT_EQ(bytes, words) << c.destination.right;
      EXPECT_EQ(words.pixel(c.destination.right - 1, c.destination.bottom - 1), qRgb(0, 0, 255))
          << c.destination.right;
    }
}

// A bitmap made another size keeps its depth and the pixels that still fit, the rest filled.
TEST(Drawing, BitmapResizedKeepsWhatFits) {
  application();
  struct Case {
    int32_t width, height;
    std::vector<uint32_t> rows;
  } cases[] = {
      {4, 1, {0xFF, 0xFF00, 0xFF, 0x123456}},
      {2, 3, {0xFF, 0xFF00, 0xFF, 0xFF, 0x123456, 0x123456}},
      {1, 1, {0xFF}},
  };
  for (const int32_t bits : {32, 24})
    for (const Case& c : cases) {
      GdiHandle bitmap = create_bitmap_of_depth(3, 2, 0x0000FF, bits);
      set_bitmap_pixel(bitmap, 1, 0, 0x00FF00);
      resize_bitmap(bitmap, c.width, c.height, 0x123456);
      EXPECT_EQ(bitmap_size(bitmap).cx, c.width);
      EXPECT_EQ(bitmap_size(bitmap).cy, c.height);
      EXPECT_EQ(bitmap_bits(bitmap), bits) << "the depth kept";
      std::vector<uint32_t> seen;
      for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) seen.push_back(bitmap_pixel(bitmap, x, y));
      EXPECT_EQ(seen, c.rows) << bits << " bits, " << c.width << "x" << c.height;
      delete_object(bitmap);
    }
}
