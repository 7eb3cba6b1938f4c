#pragma once
// A device context: what measures and draws on a paint device (a window's pixels, an image, a
// printer) or, without one, measures for the screen. It has one font, one brush and one pen
// selected at a time, a text colour, a background colour and mode, a current position for lines,
// and a clip rectangle.
//
// Text is stored bytes. A font named "VLDR Greek" or "VLDR Hebrew" reads its bytes through that
// layout (data/fonts), every other font as Windows-1252, and the characters are drawn with an
// installed Unicode font. A run's width is the sum of the widths of its bytes, each byte measured
// alone (no kerning, whole pixels): the width of a run is the sum of the widths of its parts, so
// that painting finds every piece of text where layout measured it.
#include <cstdint>
#include <memory>

#include "platform/ui/drawing.h"
#include "platform/ui/export.h"

class QPaintDevice;
class QPainter;

namespace platform::ui {

class PLATFORM_UI_API DeviceContext {
 public:
  // Over a paint device, or over the screen (96 pixels per inch) for measuring only. Drawing
  // on a device starts a painter of its own, which ends with the context.
  explicit DeviceContext(QPaintDevice* device = nullptr);
  // Over a painter that is active on its device; the painter stays its owner's.
  explicit DeviceContext(QPainter* painter);
  virtual ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Selects a live font, brush or pen and answers the one of that kind selected before; nullptr,
  // with nothing changed, for anything else (a bitmap is never selected).
  GdiHandle select_object(GdiHandle handle);
  GdiHandle selected_font() const;
  GdiHandle selected_brush() const;
  GdiHandle selected_pen() const;
  // Pixels per inch of the device (96 for the screen without a device).
  int pixels_per_inch_x() const;
  int pixels_per_inch_y() const;
  QPaintDevice* device() const;

  // The selected font's measures on this device.
  TextMetrics text_metrics() const;
  // The width and height of count bytes in the selected font. False, with nothing measured, when
  // no font can be measured (no application with fonts): callers then count one pixel a byte.
  bool text_extent(const char* bytes, int32_t count, Size& size) const;
  // The width of each byte value in the selected font (256 entries), or nullptr as text_extent
  // fails. Valid until another font is selected.
  const int32_t* byte_widths() const;

  void set_text_color(uint32_t colour);
  uint32_t text_color() const;
  void set_bk_color(uint32_t colour);
  uint32_t bk_color() const;
  void set_bk_mode(int32_t mode);
  int32_t bk_mode() const;

  // Draws count bytes with the top of their cell at y, from x on, in the text colour (on the
  // background colour first in OPAQUE mode), clipped to the rectangle when one is given. With
  // reversed, the bytes are a right-to-left run already turned around: the marks of a letter
  // stand before it and are placed on it. False when nothing could be drawn.
  bool text_out(int32_t x, int32_t y, const char* bytes, int32_t count, const Rect* clip = nullptr,
                bool reversed = false);

  // Fills with a brush (nothing for the clear brush or no brush).
  void fill_rect(const Rect& rect, GdiHandle brush);
  // A raster operation of the selected brush on the rectangle: PATCOPY paints the brush,
  // PATINVERT inverts where the brush is set, DSTINVERT inverts every pixel.
  void pat_blt(const Rect& rect, uint32_t operation);
  void invert_rect(const Rect& rect);
  // Lines with the selected pen, from the current position.
  void move_to(int32_t x, int32_t y);
  void line_to(int32_t x, int32_t y);
  // Draws a bitmap scaled into the rectangle.
  void draw_bitmap(GdiHandle bitmap, const Rect& destination);

  // Maps a window of logical units onto a viewport of device pixels with one scale for both
  // directions, the largest at which the window fits (isotropic): drawing keeps its proportions.
  // Nothing for an empty window. When the window's units are pixels of a given resolution (text
  // laid out for the screen and painted on a finer printer), fonts are made at that resolution,
  // so that every run keeps the widths it was laid out with and the mapping alone enlarges it;
  // 0 keeps making them at the device's resolution.
  void set_isotropic_mapping(const Size& window, const Size& viewport, int window_pixels_per_inch = 0);

  // The rectangle that drawing is clipped to (the device's size when nothing clips it), in
  // logical units.
  Rect clip_box() const;
  // Clips drawing to the part of the clip that the rectangle covers.
  void intersect_clip_rect(const Rect& rect);

 private:
  struct State;
  QPainter* painter() const;
  // The resolution fonts are made at: the mapping's window resolution when one was given, else
  // the device's.
  int font_resolution() const;
  std::unique_ptr<State> state_;
};

}  // namespace platform::ui
