/*
 * Turns the placement of windows and their panes into a byte stream of 32-bit integers, and reads
 * the head of such a stream back. The writers append to the caller's string, so the order of the
 * calls is the format. Desktop_Block_Head yields a new stream of 20 bytes, which
 * Read_Desktop_Placement decodes; the rectangle it gives can then be passed to Placement_On_Screen
 * to be fitted to the present monitors.
 */
#include "app_shell/desktop_layout.h"

#include <QWidget>
#include <algorithm>

#include "app_shell/document_window.h"

namespace app_shell {

namespace {

// Writes the low byte first whatever the machine's own order, so 258 becomes 02 01 00 00 and -1
// becomes four FF bytes.
void put_int(std::string& stream, int32_t value) {
  const uint32_t bits = uint32_t(value);
  for (int i = 0; i < 4; ++i) stream += char((bits >> (8 * i)) & 0xFF);
}

// Does not check the length: the caller must make sure that four bytes follow the offset. The cast
// to uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bits.
int32_t get_int(const std::string& bytes, size_t offset) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t(uint8_t(bytes[offset + size_t(i)])) << (8 * i);
  return int32_t(bits);
}

}  // namespace

std::string Desktop_Block_Head(const TDesktop_Placement& placement) {
  std::string stream;
  put_int(stream, 1);
  switch (placement.State) {
    case TForm_State::Minimised:
      for (int i = 0; i < 4; ++i) put_int(stream, 0);
      break;
    case TForm_State::Maximised:
      for (int i = 0; i < 4; ++i) put_int(stream, -1);
      break;
    case TForm_State::Normal:
      put_int(stream, placement.Bounds.left());
      put_int(stream, placement.Bounds.top());
      put_int(stream, placement.Bounds.width());
      put_int(stream, placement.Bounds.height());
      break;
  }
  return stream;
}

// A missing part or one of height 0 takes a single integer, any other part five, so a reader must
// look at the height before it knows how much follows.
void Write_Bounds_Record(std::string& stream, const QWidget* part) {
  if (!part || part->height() == 0) {
    put_int(stream, 0);
    return;
  }
  put_int(stream, part->height());
  put_int(stream, part->width());
  put_int(stream, part->x());
  put_int(stream, part->y());
  // Asking relative to the parent gives the part's own shown state even while the window itself is
  // still hidden.
  put_int(stream, part->isVisibleTo(part->parentWidget() ? part->parentWidget() : part->window()) ? 1 : 0);
}

void Write_Window_Layout(TVLDR_Window& window, std::string& stream) {
  // A window in an MDI area is placed by the sub-window that carries it.
  const QWidget* placed = window.parentWidget() && window.parentWidget()->inherits("QMdiSubWindow")
                              ? window.parentWidget()
                              : static_cast<const QWidget*>(&window);
  Write_Bounds_Record(stream, placed);
  const Qt::WindowStates state = placed->windowState();
  put_int(stream, state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0);
  // The popup panel, its holder, the choice pane, the search box and the search pane, the
  // information panel's companion and the information panel; a window has no popup panel and no
  // search pane yet.
  Write_Bounds_Record(stream, nullptr);
  Write_Bounds_Record(stream, nullptr);
  Write_Bounds_Record(stream, window.Choice_Pane());
  Write_Bounds_Record(stream, nullptr);
  Write_Bounds_Record(stream, nullptr);
  Write_Bounds_Record(stream, window.Info_Companion());
  Write_Bounds_Record(stream, window.Info_Panel_Widget());
  put_int(stream, window.Is_Search_Pane_Visible() ? 1 : 0);
  if (app_script::TVLDR_Control* content = window.Document_Content())
    content->Write_Pane_Layout(stream);
  else
    window.Root_Pane().Write_Pane_Layout(stream);
}

std::optional<TDesktop_Placement> Read_Desktop_Placement(int32_t stored_size, const std::string& bytes) {
  // The stored size is tested apart from the bytes really present. A block longer than the head is
  // accepted, since only the head is read here.
  if (stored_size < DESKTOP_PLACEMENT_SIZE || stored_size > MAX_DESKTOP_BLOCK) return std::nullopt;
  if (bytes.size() < size_t(DESKTOP_PLACEMENT_SIZE)) return std::nullopt;
  if (get_int(bytes, 0) != 1) return std::nullopt;
  const int32_t left = get_int(bytes, 4), top = get_int(bytes, 8), width = get_int(bytes, 12),
                height = get_int(bytes, 16);
  TDesktop_Placement placement;
  // The width alone decides the state: 0 is minimised, -1 maximised, and anything else is taken as
  // a real rectangle.
  if (width == 0) {
    placement.State = TForm_State::Minimised;
  } else if (width == -1) {
    placement.State = TForm_State::Maximised;
  } else {
    placement.State = TForm_State::Normal;
    placement.Bounds = QRect(left, top, width, height);
  }
  return placement;
}

QRect Placement_On_Screen(const QRect& stored, const QSize& desktop, const std::vector<QRect>& screens,
                          const QRect& primary_available) {
  QRect placed = stored;
  // Only corners beyond the right or bottom are pulled back; negative ones stay, as a monitor left
  // of the primary one has negative coordinates.
  if (placed.top() >= desktop.height()) placed.moveTop(0);
  if (placed.left() >= desktop.width()) placed.moveLeft(0);
  // Sizes are not clamped, so a rectangle with no area is still placed by its corner.
  const QRect probe(placed.topLeft(), QSize(std::max(placed.width(), 1), std::max(placed.height(), 1)));
  for (const QRect& screen : screens)
    if (screen.intersects(probe)) return placed;
  if (screens.empty()) return placed;
  // A rectangle that touches no screen moves to the primary screen's corner and keeps its size.
  placed.moveTopLeft(primary_available.topLeft());
  return placed;
}

}  // namespace app_shell
