/*
 * Shows a rendered picture, such as a map, in a scroll area with hot spots, and lets the user
 * select, copy, print, measure and look up places on it. Set_BMP_Key has the reference work render
 * a key; the inner layer paints the result and passes the mouse back in picture coordinates. One
 * current spot supplies the topic, the blue frame and the double click's target. A view can also
 * be a small overview of another: Fit_Map_Rectangle sizes its red rectangle, and
 * Follow_View_Scroll and Scroll_To_Map_Rectangle keep the two in step. Owners hear of changes
 * through the On_ callbacks.
 */
#include "app_panes/picture_view.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app_core/command_state.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/preferences.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/control_routines.h"
#include "app_display/default_printer.h"
#include "app_display/editor_printing.h"
#include "app_display/search_source.h"
#include "app_panes/full_screen_viewer.h"
#include "app_panes/popup_panel.h"
#include "app_script/link_opening.h"
#include "engine_refs/section_hits.h"
#include "foundation/data_kinds.h"
#include "foundation/message_accessors.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/toolkit_text.h"

namespace app_panes {

namespace {

// A drag shows its rectangle or line once it spans more than this in either direction.
constexpr int32_t MIN_DRAG = 7;
// A step of the scrolling keys and commands.
constexpr int32_t SCROLL_STEP = 8;

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The inverting dotted pen of the selection and the distance line.
QPen inverting_pen() {
  // The pen is plain black by itself. It inverts because Paint_Marks sets the NotDestination
  // raster mode before drawing with it.
  QPen pen(Qt::black, 2, Qt::DotLine);
  return pen;
}

// The paint layer over the picture: it draws the picture and the marks, and passes the mouse to
// the view in picture coordinates (its own coordinates are the picture's).
class Tpicture_layer final : public QWidget {
 public:
  explicit Tpicture_layer(TBMPView* view) : QWidget(view), view_(view) {
    // Without tracking, moves would arrive just while a button is held, and the hand cursor and
    // spot hints would not follow a hovering mouse.
    setMouseTracking(true);
    // Qt skips erasing the background. That works because the layer is kept at the picture's size,
    // so the image covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, view_->Picture());
    // The marks come after the picture because the selection and the distance line invert the
    // pixels already painted.
    view_->Paint_Marks(painter);
  }
  void mousePressEvent(QMouseEvent* event) override { view_->Picture_Mouse_Down(event->button(), event->pos()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    view_->Picture_Mouse_Move(event->buttons(), event->modifiers(), event->pos());
  }
  void mouseReleaseEvent(QMouseEvent* event) override { view_->Picture_Mouse_Up(event->button(), event->pos()); }
  // The second press of a double click is a press too (its point is the one the double click asks
  // about), then the double click.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    view_->Picture_Mouse_Down(event->button(), event->pos());
    view_->Picture_Double_Click(event->pos());
  }

 private:
  // The view is also the layer's parent, so it outlives the layer.
  TBMPView* view_;
};

}  // namespace

// ---- Hot spots ----

THot_Spot::THot_Spot(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  // The paint layer under the label takes the mouse; the layer shows the label's hint.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAutoFillBackground(false);
}

void THot_Spot::Set_RecLeft(int32_t value) {
  rec_left_ = value;
  // The label sits 3 pixels inside the logical edge, while rec_left_ keeps the edge itself.
  move(value + 3, y());
}

void THot_Spot::Set_RecTop(int32_t value) {
  rec_top_ = value;
  move(x(), value + 3);
}

void THot_Spot::Set_RecRight(int32_t value) {
  rec_right_ = value;
  // The width is worked out from the label's present x, so the left edge has to be set before the
  // right one. With left 10 the label is at 13, and right 50 gives a width of 34, ending 3 pixels
  // inside the edge.
  resize(std::max(0, value - x() - 3), height());
}

void THot_Spot::Set_RecBottom(int32_t value) {
  rec_bottom_ = value;
  // Depends on the top edge in the same way: set the top first.
  resize(width(), std::max(0, value - y() - 3));
}

void THot_Spot::Set_Rect(const QRect& rect) {
  rec_left_ = rect.left();
  rec_top_ = rect.top();
  // The right and bottom edges are stored as exclusive, one past the last pixel, unlike
  // QRect::right() and QRect::bottom(). The hit test in Picture_Mouse_Down relies on that.
  rec_right_ = rect.left() + rect.width();
  rec_bottom_ = rect.top() + rect.height();
  setGeometry(rect);
}

void THot_Spot::Set_Topic_String(const std::string& text) {
  topic_string_ = text;
  // A leading "^" marks a place and is left out of the hint; topic_string_ keeps it.
  setToolTip(platform::ui::toolkit_text(!text.empty() && text[0] == '^' ? text.substr(1) : text));
}

// ---- The distance ----

std::string Map_Distance_Text(uint32_t scale, int32_t dx, int32_t dy, bool us_units, bool metric_units) {
  // The distance is in ten-thousandths of a mile, scale being that measure for one pixel. Scale
  // 100 with dx 30 and dy 40 gives 100 * 50 = 5000, half a mile. The products are taken as doubles
  // so that long drags do not overflow.
  const double d = double(scale) * std::sqrt(double(dx) * dx + double(dy) * dy);
  double u = d, m = d;
  std::string us_unit, metric_unit, us_single, metric_single;
  if (us_units) {
    us_unit = "miles", us_single = "mile";
    // A value under 10000 is less than one whole unit, so the next smaller unit is used. The 5000
    // above becomes 26,400,000, which is 2640 feet after the division below; less than one foot
    // goes on to inches.
    if (u < 10000) u *= 5280, us_unit = "feet", us_single = "foot";
    if (us_unit == "feet" && u < 10000) u *= 12, us_unit = "inches", us_single = "inch";
  }
  if (metric_units) {
    // Kilometres step down to metres and then centimetres in the same way: 5000 becomes 8046.72,
    // under one kilometre, and ends as 804 meters.
    m = d * 1.609344, metric_unit = "Km", metric_single = "Km";
    if (m < 10000) m *= 1000, metric_unit = "meters", metric_single = "meter";
    if (metric_unit == "meters" && m < 10000) m *= 100, metric_unit = "cm", metric_single = "cm";
  }
  u /= 10000;
  m /= 10000;
  // Zero for a drag of no length or a zero scale. It holds without metric units too, since m then
  // still carries the plain distance.
  if (!(m > 0)) return std::string();
  // The number is cut, not rounded, when shown, so anything from 1 up to just under 2 reads as 1
  // and takes the singular.
  if (int64_t(m) == 1 && metric_units) metric_unit = metric_single;
  if (int64_t(u) == 1 && us_units) us_unit = us_single;
  const std::string us_text = foundation::utility::Thousands_Text(int64_t(u)) + " " + us_unit;
  const std::string metric_text = foundation::utility::Thousands_Text(int64_t(m)) + " " + metric_unit;
  if (us_units && metric_units) return us_text + "\r\n" + metric_text;
  if (metric_units) return metric_text;
  return us_text;
}

// ---- The view ----

TBMPView::TBMPView(QWidget* owner, int32_t script_class_index, uint8_t render_kind)
    : QScrollArea(owner), script_class_index_(script_class_index), render_kind_(render_kind) {
  setFrameShape(QFrame::NoFrame);
  // The layer must keep the picture's size rather than stretch to the viewport, because its
  // coordinates serve as picture coordinates.
  setWidgetResizable(false);
  setFocusPolicy(Qt::StrongFocus);
  layer_ = new Tpicture_layer(this);
  layer_->resize(0, 0);
  // The scroll area owns the layer from here on and deletes it.
  setWidget(layer_);
}

TBMPView::~TBMPView() {
  Free_Distance_Hint();
  // The spots are children of the layer, which the base class destroys later, so deleting them
  // here comes before Qt would do it.
  Clear_Hot_Spots();
}

void TBMPView::Set_Picture(foundation::TXBitmap* picture) {
  Set_Picture_Image(picture ? display::Bitmap_Image(picture->Handle()) : QImage());
}

void TBMPView::Set_Picture_Image(const QImage& image) {
  picture_ = image.convertToFormat(QImage::Format_RGB32);
  // Resizing the layer sets the scroll range as well as the painted area. A null image leaves an
  // empty layer.
  layer_->resize(picture_.size());
  hide_selection();
  hide_distance_line();
  layer_->update();
}

void TBMPView::Set_Scale(int32_t x, int32_t y) {
  XScale = x;
  YScale = y;
}

void TBMPView::Add_Hot_Spot(const tagRECT& rectangle, int32_t first_value, bool is_location,
                            const std::vector<std::string>& names) {
  if (names.empty()) return;
  auto* spot = new THot_Spot(layer_);
  // The incoming right and bottom are exclusive while QRect's corner is inclusive, hence the -1.
  // Left 10 and right 50 give a width of 40, and Set_Rect stores 50 again as the right edge.
  spot->Set_Rect(QRect(QPoint(rectangle.left, rectangle.top), QPoint(rectangle.right - 1, rectangle.bottom - 1)));
  spot->Topic = first_value;
  spot->Set_Topic_String(names.front());
  for (const std::string& name : names) spot->Topic_List << platform::ui::toolkit_text(name);
  // A place the renderer marked (its first name led by "^") is searched for on a double click;
  // any other hot spot opens its topic's article.
  spot->Is_Location = is_location;
  // Find_Hot_Spot searches this text and counts on the ", " between the names; change the
  // separator in both places.
  spot->Joined_Text = platform::ui::stored_text(spot->Topic_List.join(", "));
  // The label's hint names every name it stands for.
  spot->setToolTip(platform::ui::toolkit_text(spot->Joined_Text));
  spot->show();
  hot_spots_.push_back(spot);
}

void TBMPView::Refresh() {
  Scale_Hot_Spots();
  layer_->update();
}

// Converts the spots from the coordinate extent given by Set_Scale to the picture's pixels. With
// XScale 1000 and a picture 500 wide, a left edge of 200 becomes 100.
void TBMPView::Scale_Hot_Spots() {
  const int32_t width = picture_.width(), height = picture_.height();
  // Zero means that no scale was given: the spots are then taken to be in picture pixels already,
  // and the factor is 1.
  if (XScale == 0) XScale = width;
  if (YScale == 0) YScale = height;
  if (XScale == 0 || YScale == 0) return;
  // Rounded half to even, as the rounding of the floating-point unit does.
  const auto scaled = [](int32_t value, int32_t from, int32_t to) {
    return int32_t(std::nearbyint(double(value) / double(from) * double(to)));
  };
  for (THot_Spot* spot : hot_spots_) {
    const int32_t left = scaled(spot->RecLeft(), XScale, width), top = scaled(spot->RecTop(), YScale, height);
    const int32_t right = scaled(spot->RecRight(), XScale, width), bottom = scaled(spot->RecBottom(), YScale, height);
    // The left and top edges go before the right and bottom ones, because the label's size is
    // computed from its position.
    spot->Set_RecLeft(left);
    spot->Set_RecTop(top);
    spot->Set_RecRight(right);
    spot->Set_RecBottom(bottom);
  }
}

void TBMPView::Clear_Hot_Spots() {
  for (THot_Spot* spot : hot_spots_) delete spot;
  hot_spots_.clear();
  // The current spot points into the list just deleted, so it has to be dropped along with it.
  current_ = nullptr;
  current_index_ = -1;
}

// The spots belong to the old work and go with it, but nothing is rendered here. Set the work
// before calling Set_BMP_Key, which reads it.
void TBMPView::Set_RefWork(int32_t work) {
  if (work == ref_work_) return;
  Clear_Hot_Spots();
  ref_work_ = work;
}

void TBMPView::Set_BMP_Render_Interface(std::unique_ptr<display::TBMP_Render_Interface> render) {
  render_ = std::move(render);
}

// Resets the view and then renders the new key. A negative key is ignored and leaves the present
// picture as it is; an unknown work or a missing renderer clears the spots and marks but renders
// nothing.
void TBMPView::Set_BMP_Key(int32_t key) {
  if (key < 0) return;
  Clear_Hot_Spots();
  MapX = MapY = 0;
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  hide_selection();
  hide_distance_line();
  Free_Distance_Hint();
  bmp_key_ = key;
  // Cleared before rendering so that a scale left from the previous picture is not applied to the
  // new spots.
  XScale = YScale = 0;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (render_ && ref_work_ >= 0 && ref_work_ < list.Count()) {
    render_->Reference_Work = ref_work_;
    list.Get_Item(ref_work_)->Render_Key(render_kind_, uint32_t(key), render_.get(), false);
  }
  // Picture and spots are read from here on, so rendering has to have delivered them by the time
  // Render_Key returns.
  layer_->resize(picture_.size());
  current_index_ = 0;
  if (!hot_spots_.empty()) {
    // The first spot is made current directly rather than through make_current, so the owner is
    // told of the topic but the picture is not centred on it.
    current_ = hot_spots_.front();
    topic_changed();
  }
}

std::string TBMPView::Topic_String() const { return current_ ? current_->Topic_String() : std::string(); }

std::string TBMPView::Topic_List_String() const { return current_ ? current_->Joined_Text : std::string(); }

int32_t TBMPView::Topic() const { return current_ ? current_->Topic : -1; }

// The one path by which a chosen spot becomes current after loading. The old and the new frames
// are both invalidated, with a margin for the pen, and the topic change is announced after
// current_ is set so that a handler reads the new topic. An index out of range leaves no current
// spot.
void TBMPView::make_current(int32_t index, bool centre) {
  if (current_) layer_->update(current_->Rect().adjusted(-2, -2, 3, 3));
  current_index_ = index;
  current_ = index >= 0 && index < int32_t(hot_spots_.size()) ? hot_spots_[size_t(index)] : nullptr;
  topic_changed();
  if (current_) layer_->update(current_->Rect().adjusted(-2, -2, 3, 3));
  if (centre) Center_Hot_Spot();
}

void TBMPView::Set_Topic_String(const std::string& text) {
  int32_t index = -1;
  // While the mouse is down the picture is not centred, so it does not jump away under the
  // pointer.
  if (Find_Hot_Spot(text, index)) make_current(index, !mouse_down_);
}

void TBMPView::Set_Topic(int32_t topic) {
  if (hot_spots_.empty() || (current_ && current_->Topic == topic)) return;
  // Topic -1 drops the current spot without announcing a topic change.
  if (topic == -1) {
    if (current_) layer_->update(current_->Rect().adjusted(-2, -2, 3, 3));
    current_ = nullptr;
    current_index_ = 0;
    return;
  }
  for (size_t i = 0; i < hot_spots_.size(); ++i)
    if (hot_spots_[i]->Topic == topic) return make_current(int32_t(i), true);
}

bool TBMPView::Find_Hot_Spot(const std::string& text, int32_t& index) const {
  if (hot_spots_.empty()) return false;
  const std::string wanted = upper(text);
  // The text already names the current spot in full, so reporting nothing found spares the caller
  // a needless change and keeps the scroll position.
  if (current_ && upper(current_->Joined_Text) == wanted) return false;
  // Separators on both sides make whole names match: "Dan" is found in "Bethel, Dan" but not in
  // "Danville". The list itself gets the same separators so that its first and last names match as
  // well.
  const std::string needle = ", " + wanted + ", ";
  for (size_t i = 0; i < hot_spots_.size(); ++i) {
    if ((", " + upper(hot_spots_[i]->Joined_Text) + ", ").find(needle) != std::string::npos) {
      index = int32_t(i);
      return true;
    }
  }
  return false;
}

void TBMPView::Next_Hot_Spot() {
  if (hot_spots_.empty()) return;
  const int32_t count = int32_t(hot_spots_.size());
  // Wraps round: with 5 spots, index 4 goes on to 0. Prior_Hot_Spot goes from 0, or from -1 when
  // none is chosen, to 4.
  make_current(current_index_ + 1 >= count ? 0 : current_index_ + 1, true);
}

void TBMPView::Prior_Hot_Spot() {
  if (hot_spots_.empty()) return;
  make_current(current_index_ <= 0 ? int32_t(hot_spots_.size()) - 1 : current_index_ - 1, true);
}

void TBMPView::Select_Hot_Spot_Index(int32_t index) {
  if (hot_spots_.empty()) return;
  make_current(index, false);
}

void TBMPView::Center_Hot_Spot() {
  if (!current_) return;
  const int32_t width = picture_.width(), height = picture_.height();
  // Gives the scroll position that puts the spot's middle in the middle of the viewport. A spot
  // from 300 to 400 in a viewport of 200 gives 300 + 50 - 100 = 250. A spot spanning the whole
  // picture gives 0, and the scroll bar itself limits values beyond its range.
  const auto centre = [](int32_t low, int32_t high, int32_t size, int32_t client) {
    if (high - low + 1 >= size) return 0;
    return low + (std::min(high, size) - low) / 2 - client / 2;
  };
  horizontalScrollBar()->setValue(centre(current_->RecLeft(), current_->RecRight(), width, viewport()->width()));
  verticalScrollBar()->setValue(centre(current_->RecTop(), current_->RecBottom(), height, viewport()->height()));
  notify(1);
  layer_->update();
}

void TBMPView::Scroll_Left() {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - SCROLL_STEP);
  // Sent even when the bar is already at its end and nothing moved.
  notify(1);
}
void TBMPView::Scroll_Right() {
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + SCROLL_STEP);
  notify(1);
}
void TBMPView::Scroll_Up() {
  verticalScrollBar()->setValue(verticalScrollBar()->value() - SCROLL_STEP);
  notify(1);
}
void TBMPView::Scroll_Down() {
  verticalScrollBar()->setValue(verticalScrollBar()->value() + SCROLL_STEP);
  notify(1);
}

void TBMPView::clamp_map_rectangle() {
  MapX = std::max(0, MapX);
  MapY = std::max(0, MapY);
  // Stops one pixel short so that the outline's far side stays on the picture. With a width of 300
  // and a rectangle of 50, MapX 280 becomes 249, and 249 + 50 is 299, the last column.
  if (MapX + RecWidth > picture_.width()) MapX = picture_.width() - RecWidth - 1;
  if (MapY + RecHeight > picture_.height()) MapY = picture_.height() - RecHeight - 1;
}

// Called on the overview with the main view as the argument. The rectangle takes the share of the
// picture that the other viewport shows: 400 of 2000 pixels on an overview 300 wide gives 60.
void TBMPView::Fit_Map_Rectangle(TBMPView* other) {
  if (!other) return;
  const QImage& theirs = other->Picture();
  if (theirs.width() > 0 && theirs.height() > 0) {
    RecWidth = int32_t(std::nearbyint(double(other->viewport()->width()) / theirs.width() * picture_.width()));
    RecHeight = int32_t(std::nearbyint(double(other->viewport()->height()) / theirs.height() * picture_.height()));
  } else {
    RecWidth = RecHeight = 1;
  }
  // Acts as an overview just when the picture is smaller than the other in both directions.
  // Painting, dragging and the cursor all depend on this flag.
  overview_ = picture_.width() < theirs.width() && picture_.height() < theirs.height();
  clamp_map_rectangle();
  layer_->update();
}

void TBMPView::Follow_View_Scroll(TBMPView* main) {
  if (!main || main->Picture().width() <= 0 || main->Picture().height() <= 0) return;
  // The main view's scroll position brought down to this picture's size: 500 of 2000 on an
  // overview 300 wide gives 75.
  MapX = int32_t(std::nearbyint(double(picture_.width()) * main->horizontalScrollBar()->value() / main->Picture().width()));
  MapY = int32_t(std::nearbyint(double(picture_.height()) * main->verticalScrollBar()->value() / main->Picture().height()));
  Keep_Map_Rectangle_Visible();
  layer_->update();
}

// The reverse of Follow_View_Scroll, called on the main view: MapX 75 of 300 gives a scroll
// position of 500 in a picture 2000 wide.
void TBMPView::Scroll_To_Map_Rectangle(TBMPView* overview) {
  if (!overview || overview->Picture().width() <= 0 || overview->Picture().height() <= 0) return;
  const bool was = notifying_;
  // Keeps scrollContentsBy from reporting this scroll, which would send the rectangle's own move
  // back to the overview. The former value is restored afterwards because the call may come from
  // within a notification.
  notifying_ = true;
  horizontalScrollBar()->setValue(
      int32_t(std::nearbyint(double(picture_.width()) * overview->MapX / overview->Picture().width())));
  verticalScrollBar()->setValue(
      int32_t(std::nearbyint(double(picture_.height()) * overview->MapY / overview->Picture().height())));
  notifying_ = was;
  layer_->repaint();
}

void TBMPView::Keep_Map_Rectangle_Visible() {
  if (!overview_) return;
  if (MapX + RecWidth > picture_.width()) MapX = picture_.width() - RecWidth - 1;
  if (MapY + RecHeight > picture_.height()) MapY = picture_.height() - RecHeight - 1;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (MapX + RecWidth > h->value() + viewport()->width()) h->setValue(MapX + RecWidth - viewport()->width());
  // Checked after the right edge, so the left edge wins when the rectangle is wider than the
  // viewport. The top wins over the bottom in the same way.
  if (MapX < h->value()) h->setValue(MapX);
  if (MapY + RecHeight > v->value() + viewport()->height()) v->setValue(MapY + RecHeight - viewport()->height());
  if (MapY < v->value()) v->setValue(MapY);
}

void TBMPView::Copy_Picture() {
  if (picture_.isNull()) return;
  const QImage copied = selection_shown_ ? picture_.copy(Selection()) : picture_;
  app_core::Copy_Bitmap_To_Clipboard(copied);
  app_core::Enable_Clear_Commands(true);
}

bool TBMPView::Print_Picture(const std::string& caption) {
  if (picture_.isNull()) return false;
  if (!selection_shown_) return display::Print_Bitmap(display::Default_Printer(), picture_, ref_work_, caption);
  std::string region = foundation::Msg_Selected_Region_1222();
  const size_t at = region.find("$1");
  // The caption takes the place of "$1" in the message; a message without it is printed unchanged.
  if (at != std::string::npos) region.replace(at, 2, caption);
  return display::Print_Bitmap(display::Default_Printer(), picture_.copy(Selection()), ref_work_, region);
}

void TBMPView::Show_Full_Screen() {
  // The hint is a tool tip window of its own, so it is removed before the viewer covers the
  // screen.
  Free_Distance_Hint();
  TFull_Screen_Viewer viewer(picture_, window());
  viewer.showFullScreen();
  viewer.exec();
}

// Builds the search text for the current spot. With the map name "Canaan" and the topic "Dan" it
// is LOCATION(Canaan;Dan) after the leading \x02. If the map's name cannot be had, the part before
// the semicolon stays empty.
std::string TBMPView::Location_Query() const {
  std::string entry;
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (ref_work_ >= 0 && ref_work_ < list.Count() && bmp_key_ >= 0) {
    try {
      const std::vector<std::string> names = list.Get_Item(ref_work_)->Map_Names();
      if (size_t(bmp_key_) < names.size()) entry = names[size_t(bmp_key_)];
    } catch (const std::exception&) {
    }
  }
  return std::string(1, '\x02') + "LOCATION(" + entry + ";" + Topic_String() + ")";
}

// Opens the first hit of the location search. False means there is no current spot or valid work,
// or that the search found nothing or failed.
bool TBMPView::Search_Location() {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  if (!current_ || ref_work_ < 0 || ref_work_ >= list.Count()) return false;
  std::unique_ptr<app_core::TSearch_Hit_List> hits;
  try {
    hits.reset(display::Search_Book(Location_Query(), list.Get_Item(ref_work_)->Short_Name(), false, 0));
    if (!hits || hits->Count() == 0) return false;
    std::unique_ptr<Tsection_hit_base> first(hits->Get_Hit(0));
    if (!first) return false;
    display::TClicked_Reference reference;
    reference.Work = hits->Reference_Work();
    reference.Kind = hits->Data_Kind();
    reference.Key = int32_t(first->key());
    reference.Key_Text = app_core::Reference_Text_For_Kind(reference.Work, reference.Kind, reference.Key);
    if (On_Open_Reference) {
      // Lives for the length of the handler call, which marks what opens as coming from a link.
      app_script::TLink_Open_Scope link;
      On_Open_Reference(reference);
    }
    return true;
  } catch (const std::exception&) {
    // A location search that fails is given up without a word.
    return false;
  }
}

void TBMPView::Free_Distance_Hint() {
  if (hint_) delete hint_.data();
  hint_ = nullptr;
}

// ---- Notifications ----

void TBMPView::notify(int32_t key) {
  if (On_View_Notification) On_View_Notification(key);
}

void TBMPView::topic_changed() {
  if (On_Topic_Change) On_Topic_Change();
}

void TBMPView::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  // A scroll that the view did not start itself (its bars, the wheel) is told like its own.
  if (!notifying_ && !mouse_down_) {
    // A handler that scrolls this view in turn comes back here; the flag keeps that from notifying
    // again.
    notifying_ = true;
    notify(1);
    notifying_ = false;
  }
}

void TBMPView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  notify(2);
}

// ---- Marks ----

QRect TBMPView::hot_rect(THot_Spot* spot) const { return spot ? spot->Rect() : QRect(); }

void TBMPView::Paint_Marks(QPainter& painter) {
  if (overview_) {
    painter.setPen(QPen(Qt::red, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(MapX, MapY, RecWidth, RecHeight);
    // An overview shows the rectangle alone, without spot frame, selection or distance line.
    return;
  }
  // A spot that covers the whole picture gets no frame: in a picture of 640 by 480, one from 0, 0
  // to 640, 480 fails all four tests.
  if (current_ && (current_->RecLeft() > 0 || current_->RecTop() > 0 || current_->RecRight() < picture_.width() - 1 ||
                   current_->RecBottom() < picture_.height() - 1)) {
    painter.setPen(QPen(Qt::blue, 3));
    painter.setBrush(Qt::NoBrush);
    // Inside the frame: the pen's width lies within the rectangle.
    painter.drawRect(hot_rect(current_).adjusted(1, 1, -1, -1));
  }
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.setPen(inverting_pen());
  if (selection_shown_) painter.drawRect(Selection());
  if (line_shown_) painter.drawLine(line_start_, line_end_);
}

void TBMPView::hide_selection() {
  if (!selection_shown_) return;
  selection_shown_ = false;
  // The end points are kept after the flag is cleared, so Selection() still gives the area to
  // repaint. The margin covers the pen's width.
  layer_->update(Selection().adjusted(-2, -2, 2, 2));
}

void TBMPView::hide_distance_line() {
  if (!line_shown_) return;
  line_shown_ = false;
  layer_->update(QRect(line_start_, line_end_).normalized().adjusted(-2, -2, 2, 2));
}

// ---- Mouse ----

void TBMPView::Picture_Mouse_Down(Qt::MouseButton button, const QPoint& at) {
  last_button_ = button;
  if (button != Qt::LeftButton) return;
  // Set before any spot is chosen: it silences scrollContentsBy and stops Set_Topic_String from
  // centring, so a press sends its own single notification below.
  mouse_down_ = true;
  // Where in the overview rectangle it was gripped. With MapX 100 and a press at 110 the offset is
  // 10, so a move to 130 puts MapX at 120 instead of jumping to the pointer.
  drag_offset_ = at - QPoint(MapX, MapY);
  down_point_ = at;
  THot_Spot* old = current_;
  int32_t hit = -1;
  for (size_t i = 0; i < hot_spots_.size(); ++i) {
    const THot_Spot* spot = hot_spots_[i];
    const bool inside = at.x() >= spot->RecLeft() && at.x() < spot->RecRight() && at.y() >= spot->RecTop() &&
                        at.y() < spot->RecBottom();
    // Where spots overlap the smallest wins, so a town inside a region can still be reached. Of
    // two equal areas the earlier one is kept.
    if (inside && (hit < 0 || spot->Area() < hot_spots_[size_t(hit)]->Area())) hit = int32_t(i);
  }
  // A press on the current spot or on empty ground keeps the current spot and sends nothing.
  if (hit >= 0 && hot_spots_[size_t(hit)] != old) {
    make_current(hit, false);
    // The spot is scrolled into sight when it fits.
    const auto into_view = [](QScrollBar* bar, int32_t low, int32_t high, int32_t client) {
      if (high - low + 1 >= client) return;
      int32_t p = bar->value();
      // Scrolls no further than needed: from position 0 with a viewport of 200, a spot ending at
      // 300 gives 101.
      if (high - p > client) p = high - client + 1;
      if (low < p) p = low - 1;
      bar->setValue(p);
    };
    into_view(horizontalScrollBar(), current_->RecLeft(), current_->RecRight(), viewport()->width());
    into_view(verticalScrollBar(), current_->RecTop(), current_->RecBottom(), viewport()->height());
    if (On_Place_Chosen) On_Place_Chosen();
    notify(1);
  }
  hide_selection();
  hide_distance_line();
  Free_Distance_Hint();
  setFocus(Qt::MouseFocusReason);
}

// Scrolls just far enough to bring the dragged point back to the nearest edge of the viewport.
void TBMPView::auto_scroll(const QPoint& at) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (at.x() > h->value() + viewport()->width()) h->setValue(at.x() - viewport()->width());
  if (at.y() > v->value() + viewport()->height()) v->setValue(at.y() - viewport()->height());
  if (at.x() < h->value()) h->setValue(at.x());
  if (at.y() < v->value()) v->setValue(at.y());
}

// Draws the line from the press to the pointer and shows its length in a hint. The caller must
// have checked that the work exists and has a scale, since Get_Item is called here without a test.
void TBMPView::show_map_distance(const QPoint& at) {
  hide_selection();
  // Taken before the end points change, or the old line would stay on the screen.
  const QRect old_line = QRect(line_start_, line_end_).normalized().adjusted(-2, -2, 2, 2);
  line_start_ = down_point_;
  line_end_ = at;
  // A drag of 7 pixels draws no line and one of 8 does, but the hint appears for shorter drags
  // too.
  line_shown_ = std::abs(at.x() - down_point_.x()) > MIN_DRAG || std::abs(at.y() - down_point_.y()) > MIN_DRAG;
  layer_->update(old_line);
  layer_->update(QRect(line_start_, line_end_).normalized().adjusted(-2, -2, 2, 2));
  const app_core::TPreferences& preferences = app_core::Preferences();
  const uint32_t scale =
      app_core::Reference_Work_List().Get_Item(ref_work_)->Map_Scale(uint32_t(std::max<int32_t>(bmp_key_, 0)));
  const std::string text = Map_Distance_Text(scale, at.x() - down_point_.x(), at.y() - down_point_.y(),
                                             preferences.Maps_US_Units, preferences.Maps_Metric_Units);
  if (!hint_) {
    hint_ = new QLabel(this, Qt::ToolTip);
    hint_->setObjectName("Distance_Hint");
    hint_->setMargin(2);
    hint_->setStyleSheet("background: #ffffe1; border: 1px solid black;");
  }
  // Empty when the pointer is back at the starting point; the hint is hidden but kept for the next
  // move.
  if (text.empty()) {
    hint_->hide();
    return;
  }
  QString shown = platform::ui::toolkit_text(text);
  shown.replace("\r\n", "\n");
  hint_->setText(shown);
  hint_->adjustSize();
  // Its bottom right corner at the cursor.
  const QPoint cursor = layer_->mapToGlobal(at);
  hint_->move(cursor - QPoint(hint_->width(), hint_->height()));
  hint_->show();
}

void TBMPView::Picture_Mouse_Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& at) {
  if ((buttons & Qt::LeftButton) && mouse_down_) {
    if (overview_) {
      notify(0);
      Keep_Map_Rectangle_Visible();
      // The old and the new places are both invalidated, so the outline leaves no trace behind.
      layer_->update(QRect(MapX, MapY, RecWidth, RecHeight).adjusted(-2, -2, 2, 2));
      MapX = std::max(0, at.x() - drag_offset_.x());
      MapY = std::max(0, at.y() - drag_offset_.y());
      if (MapX + RecWidth > picture_.width()) MapX = picture_.width() - RecWidth - 1;
      if (MapY + RecHeight > picture_.height()) MapY = picture_.height() - RecHeight - 1;
      layer_->update(QRect(MapX, MapY, RecWidth, RecHeight).adjusted(-2, -2, 2, 2));
      // The main view follows the rectangle at its new place.
      notify(0);
      // Paints at once instead of waiting for the event loop, so the rectangle keeps up with the
      // pointer.
      layer_->repaint();
      return;
    }
    app_core::TReference_Work_List& list = app_core::Reference_Work_List();
    // Measuring needs Shift and a map with a scale; otherwise the drag selects. This is decided
    // afresh on each move, so Shift can be pressed or released during a drag, and each branch
    // takes away the other's mark. The range tests come first because they guard Get_Item.
    const bool measurable = (modifiers & Qt::ShiftModifier) && ref_work_ >= 0 && ref_work_ < list.Count() &&
                            bmp_key_ >= 0 && list.Get_Item(ref_work_)->Map_Scale(uint32_t(bmp_key_)) != 0;
    if (measurable) {
      show_map_distance(at);
    } else {
      hide_distance_line();
      Free_Distance_Hint();
      const QRect old = Selection().adjusted(-2, -2, 2, 2);
      // The end is held within the picture, so a drag past its border selects up to the last
      // pixel. The inner max keeps the limits in order for an empty picture, as std::clamp
      // requires.
      const QPoint end(std::clamp(at.x(), 0, std::max(0, picture_.width() - 1)),
                       std::clamp(at.y(), 0, std::max(0, picture_.height() - 1)));
      selection_start_ = down_point_;
      selection_end_ = end;
      selection_shown_ = std::abs(end.x() - down_point_.x()) > MIN_DRAG || std::abs(end.y() - down_point_.y()) > MIN_DRAG;
      layer_->update(old);
      layer_->update(Selection().adjusted(-2, -2, 2, 2));
    }
    auto_scroll(at);
    return;
  }
  if (overview_) {
    layer_->setCursor(QRect(MapX, MapY, RecWidth, RecHeight).adjusted(-1, -1, 1, 1).contains(at) ? Qt::OpenHandCursor
                                                                                                  : Qt::ArrowCursor);
    return;
  }
  // Over a hot spot: the hand, and the spot's hint as the layer's (the labels let the mouse pass).
  THot_Spot* over = nullptr;
  // Chooses the smallest spot, as the press does, so the hint names the one a click would take.
  for (THot_Spot* spot : hot_spots_)
    if (spot->Rect().contains(at) && (!over || spot->Area() < over->Area())) over = spot;
  layer_->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
  layer_->setToolTip(over ? over->toolTip() : QString());
}

void TBMPView::Picture_Mouse_Up(Qt::MouseButton button, const QPoint&) {
  // The release that ends a double click is not a click of its own: On_Left_Click is not called
  // for it.
  if (double_click_) {
    double_click_ = false;
    return;
  }
  mouse_down_ = false;
  if (button == Qt::RightButton && On_Context_Menu) On_Context_Menu();
  if (button == Qt::LeftButton && On_Left_Click) On_Left_Click();
  // Scrolling during the drag was silent because the button was down, so the owner is told now
  // that the selection is finished.
  if (selection_shown_) notify(1);
}

void TBMPView::Picture_Double_Click(const QPoint&) {
  double_click_ = true;
  // The press that the layer passes on first has set down_point_ and chosen the spot under it. A
  // double click on empty ground opens nothing, even though an earlier spot may still be current.
  if (!current_ || !current_->Rect().contains(down_point_)) return;
  // What opens stands alone rather than on the popup stack.
  const bool stacking = Popup_Stacking;
  Popup_Stacking = false;
  if (current_->Is_Location) {
    Search_Location();
  } else if (On_Open_Reference) {
    // The topic's article, in whichever work has it.
    display::TClicked_Reference reference;
    reference.Work = -2;
    reference.Kind = foundation::DK_Encyclopedia;
    reference.Key = current_->Topic;
    app_script::TLink_Open_Scope link;
    On_Open_Reference(reference);
  }
  Popup_Stacking = stacking;
}

// ---- Keys ----

void TBMPView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Left: h->setValue(h->value() - SCROLL_STEP); break;
    case Qt::Key_Right: h->setValue(h->value() + SCROLL_STEP); break;
    case Qt::Key_Up: v->setValue(v->value() - SCROLL_STEP); break;
    case Qt::Key_Down: v->setValue(v->value() + SCROLL_STEP); break;
    // Other keys go to the base class, and the repaint below is skipped for them.
    default: QScrollArea::keyPressEvent(event); return;
  }
  layer_->repaint();
}

}  // namespace app_panes
