// Canvases: painting through a device context, and writing the calls down.
#include "platform/ui/canvas.h"

#include <QRect>
#include <cstdio>

#include "platform/ui/bitmap_depth.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"

namespace platform::ui {

Canvas::~Canvas() = default;

namespace {

QRect to_qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

}  // namespace

DeviceCanvas::DeviceCanvas(QPainter& painter, FrameControlDrawer frame_control)
    : painter_(painter), dc_(&painter), frame_control_(frame_control) {}

DeviceCanvas::~DeviceCanvas() = default;

void DeviceCanvas::fill_rect(const Rect& rect, uint32_t colour) {
  if (rect.empty()) return;
  painter_.fillRect(to_qrect(rect), to_qcolor(colour));
}

void DeviceCanvas::draw_edge(const Rect& rect, uint32_t edge, uint32_t sides) {
  if (rect.empty()) return;
  const bool raised = (edge & (BDR_RAISEDINNER | BDR_RAISEDOUTER)) != 0;
  // The outer border's shadow is the dark 3-D shadow, the inner one's the button shadow.
  const uint32_t light = clBtnHighlight;
  const uint32_t dark = (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0 ? cl3DDkShadow : clBtnShadow;
  const uint32_t top_left = raised ? light : dark;
  const uint32_t bottom_right = raised ? dark : light;
  const int32_t l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
  if (sides & BF_LEFT) line({l, b}, {l, t - 1}, top_left);
  if (sides & BF_TOP) line({l, t}, {r + 1, t}, top_left);
  if (sides & BF_RIGHT) line({r, t}, {r, b + 1}, bottom_right);
  if (sides & BF_BOTTOM) line({l, b}, {r + 1, b}, bottom_right);
}

void DeviceCanvas::line(const Point& from, const Point& to, uint32_t colour) {
  if (from == to) return;
  painter_.save();
  painter_.setPen(QPen(to_qcolor(colour), 1));
  // The end point is left out, as a line to it leaves it for the next line.
  const int32_t dx = to.x > from.x ? -1 : to.x < from.x ? 1 : 0;
  const int32_t dy = to.y > from.y ? -1 : to.y < from.y ? 1 : 0;
  painter_.drawLine(from.x, from.y, to.x + dx, to.y + dy);
  painter_.restore();
}

void DeviceCanvas::arc(const Rect& rect, int32_t start_degrees, int32_t span_degrees, uint32_t colour) {
  painter_.save();
  painter_.setPen(QPen(to_qcolor(colour), 1));
  painter_.drawArc(to_qrect(rect).adjusted(0, 0, -1, -1), start_degrees * 16, span_degrees * 16);
  painter_.restore();
}

void DeviceCanvas::fill_ellipse(const Rect& rect, uint32_t colour) {
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(to_qcolor(colour));
  painter_.drawEllipse(to_qrect(rect));
  painter_.restore();
}

void DeviceCanvas::draw_bitmap(GdiHandle bitmap, const Rect& source, const Rect& destination) {
  // The part is taken one word a pixel, the layout the painter blits without a conversion of its own.
  GdiHandle part = copy_bitmap_at_depth(bitmap, source, 32);
  if (part == nullptr) return;
  dc_.draw_bitmap(part, destination);
  delete_object(part);
}

void DeviceCanvas::draw_frame_control(const Rect& rect, int32_t category, int32_t type_and_state) {
  frame_control_(painter_, rect, category, type_and_state);
}

GdiHandle DeviceCanvas::select_font(GdiHandle font) { return dc_.select_object(font); }

Size DeviceCanvas::text_extent(const std::string& bytes) {
  Size size;
  if (!dc_.text_extent(bytes.data(), static_cast<int32_t>(bytes.size()), size))
    size = Size{static_cast<int32_t>(bytes.size()), 1};
  return size;
}

void DeviceCanvas::text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) {
  if (bytes.empty()) return;
  dc_.set_text_color(colour);
  dc_.set_bk_mode(TRANSPARENT);
  dc_.text_out(x, y, bytes.data(), static_cast<int32_t>(bytes.size()));
}

namespace {

std::string rect_text(const Rect& r) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return buffer;
}

std::string colour_text(uint32_t colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%08X", colour);
  return buffer;
}

int32_t font_points(GdiHandle font) {
  if (font == nullptr || object_kind(font) != ObjectKind::font) return 8;
  const int32_t points = font_of(font).pointSize();
  return points > 0 ? points : 8;
}

}  // namespace

RecordingCanvas::RecordingCanvas() = default;
RecordingCanvas::~RecordingCanvas() = default;

void RecordingCanvas::fill_rect(const Rect& rect, uint32_t colour) {
  calls_.push_back("fill " + rect_text(rect) + " " + colour_text(colour));
}

void RecordingCanvas::draw_edge(const Rect& rect, uint32_t edge, uint32_t sides) {
  calls_.push_back("edge " + rect_text(rect) + " " + std::to_string(edge) + " " + std::to_string(sides));
}

void RecordingCanvas::line(const Point& from, const Point& to, uint32_t colour) {
  calls_.push_back("line " + std::to_string(from.x) + "," + std::to_string(from.y) + " " + std::to_string(to.x) + "," +
                   std::to_string(to.y) + " " + colour_text(colour));
}

void RecordingCanvas::arc(const Rect& rect, int32_t start_degrees, int32_t span_degrees, uint32_t colour) {
  calls_.push_back("arc " + rect_text(rect) + " " + std::to_string(start_degrees) + " " + std::to_string(span_degrees) +
                   " " + colour_text(colour));
}

void RecordingCanvas::fill_ellipse(const Rect& rect, uint32_t colour) {
  calls_.push_back("ellipse " + rect_text(rect) + " " + colour_text(colour));
}

void RecordingCanvas::draw_bitmap(GdiHandle bitmap, const Rect& source, const Rect& destination) {
  const Size size = bitmap_size(bitmap);
  calls_.push_back("bitmap " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + " " + rect_text(source) +
                   " -> " + rect_text(destination));
}

void RecordingCanvas::draw_frame_control(const Rect& rect, int32_t category, int32_t type_and_state) {
  calls_.push_back("frame " + rect_text(rect) + " " + std::to_string(category) + " " + std::to_string(type_and_state));
}

GdiHandle RecordingCanvas::select_font(GdiHandle font) {
  GdiHandle before = font_;
  font_ = font;
  return before;
}

Size RecordingCanvas::text_extent(const std::string& bytes) {
  const int32_t points = font_points(font_);
  return Size{points * static_cast<int32_t>(bytes.size()), 2 * points};
}

void RecordingCanvas::text_out(int32_t x, int32_t y, const std::string& bytes, uint32_t colour) {
  std::string name = "-";
  if (font_ != nullptr && object_kind(font_) == ObjectKind::font) name = font_of(font_).family().toStdString();
  calls_.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " \"" + bytes + "\" " + name + "/" +
                   std::to_string(font_points(font_)) + " " + colour_text(colour));
}

}  // namespace platform::ui
