/*
 * Lays out and paints a strip of tabs that wraps into rows, and turns a left-button release into a
 * selection. Changes to the list, index, positioning, size or font lead to Arrange, which may
 * reorder the tabs, recounts the rows and asks for a repaint. Tab_At and Paint walk the tabs with
 * the same arithmetic, so a change to one must be made in the other or clicks will miss what is
 * drawn. The canvas in use is kept in current_, which lets nested measuring calls share one canvas
 * and one selected font.
 */
#include "app_shell/custom_tab_control.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <memory>
#include <stdexcept>
#include <string>

#include "app_core/button_factories.h"
#include "app_display/frame_control.h"
#include "platform/ui/gdi.h"
#include "platform/ui/windows.h"

namespace app_shell {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kInactiveCaption = 0x606060u;  // RGB (96, 96, 96)

void frame_control(QPainter& painter, const platform::ui::Rect& r, int32_t category, int32_t type_and_state) {
  display::Draw_Frame_Control(painter, QRect(r.left, r.top, r.width(), r.height()), category, type_and_state);
}

// The glyph resource as a bitmap of exactly that size; raises when it is missing or of another size.
platform::ui::GdiHandle load_corner(const std::string& name, int32_t size) {
  QImage image;
  if (!app_core::Load_Glyph_Resource(name, image)) throw std::runtime_error("Bitmap resource not found: " + name);
  if (image.width() != size || image.height() != size)
    throw std::runtime_error("Bitmap resource " + name + " is not " + std::to_string(size) + " x " +
                             std::to_string(size) + " pixels");
  // Created only after both checks, so their exceptions leave no bitmap behind. The caller owns
  // the handle and must delete it.
  platform::ui::GdiHandle bitmap = platform::ui::create_bitmap(size, size, kWhite);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      platform::ui::set_bitmap_pixel(bitmap, x, y, platform::ui::colour_value(image.pixelColor(x, y)));
  return bitmap;
}

// The corner bitmaps also carry the tab's colours: in a 6 x 6 left corner, pixel (5, 5) is the
// fill and pixel (0, 5) the border.
uint32_t bottom_right_pixel(platform::ui::GdiHandle bitmap) {
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  return platform::ui::bitmap_pixel(bitmap, size.cx - 1, size.cy - 1);
}

uint32_t bottom_left_pixel(platform::ui::GdiHandle bitmap) {
  const platform::ui::Size size = platform::ui::bitmap_size(bitmap);
  return platform::ui::bitmap_pixel(bitmap, 0, size.cy - 1);
}

// The right and bottom edges are outside: a rect from 0 to 10 holds x = 9 but not x = 10, so tabs
// that touch never share a pixel.
bool contains(const platform::ui::Rect& rect, int32_t x, int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A canvas over the screen's measures, for measuring outside painting.
struct Tscreen_canvas {
  // The order of these members matters: the painter needs the image and the canvas needs the
  // painter. Destruction runs backwards, so the painter ends before its image goes.
  QImage image{1, 1, QImage::Format_RGB32};
  QPainter painter{&image};
  platform::ui::DeviceCanvas canvas{painter, frame_control};
};

}  // namespace

// ---- TTabInformation ----

TTabInformation::TTabInformation(int32_t state) {
  const bool active = state == 1;
  try {
    Left_Bitmap = load_corner(active ? "ACTIVE_LEFT" : "INACTIVE_LEFT", 6);
    Right_Bitmap = load_corner(active ? "ACTIVE_RIGHT" : "INACTIVE_RIGHT", 8);
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so a left corner already
    // loaded has to be deleted here when the right one fails.
    platform::ui::delete_object(Left_Bitmap);
    throw;
  }
  Fill_Color = bottom_right_pixel(Left_Bitmap);
  Font_Color = active ? kWhite : kInactiveCaption;
}

TTabInformation::~TTabInformation() {
  platform::ui::delete_object(Left_Bitmap);
  platform::ui::delete_object(Right_Bitmap);
}

// ---- TCustom_Tab_Control ----

TCustom_Tab_Control::TCustom_Tab_Control(QWidget* owner) : QWidget(owner) {
  // The strip paints every pixel itself and never erases first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(65, 14);
  tabs_.On_Change = [this](display::TString_List&) { Tabs_Changed(); };
}

// Cut off first, so that nothing the list does during its own destruction can call Arrange on a
// control that is half gone.
TCustom_Tab_Control::~TCustom_Tab_Control() { tabs_.On_Change = nullptr; }

void TCustom_Tab_Control::Tabs_Changed() { Arrange(); }

// Arrange may move the selected tab, so the index afterwards can differ from the one given: with
// right positioning and four tabs, index 1 ends up as 3.
void TCustom_Tab_Control::Set_Tab_Index(int32_t index) {
  if (index == tabs_.Index()) return;
  tabs_.Set_Index(index);
  Arrange();
}

void TCustom_Tab_Control::Set_Tab_Positioning(uint8_t value) {
  if (value == positioning_) return;
  positioning_ = value;
  Arrange();
}

platform::ui::GdiHandle TCustom_Tab_Control::Font_Handle() {
  // The font is described anew only when no handle is held or the widget's font has changed;
  // otherwise the held handle serves again.
  if (font_.held_handle() == nullptr || font_.description() != font()) font_.set_description(font());
  return font_.handle();
}

// Runs the work on the first canvas available: the one already in use, then measuring_, then a
// temporary one over a 1 x 1 image. In the first case the font is already selected, so nothing is
// set up or undone.
template <class Work>
auto TCustom_Tab_Control::With_Measuring_Canvas(Work work) {
  if (current_ != nullptr) return work(*current_);
  std::unique_ptr<Tscreen_canvas> screen;
  platform::ui::Canvas* canvas = measuring_;
  if (canvas == nullptr) {
    screen = std::make_unique<Tscreen_canvas>();
    canvas = &screen->canvas;
  }
  platform::ui::GdiHandle before = canvas->select_font(Font_Handle());
  // From here on nested calls, such as Text_Height inside Tab_At, take the short way out at the
  // top.
  current_ = canvas;
  // Undoes the setup even when the work throws. A current_ left set would point at a temporary
  // canvas that no longer exists.
  struct Trestore {
    TCustom_Tab_Control& control;
    platform::ui::Canvas& canvas;
    platform::ui::GdiHandle before;
    ~Trestore() {
      control.current_ = nullptr;
      canvas.select_font(before);
    }
  } restore{*this, *canvas, before};
  return work(*canvas);
}

int32_t TCustom_Tab_Control::Text_Height() {
  return With_Measuring_Canvas([](platform::ui::Canvas& canvas) { return canvas.text_extent("A").cy; });
}

// The handler gets the caption's width by reference and may replace it, for example to make room
// for a picture.
int32_t TCustom_Tab_Control::Tab_Width(int32_t index) {
  return With_Measuring_Canvas([&](platform::ui::Canvas& canvas) {
    int32_t width = canvas.text_extent(tabs_.Strings(index)).cx;
    if (On_Measure_Tab) On_Measure_Tab(*this, canvas, index, width);
    return width;
  });
}

// With left positioning the selected tab is made to open its row. Arrange places it before the
// first tab of the last row, and without this rule a narrow tab could slip into free space at the
// end of the row above.
bool TCustom_Tab_Control::Starts_Row(int32_t index) const {
  return positioning_ == Positioning_Left && index == tabs_.Index() && index != 0;
}

// Returns the tab under the point, or -1, and sets tab_rect only on a hit. counted_rows_ is
// updated only when the walk gets past the last tab.
int32_t TCustom_Tab_Control::Tab_At(int32_t x, int32_t y, std::vector<int32_t>* rows, platform::ui::Rect& tab_rect) {
  return With_Measuring_Canvas([&](platform::ui::Canvas&) {
    // The 2 stands for the frame's top and bottom border pixels, as the two 1s in the width below
    // stand for its sides. With side margins of 4 and a 30-pixel caption, a tab is 4 + 1 + 30 + 4
    // + 1 = 40 wide.
    const int32_t row_height = Inner_Margins.top + Text_Height() + Inner_Margins.bottom + 2;
    platform::ui::Rect rect{Outer_Margins.left, Outer_Margins.top, 0, Outer_Margins.top + row_height};
    int32_t row = 1;
    const int32_t limit = width() - Outer_Margins.right;
    for (int32_t i = 0; i < tabs_.Count(); ++i) {
      const int32_t tab_width = Tab_Width(i);
      rect.right = rect.left + Inner_Margins.left + 1 + tab_width + Inner_Margins.right + 1;
      // The first tab never wraps, however narrow the strip, so no row is empty. When rows are
      // asked for, the forced break is left out, because Arrange needs to know where tabs wrap by
      // width alone.
      if (i > 0 && (rect.right > limit || (rows == nullptr && Starts_Row(i)))) {
        rect.left = Outer_Margins.left;
        rect.right = rect.left + Inner_Margins.left + 1 + tab_width + Inner_Margins.right + 1;
        rect.top += row_height + Row_Gap;
        rect.bottom += row_height + Row_Gap;
        ++row;
      }
      if (rows != nullptr) (*rows)[size_t(i)] = row;
      if (contains(rect, x, y)) {
        tab_rect = rect;
        return i;
      }
      // The gap belongs to no tab, so a click in it selects nothing.
      rect.left = rect.right + Tab_Gap;
    }
    // The walk counted the rows it passed; only Count_Rows keeps that count.
    counted_rows_ = row;
    return int32_t(-1);
  });
}

void TCustom_Tab_Control::Count_Rows(std::vector<int32_t>* rows) {
  if (tabs_.Count() == 0) {
    Row_Count = 0;
    return;
  }
  // Tab_At writes into the vector by index, so it must have its full size first.
  if (rows != nullptr) rows->assign(size_t(tabs_.Count()), 0);
  platform::ui::Rect ignored;
  // The point lies far outside the strip, so no tab is hit and the walk runs to its end, where the
  // rows are counted.
  Tab_At(999999, 999999, rows, ignored);
  Row_Count = counted_rows_;
}

int32_t TCustom_Tab_Control::Needed_Height() {
  // Without this return an empty strip would still ask for its outer margins, less one row gap.
  // With rows 16 high, three rows, outer margins of 2 and 0 and a gap of 1, the result is 48 + 2 +
  // 2 = 52.
  if (Row_Count == 0) return 0;
  const int32_t row_height = Text_Height() + Inner_Margins.top + Inner_Margins.bottom + 2;
  return row_height * Row_Count + Outer_Margins.top + Outer_Margins.bottom + (Row_Count - 1) * Row_Gap;
}

// The target counts positions after the removal: moving 1 to 3 in A B C D gives A C D and then A C
// D B. Text and object are read before the deletion; setting the index is left to Arrange.
void TCustom_Tab_Control::Move_Tab(int32_t from, int32_t to) {
  const std::string text = tabs_.Strings(from);
  void* object = tabs_.Objects(from);
  tabs_.Delete(from);
  tabs_.Insert(to, text, object);
}

void TCustom_Tab_Control::Arrange() {
  // The reordering below changes the list; its notification stays off until the end, in all cases.
  auto notify = std::move(tabs_.On_Change);
  // A moved-from std::function may still hold a target, so it is emptied outright. Otherwise each
  // deletion and insertion below could call Arrange again from within itself.
  tabs_.On_Change = nullptr;
  struct Treattach {
    display::TIndexed_StringList& tabs;
    std::function<void(display::TString_List&)>& notify;
    ~Treattach() { tabs.On_Change = std::move(notify); }
  } reattach{tabs_, notify};

  const int32_t last = tabs_.Count() - 1;
  const int32_t selected = tabs_.Index();
  switch (positioning_) {
    case Positioning_None:
      break;
    case Positioning_Right:
    case Positioning_Left:
      // Both positionings first bring the selected tab to the end; the others keep their order.
      if (selected >= 0 && selected != last) {
        Move_Tab(selected, last);
        tabs_.Set_Index(last);
      }
      // Looks for the start of the last row and puts the selected tab there. With A B C D E and B
      // selected, the list is now A C D E B; if the rows are 1 1 1 2 2, first stops at 3 and the
      // result is A C D B E with index 3.
      if (positioning_ == Positioning_Left && selected >= 0) {
        std::vector<int32_t> rows;
        Count_Rows(&rows);
        int32_t first = last;
        while (first > 0 && rows[size_t(first)] == rows[size_t(first - 1)]) --first;
        if (first != last) {
          Move_Tab(last, first);
          tabs_.Set_Index(first);
        }
      }
      break;
    default:
      throw std::logic_error("Assertion failure in tab_controls");
  }
  // Counted again because the order may have changed, and this time with the forced break that
  // painting uses.
  Count_Rows(nullptr);
  update();
}

void TCustom_Tab_Control::Draw_Tab_Frame(platform::ui::Canvas& canvas, const platform::ui::Rect& tab_rect,
                                         bool selected, platform::ui::GdiHandle left_bitmap,
                                         platform::ui::GdiHandle right_bitmap) {
  platform::ui::Rect rect = tab_rect;
  const uint32_t fill = bottom_right_pixel(left_bitmap);
  const uint32_t border = bottom_left_pixel(left_bitmap);
  // The frame of an unselected tab starts one pixel above the rectangle that Tab_At tests.
  if (!selected) rect.top -= 1;
  // The frame: a one-pixel border round a filled inside.
  canvas.fill_rect(rect, border);
  canvas.fill_rect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, fill);
  const platform::ui::Size left_size = platform::ui::bitmap_size(left_bitmap);
  canvas.draw_bitmap(left_bitmap, {0, 0, left_size.cx, left_size.cy},
                     {rect.left, rect.top, rect.left + left_size.cx, rect.top + left_size.cy});
  // The selected tab opens into the band below it.
  if (selected) canvas.line({rect.left + 1, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1}, fill);
  // The right corner overhangs the tab by 3 pixels with its shadow.
  const platform::ui::Size right_size = platform::ui::bitmap_size(right_bitmap);
  // For a corner 8 wide on a tab ending at 100, the corner starts at 95 and reaches 103.
  const int32_t right_left = rect.right - (right_size.cx - 3);
  canvas.draw_bitmap(right_bitmap, {0, 0, right_size.cx, right_size.cy},
                     {right_left, rect.top, right_left + right_size.cx, rect.top + right_size.cy});
  // Carries the shadow on below the corner and stops above the tab's last pixel row, where the
  // row's black line runs.
  canvas.fill_rect({rect.right, rect.top + right_size.cy, rect.right + 3, rect.bottom - 1},
                   bottom_right_pixel(right_bitmap));
}

void TCustom_Tab_Control::Draw_Tab_Text(platform::ui::Canvas& canvas, int32_t index, int32_t x, int32_t y,
                                        uint32_t colour) {
  bool handled = false;
  // A handler that draws the caption itself must set handled, or the plain text is drawn over its
  // work.
  if (On_Draw_Tab) On_Draw_Tab(*this, canvas, index, x, y, handled);
  if (!handled) canvas.text_out(x, y, tabs_.Strings(index), colour);
}

void TCustom_Tab_Control::Paint(platform::ui::Canvas& canvas) {
  // Both sets of corners are loaded before anything is drawn, so a missing bitmap throws while the
  // strip is still untouched.
  const TTabInformation inactive(0);
  const TTabInformation active(1);
  platform::ui::GdiHandle before = canvas.select_font(Font_Handle());
  platform::ui::Canvas* measuring_before = current_;
  // Text_Height and Tab_Width now measure on the canvas being painted, with the font selected
  // above.
  current_ = &canvas;
  struct Trestore {
    TCustom_Tab_Control& control;
    platform::ui::Canvas& canvas;
    platform::ui::GdiHandle font;
    platform::ui::Canvas* measuring;
    ~Trestore() {
      control.current_ = measuring;
      canvas.select_font(font);
    }
  } restore{*this, canvas, before, measuring_before};

  const int32_t client_width = width(), client_height = height();
  canvas.fill_rect({0, 0, client_width, client_height}, kWhite);
  const int32_t text_height = Text_Height();
  const int32_t row_height = Inner_Margins.top + text_height + Inner_Margins.bottom + 2;
  // Each row's black line is drawn before its tabs, so that the selected tab can paint over its
  // part of it and look open below.
  canvas.line({0, Outer_Margins.top + row_height - 1}, {client_width, Outer_Margins.top + row_height - 1}, kBlack);
  int32_t caption_y = Outer_Margins.top + Inner_Margins.top;

  platform::ui::Rect rect{Outer_Margins.left, Outer_Margins.top, 0, Outer_Margins.top + row_height};
  const int32_t limit = client_width - Outer_Margins.right;
  for (int32_t i = 0; i < tabs_.Count(); ++i) {
    const int32_t tab_width = Tab_Width(i);
    rect.right = rect.left + Inner_Margins.left + 1 + tab_width + Inner_Margins.right + 1;
    if (i > 0 && (rect.right > limit || Starts_Row(i))) {
      rect.left = Outer_Margins.left;
      rect.right = rect.left + Inner_Margins.left + 1 + tab_width + Inner_Margins.right + 1;
      rect.top += row_height + Row_Gap;
      rect.bottom += row_height + Row_Gap;
      canvas.line({0, rect.bottom - 1}, {client_width, rect.bottom - 1}, kBlack);
      caption_y += row_height + Row_Gap;
    }
    const bool selected = i == tabs_.Index();
    const TTabInformation& look = selected ? active : inactive;
    Draw_Tab_Frame(canvas, rect, selected, look.Left_Bitmap, look.Right_Bitmap);
    Draw_Tab_Text(canvas, i, rect.left + Inner_Margins.left + 1, caption_y, look.Font_Color);
    rect.left = rect.right + Tab_Gap;
  }
  // Everything under the last row takes the active tab's fill. Without tabs it begins below the
  // first row's place, since rect starts out there.
  canvas.fill_rect({0, rect.bottom, client_width, client_height}, active.Fill_Color);
}

void TCustom_Tab_Control::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::ui::DeviceCanvas canvas(painter, frame_control);
  try {
    Paint(canvas);
  } catch (const std::exception&) {
    // Without its corner bitmaps the strip stays unpainted this time.
  }
}

void TCustom_Tab_Control::resizeEvent(QResizeEvent* event) {
  // A new width can change the wrapping. The rows are recounted before On_Resize runs, so a
  // handler that calls Needed_Height gets the new value.
  Arrange();
  QWidget::resizeEvent(event);
  if (On_Resize) On_Resize(*this);
}

void TCustom_Tab_Control::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) Arrange();
}

void TCustom_Tab_Control::mousePressEvent(QMouseEvent* event) {
  // The press is taken so that the release comes here; it selects nothing.
  event->accept();
}

void TCustom_Tab_Control::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TCustom_Tab_Control::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int32_t x, int32_t y) {
  if (button != Qt::LeftButton) return;
  platform::ui::Rect tab_rect;
  int32_t index = Tab_At(x, y, nullptr, tab_rect);
  if (index < 0) return;
  bool allow = true;
  // The handler can refuse the change by clearing allow; tab_rect is in the strip's own
  // coordinates.
  if (On_Changing) On_Changing(*this, index, tab_rect, allow);
  if (!allow) return;
  Set_Tab_Index(index);
  // Also called when the clicked tab was already selected. Arrange may have moved the tab by now,
  // so index no longer tells where it is.
  if (On_Change) On_Change(*this);
}

}  // namespace app_shell
