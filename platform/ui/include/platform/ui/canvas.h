#pragma once
// A canvas: the drawing calls the program's controls paint with (filled rectangles, 3-D edges,
// lines, filled ellipses, parts of bitmaps, frame controls and stored text), so that a control
// can paint onto a window through a device context, or onto a recording canvas that writes each
// call down as one line of text for a test to compare.
//
// Colours are stored values (platform/ui/windows.h); a value with the high bit set is a system
// colour by its index, such as clBtnFace. Text is stored bytes in the selected font.
#include <QPainter>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"
#include "platform/ui/export.h"

namespace platform::ui {

// System colours by index, as stored colour values.
inline constexpr uint32_t clScrollBar = 0x80000000u;
inline constexpr uint32_t clWindowText = 0x80000008u;
inline constexpr uint32_t clBtnFace = 0x8000000Fu;
inline constexpr uint32_t clBtnShadow = 0x80000010u;
inline constexpr uint32_t clGrayText = 0x80000011u;
inline constexpr uint32_t clBtnHighlight = 0x80000014u;
inline constexpr uint32_t cl3DDkShadow = 0x80000015u;
inline constexpr uint32_t clInfoText = 0x80000017u;
inline constexpr uint32_t clInfoBk = 0x80000018u;
// Plain colours.
inline constexpr uint32_t clBlack = 0x000000u;
inline constexpr uint32_t clSilver = 0xC0C0C0u;
inline constexpr uint32_t clRed = 0x0000FFu;

// Edges of draw_edge: the inner and outer borders, raised or sunken, and the sides drawn.
enum EdgeBorder : uint32_t { BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8 };
enum EdgeSides : uint32_t { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15 };

class PLATFORM_UI_API Canvas {
 public:
  virtual ~Canvas();

  virtual void fill_rect(const Rect& rect, uint32_t colour) = 0;
  // A one-pixel 3-D border of the kind (raised: highlight on the top and left, shadow on the
  // bottom and right; sunken: the other way round) on the sides given.
  virtual void draw_edge(const Rect& rect, uint32_t edge, uint32_t sides) = 0;
  // A line from one point up to, not including, the other.
  virtual void line(const Point& from, const Point& to, uint32_t colour) = 0;
  // An arc of the ellipse inside the rectangle from one angle to another (degrees, counter-
  // clockwise from three o'clock).
  virtual void arc(const Rect& rect, int32_t start_degrees, int32_t span_degrees, uint32_t colour) = 0;
  // An ellipse filled with the colour, without outline.
  virtual void fill_ellipse(const Rect& rect, uint32_t colour) = 0;
  // The part of the bitmap scaled into the destination.
  virtual void draw_bitmap(GdiHandle bitmap, const Rect& source, const Rect& destination) = 0;
  // A system frame control (caption button, scroll arrow ...) by category and type with state bits.
  virtual void draw_frame_control(const Rect& rect, int32_t category, int32_t type_and_state) = 0;

  // Selects a font for the text calls and answers the one selected before.
  virtual GdiHandle select_font(GdiHandle font) = 0;
  // The width and height of the bytes in the selected font.
  virtual Size text_extent(const std::string& bytes) = 0;
  // Draws the bytes with the top of their cell at (x, y) in the colour, on no background.
  virtual void text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) = 0;
};

// Paints through a device context over an active painter. Frame controls are the program's own
// drawing: the program gives the routine that draws them.
class PLATFORM_UI_API DeviceCanvas : public Canvas {
 public:
  using FrameControlDrawer = void (*)(QPainter& painter, const Rect& rect, int32_t category, int32_t type_and_state);
  // The painter stays the caller's and must be active on its device.
  DeviceCanvas(QPainter& painter, FrameControlDrawer frame_control);
  ~DeviceCanvas() override;

  void fill_rect(const Rect& rect, uint32_t colour) override;
  void draw_edge(const Rect& rect, uint32_t edge, uint32_t sides) override;
  void line(const Point& from, const Point& to, uint32_t colour) override;
  void arc(const Rect& rect, int32_t start_degrees, int32_t span_degrees, uint32_t colour) override;
  void fill_ellipse(const Rect& rect, uint32_t colour) override;
  void draw_bitmap(GdiHandle bitmap, const Rect& source, const Rect& destination) override;
  void draw_frame_control(const Rect& rect, int32_t category, int32_t type_and_state) override;
  GdiHandle select_font(GdiHandle font) override;
  Size text_extent(const std::string& bytes) override;
  void text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) override;

  DeviceContext& context() { return dc_; }

 private:
  QPainter& painter_;
  DeviceContext dc_;
  FrameControlDrawer frame_control_;
};

// Writes every call down as one line, for tests. It measures without fonts: each byte of text
// is as wide as the selected font's size in points, and a run as high as twice that size (a run
// in a font without a size counts 8 points).
//   fill L,T,R,B #colour          edge L,T,R,B edge sides          line X,Y X,Y #colour
//   arc L,T,R,B start span #colour   ellipse L,T,R,B #colour
//   bitmap WxH L,T,R,B -> L,T,R,B   frame L,T,R,B category type   text X,Y "bytes" NAME/SIZE #colour
// Colours are written as eight hexadecimal digits. Selecting a font writes nothing.
class PLATFORM_UI_API RecordingCanvas : public Canvas {
 public:
  RecordingCanvas();
  ~RecordingCanvas() override;

  void fill_rect(const Rect& rect, uint32_t colour) override;
  void draw_edge(const Rect& rect, uint32_t edge, uint32_t sides) override;
  void line(const Point& from, const Point& to, uint32_t colour) override;
  void arc(const Rect& rect, int32_t start_degrees, int32_t span_degrees, uint32_t colour) override;
  void fill_ellipse(const Rect& rect, uint32_t colour) override;
  void draw_bitmap(GdiHandle bitmap, const Rect& source, const Rect& destination) override;
  void draw_frame_control(const Rect& rect, int32_t category, int32_t type_and_state) override;
  GdiHandle select_font(GdiHandle font) override;
  Size text_extent(const std::string& bytes) override;
  void text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) override;

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
  GdiHandle font_ = nullptr;
};

}  // namespace platform::ui
