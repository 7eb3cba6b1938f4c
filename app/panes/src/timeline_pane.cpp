/*
 * Shows one reference work's timeline as a header next to a run of strips, one picture view per
 * key, laid side by side or stacked as the work asks. Loading builds the strips and adds up their
 * extents; from then on the two scroll bars hold the position, and place_strips() turns their
 * values into widget positions. While placing_ is set the bars' handlers do nothing, so code that
 * moves a bar under it must place the strips itself afterwards. Searching, stepping and centring
 * work on the strip that has a current hot spot, and mouse events reach the pane through an event
 * filter on the views. Results go out through optional callbacks as notification and key codes.
 */
#include "app_panes/timeline_pane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app_core/application_errors.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/reference_copy.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/default_printer.h"
#include "app_display/editor_printing.h"
#include "app_display/small_renderers.h"
#include "app_panes/picture_view.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_panes {

namespace {

// A step of the scrolling commands and of the bars' arrows.
constexpr int32_t LINE_STEP = 10;
// A release within this distance of its press is a click, not the end of a drag.
constexpr int32_t CLICK_DISTANCE = 4;
// The most strips a work may claim: a damaged key count must not make the pane build views
// without end.
constexpr int32_t MOST_STRIPS = 4096;
// The splitter's thickness when the preferences give none.
constexpr int32_t DEFAULT_SPLITTER = 4;

// Works byte by byte. The cast is needed because std::toupper is undefined for negative values,
// which a plain char can hold.
std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Null for a number outside the list, so callers can pass an unchecked work number and test the
// result.
app_core::TReference_Work_Info* work_entry(int32_t work) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  return work >= 0 && work < list.Count() ? list.Get_Item(work) : nullptr;
}

// Packs the modifiers held at this moment into bits: Shift 1, Alt 2, Control 4, so Shift with
// Control gives 5.
int32_t shift_state() {
  const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
  return (held & Qt::ShiftModifier ? 1 : 0) | (held & Qt::AltModifier ? 2 : 0) | (held & Qt::ControlModifier ? 4 : 0);
}

int32_t splitter_size() {
  const int32_t size = app_core::Preferences().Splitter_Size;
  return size > 0 ? size : DEFAULT_SPLITTER;
}

}  // namespace

// The action's numeric value picks the row and the button the column, so the order of
// TTimeline_Mouse must match the table. Ending a drag with the right button gives -5. 0 means
// there is no code, as for a left press or another button, and send_key() drops it.
int32_t Timeline_Mouse_Code(TTimeline_Mouse action, Qt::MouseButton button) {
  const int32_t column = button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : -1;
  if (column < 0) return 0;
  static const int32_t codes[6][3] = {
      {257, 258, 260},   // click
      {-10, -11, -12},   // double click
      {-1, -2, -3},      // drag move
      {-4, -5, -6},      // drag end
      {0, -8, -9},       // pressed
      {-19, -21, -20},   // released
  };
  return codes[int(action)][column];
}

// The splitter between the header and the strips: dragging it sets the header's extent.
class Tsplitter_handle final : public QWidget {
 public:
  Tsplitter_handle(QWidget* parent, TTimeline_Pane* pane) : QWidget(parent), pane_(pane) {
    setObjectName("Splitter");
    setAutoFillBackground(true);
  }
  void Set_Horizontal(bool horizontal) { setCursor(horizontal ? Qt::SplitHCursor : Qt::SplitVCursor); }

 protected:
  // Remembers where inside the handle it was taken, so that the handle does not jump to the cursor
  // on the first move.
  void mousePressEvent(QMouseEvent* event) override { grab_ = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Measured in the parent, because the handle itself moves during the drag. Taken at x 3 and
    // now with the cursor at 203 in the parent, the splitter goes to 200.
    const QPoint at = mapToParent(event->position().toPoint()) - grab_;
    pane_->set_splitter(pane_->horizontal_ ? at.x() : at.y());
  }

 private:
  // Not owned: the handle sits in the pane's own widget tree.
  TTimeline_Pane* pane_;
  QPoint grab_;
};

// Panels, header, splitter and bars belong to their Qt parents. The strips are made later by
// Load() and deleted by clear().
TTimeline_Pane::TTimeline_Pane(QWidget* owner, int32_t script_class_index)
    : QWidget(owner), script_class_index_(script_class_index) {
  setObjectName("Timeline");
  setFocusPolicy(Qt::StrongFocus);
  main_panel_ = new QWidget(this);
  main_panel_->setObjectName("Main_Panel");
  header_panel_ = new QWidget(main_panel_);
  header_panel_->setObjectName("Header_Panel");
  header_view_ = new_view(header_panel_);
  header_view_->setObjectName("Header_View");
  auto* splitter = new Tsplitter_handle(main_panel_, this);
  splitter->Set_Horizontal(true);
  splitter_ = splitter;
  strip_panel_ = new QWidget(main_panel_);
  strip_panel_->setObjectName("Strip_Panel");
  horizontal_bar_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_bar_->setObjectName("Horizontal_Bar");
  vertical_bar_ = new QScrollBar(Qt::Vertical, this);
  vertical_bar_->setObjectName("Vertical_Bar");
  for (QScrollBar* bar : {horizontal_bar_, vertical_bar_}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(LINE_STEP);
    bar->setRange(0, 0);
    bar->setEnabled(false);
  }
  // A move of the horizontal bar by the reader is told like a scroll along the vertical bar, so
  // that the window follows the period brought into sight; the moves the pane makes itself
  // (centring, going to a strip) are not.
  connect(horizontal_bar_, &QScrollBar::actionTriggered, this, [this] {
    // Qt sends this signal after the slider position has changed but before the value follows.
    // Equal numbers mean that no valueChanged will come, as with an arrow pressed at the end of
    // the range; a flag left set then would make the pane's next own move look like the reader's.
    horizontal_action_ = horizontal_bar_->sliderPosition() != horizontal_bar_->value();
  });
  connect(horizontal_bar_, &QScrollBar::valueChanged, this, [this] {
    // Taken and reset before the placing_ test, so a suppressed change cannot leave the flag for a
    // later one.
    const bool told = horizontal_action_;
    horizontal_action_ = false;
    if (placing_) return;
    place_strips();
    if (told) notify(TIMELINE_SCROLLED);
  });
  connect(vertical_bar_, &QScrollBar::valueChanged, this, [this] {
    if (placing_) return;
    place_strips();
    notify(TIMELINE_SCROLLED);
  });
}

// Runs while the bars still exist, since clear() resets them; Qt deletes the child widgets only
// after this body.
TTimeline_Pane::~TTimeline_Pane() { clear(); }

// Makes the header view and the strips alike. The filter goes on the view, where it catches the
// Escape override, and on its inner widget, from which eventFilter() finds the view for mouse
// events.
TBMPView* TTimeline_Pane::new_view(QWidget* parent) {
  auto* view = new TBMPView(parent, script_class_index_, foundation::DK_Timeline);
  view->Pane_Data_Kind = foundation::DK_Timeline;
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->Set_BMP_Render_Interface(std::make_unique<display::TBMP_Render_Interface>(view, true));
  view->On_Left_Click = [this, view] { strip_clicked(view); };
  view->installEventFilter(this);
  view->widget()->installEventFilter(this);
  return view;
}

// Back to the state without strips. dragging_ may point at a strip just deleted, so it is dropped
// too. Setting the ranges can change a bar's value, and placing_ keeps that from being told as a
// scroll.
void TTimeline_Pane::clear() {
  for (TBMPView* strip : strips_) delete strip;
  strips_.clear();
  dragging_ = nullptr;
  placing_ = true;
  for (QScrollBar* bar : {horizontal_bar_, vertical_bar_}) {
    bar->setRange(0, 0);
    bar->setEnabled(false);
  }
  placing_ = false;
  total_width_ = total_height_ = last_strip_width_ = last_strip_height_ = 0;
  placement_dirty_ = true;
}

// Empties the pane first, so -1 or an unknown number leaves it without strips and with a blank
// header. The strips are then summed along the timeline while they are read.
void TTimeline_Pane::Load(int32_t work) {
  clear();
  header_view_->Set_Picture_Image(QImage());
  header_view_->Clear_Hot_Spots();
  if (work == -1) return;
  app_core::TReference_Work_Info* entry = work_entry(work);
  if (!entry) return;
  try {
    header_view_->Set_RefWork(work);
    display::TBMP_Render_Interface* render = header_view_->BMP_Render_Interface();
    render->Reference_Work = work;
    entry->Render_Section_Key(SECTION_TIMELINE_DATA, 0, render, false);
    // Must be known before Place_Header() and the loop, which both choose width or height by it.
    horizontal_ = entry->Timeline_Horizontal();
    static_cast<Tsplitter_handle*>(splitter_)->Set_Horizontal(horizontal_);
    Place_Header();
    // The last key is inclusive: 11 gives 12 strips, and a negative one gives none. The cap at
    // MOST_STRIPS - 1 therefore allows exactly MOST_STRIPS.
    const int32_t last = std::min(int32_t(entry->Last_Key(foundation::DK_Timeline)), MOST_STRIPS - 1);
    for (int32_t i = 0; i <= last; ++i) {
      TBMPView* strip = new_view(strip_panel_);
      strip->setObjectName(QString("Strip_%1").arg(i));
      strip->Set_RefWork(work);
      // Listed before its key is read, so that a strip whose reading throws is still deleted by
      // clear().
      strips_.push_back(strip);
      strip->Set_BMP_Key(i);
      // The view takes the full size of its picture; its extent is what the totals and
      // place_strips() count with.
      strip->resize(strip->Picture().size());
      strip->show();
      if (horizontal_) total_width_ += strip->width(), last_strip_width_ = strip->width();
      else total_height_ += strip->height(), last_strip_height_ = strip->height();
    }
  } catch (const std::exception& error) {
    // A damaged timeline shows what was read before the damage.
    app_core::Log_Error(std::string("Timeline: ") + error.what());
  }
  // Reached after a failed read as well, so the strips already in the list still get their layout
  // and ranges.
  lay_out_main();
  if (strips_.empty()) return;
  // Across the timeline the strips share one range, taken from the last of them.
  if (horizontal_) total_height_ = strips_.back()->height();
  else total_width_ = strips_.back()->width();
  // The ranges come before Show_Strip(), because a bar clamps the value it is given to its range.
  update_scroll_ranges();
  Show_Strip(0);
}

// The header view keeps its picture's full size while its panel gets at most half the pane: a
// picture 500 wide in a pane 800 wide is given 400, and the panel clips the rest.
void TTimeline_Pane::Place_Header() {
  const QSize picture = header_view_->Picture().size();
  header_view_->setGeometry(0, 0, picture.width(), picture.height());
  set_splitter(horizontal_ ? std::min(picture.width(), width() / 2) : std::min(picture.height(), height() / 2));
}

// Keeps the extent between 0 and what the splitter leaves free: in a main panel of 300 with a
// splitter of 4, at most 296. The inner maximum keeps the clamp's bounds in order when the panel
// is smaller than the splitter. The strip panel changes size with the header, so ranges and
// positions are renewed after the layout, in that order.
void TTimeline_Pane::set_splitter(int32_t extent) {
  const int32_t room = horizontal_ ? main_panel_->width() : main_panel_->height();
  header_extent_ = std::clamp(extent, 0, std::max(0, room - splitter_size()));
  lay_out_main();
  update_scroll_ranges();
  place_strips();
}

// Sets geometry from header_extent_ alone and leaves scroll ranges and strip positions to the
// caller.
void TTimeline_Pane::lay_out_main() {
  const int32_t w = main_panel_->width(), h = main_panel_->height(), s = splitter_size();
  if (horizontal_) {
    header_panel_->setGeometry(0, 0, header_extent_, h);
    splitter_->setGeometry(header_extent_, 0, s, h);
    strip_panel_->setGeometry(header_extent_ + s, 0, std::max(0, w - header_extent_ - s), h);
  } else {
    header_panel_->setGeometry(0, 0, w, header_extent_);
    splitter_->setGeometry(0, header_extent_, w, s);
    strip_panel_->setGeometry(0, header_extent_ + s, w, std::max(0, h - header_extent_ - s));
  }
}

// The bars take the bottom and right edges and the main panel the rest. The header keeps its
// extent, so the strip panel takes up the change.
void TTimeline_Pane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int32_t bar_height = horizontal_bar_->sizeHint().height(), bar_width = vertical_bar_->sizeHint().width();
  const int32_t w = width(), h = height();
  horizontal_bar_->setGeometry(0, h - bar_height, std::max(0, w - bar_width), bar_height);
  vertical_bar_->setGeometry(w - bar_width, 0, bar_width, std::max(0, h - bar_height));
  main_panel_->setGeometry(0, 0, std::max(0, w - bar_width), std::max(0, h - bar_height));
  lay_out_main();
  update_scroll_ranges();
  place_strips();
}

// In both orientations "across" is the room the horizontal bar scrolls through and "along" that of
// the vertical one. The extra range along the timeline lets a last strip smaller than the panel be
// brought to the panel's start: with a total of 1000, a last strip of 200 and a panel of 300, the
// extra is 100 and the maximum 800, where that strip begins.
void TTimeline_Pane::update_scroll_ranges() {
  int32_t across = 0, along = 0, a = 0, b = 0;
  if (horizontal_) {
    across = strip_panel_->width();
    along = main_panel_->height();
    a = std::abs(last_strip_width_ - across);
  } else {
    along = strip_panel_->height();
    across = main_panel_->width();
    b = std::abs(last_strip_height_ - along);
  }
  // A new range may clamp the value and fire valueChanged. The handlers stay quiet here, and the
  // callers place the strips once all is set.
  placing_ = true;
  const auto set = [](QScrollBar* bar, int32_t total, int32_t extra, int32_t client) {
    // Content smaller than its room gets a disabled bar at 0; Center_Current_Hot_Spot() reads that
    // state to leave the bar alone.
    if (total < client) {
      bar->setRange(0, 0);
      bar->setEnabled(false);
    } else {
      bar->setEnabled(true);
      bar->setRange(0, total + extra - client);
    }
    bar->setPageStep(std::max(1, client));
  };
  set(vertical_bar_, total_height_, b, along);
  set(horizontal_bar_, total_width_, a, across);
  vertical_bar_->setPageStep(std::max(1, strip_panel_->height()));
  horizontal_bar_->setPageStep(std::max(1, strip_panel_->width()));
  placing_ = false;
}

// Finds the strip under the scroll position, sets it as the anchor and lines up the others from
// it. With widths 300, 200 and 400 and the bar at 350, the anchor is strip 1 at offset 50, so the
// strips go to -350, -50 and 150. A position right on a border belongs to the later strip, and
// whatever lies past the end stays with the last one.
void TTimeline_Pane::place_strips() {
  if (strips_.empty()) return;
  const int32_t h = horizontal_bar_->value(), v = vertical_bar_->value();
  const int32_t count = int32_t(strips_.size());
  const auto extent = [this](TBMPView* strip) { return horizontal_ ? strip->width() : strip->height(); };
  // The strip that holds the position along the timeline, and the position's offset in it.
  int32_t i = 0, offset = horizontal_ ? h : v;
  while (i < count - 1 && offset - extent(strips_[size_t(i)]) >= 0) offset -= extent(strips_[size_t(i++)]);
  // Across the timeline the strips and the header shift together, so header rows stay level with
  // the strips. Along it the header does not move.
  if (horizontal_) {
    for (TBMPView* strip : strips_) strip->move(strip->x(), -v);
    header_view_->move(header_view_->x(), -v);
  } else {
    for (TBMPView* strip : strips_) strip->move(-h, strip->y());
    header_view_->move(-h, header_view_->y());
  }
  TBMPView* anchor = strips_[size_t(i)];
  // The others are placed relative to the anchor, so if it is already right they are too. Freshly
  // loaded strips break that rule: they all start at the same place with the first seemingly
  // correct, and placement_dirty_ forces the full pass.
  if ((horizontal_ ? anchor->x() : anchor->y()) == -offset && !placement_dirty_) return;
  placement_dirty_ = false;
  const auto put = [this](TBMPView* strip, int32_t at) {
    if (horizontal_) strip->move(at, strip->y());
    else strip->move(strip->x(), at);
  };
  put(anchor, -offset);
  int32_t edge = -offset;
  for (int32_t k = i - 1; k >= 0; --k) {
    edge -= extent(strips_[size_t(k)]);
    put(strips_[size_t(k)], edge);
  }
  edge = -offset + extent(anchor);
  for (int32_t k = i + 1; k < count; ++k) {
    put(strips_[size_t(k)], edge);
    edge += extent(strips_[size_t(k)]);
  }
}

// Scrolls to the sum of the extents before strip n. The bar's own handler is held back, so the
// strips are placed once and the scroll is told once, even when the value did not change. A number
// outside the list is ignored.
void TTimeline_Pane::Show_Strip(int32_t n) {
  if (n < 0 || n >= int32_t(strips_.size())) return;
  int32_t position = 0;
  for (int32_t k = 0; k < n; ++k) position += horizontal_ ? strips_[size_t(k)]->width() : strips_[size_t(k)]->height();
  placing_ = true;
  (horizontal_ ? horizontal_bar_ : vertical_bar_)->setValue(position);
  placing_ = false;
  place_strips();
  notify(TIMELINE_SCROLLED);
}

// ---- Topics ----

int32_t TTimeline_Pane::First_Visible_Strip() const {
  // Relies on the positions set by place_strips(). A strip ending exactly at the panel's edge is
  // already out of sight, hence the strict comparison.
  for (size_t i = 0; i < strips_.size(); ++i) {
    const TBMPView* strip = strips_[i];
    if ((horizontal_ ? strip->x() + strip->width() : strip->y() + strip->height()) > 0) return int32_t(i);
  }
  return -1;
}

// The first strip with a current hot spot speaks for the whole pane; Deselect_Others() clears the
// rest when one is chosen.
int32_t TTimeline_Pane::Current_Strip() const {
  for (size_t i = 0; i < strips_.size(); ++i)
    if (strips_[i]->Current_Hot_Spot()) return int32_t(i);
  return -1;
}

int32_t TTimeline_Pane::Current_Topic() const {
  const int32_t current = Current_Strip();
  if (current >= 0) return strips_[size_t(current)]->Topic();
  return header_view_->Topic();
}

std::string TTimeline_Pane::Current_Topic_String() const {
  const int32_t current = Current_Strip();
  if (current >= 0) return strips_[size_t(current)]->Topic_String();
  return header_view_->Topic_String();
}

// Unlike the topic and its string, the list does not fall back to the header.
std::string TTimeline_Pane::Current_Topic_List() const {
  const int32_t current = Current_Strip();
  return current >= 0 ? strips_[size_t(current)]->Topic_List_String() : std::string();
}

// Read from the first strip, so it is -1 until a work with at least one strip is loaded.
int32_t TTimeline_Pane::Timeline_Reference_Work_Number() const {
  return strips_.empty() ? -1 : strips_.front()->RefWork();
}

bool TTimeline_Pane::Has_Hot_Spots() const {
  return std::any_of(strips_.begin(), strips_.end(), [](const TBMPView* strip) { return !strip->Hot_Spots().empty(); });
}

// Clears the choice in the strips, then chooses the first hot spot of the first strip in sight.
void TTimeline_Pane::Reset_Topics() {
  for (TBMPView* strip : strips_) strip->Set_Topic(-1);
  const int32_t first = First_Visible_Strip();
  if (first >= 0) strips_[size_t(first)]->Select_Hot_Spot_Index(0);
}

// The other strips lose their topic only when the given view has a current hot spot, so a click on
// an empty spot keeps the event chosen elsewhere. Their selections are hidden either way. The view
// may be null or the header.
void TTimeline_Pane::Deselect_Others(TBMPView* view) {
  const bool has = view && view->Current_Hot_Spot();
  for (TBMPView* strip : strips_) {
    if (strip == view) continue;
    if (has) strip->Set_Topic(-1);
    strip->Hide_Selection();
  }
  if (has && view != header_view_) header_view_->Set_Topic(-1);
}

// Searches without regard to case, from the first strip in sight and round to it again: starting
// at strip 2 of 5 the order is 2, 3, 4, 0, 1. The rounds are the outer loop, so an equal name in a
// distant strip wins over a partial match nearby.
void TTimeline_Pane::Find_Topic(const std::string& text) {
  const int32_t start = First_Visible_Strip();
  if (start < 0) return;
  const std::string wanted = upper(text);
  const int32_t count = int32_t(strips_.size());
  int32_t found = -1;
  // If the strip in sight already stands on the wanted name, it is kept and the rounds are
  // skipped.
  if (const THot_Spot* spot = strips_[size_t(start)]->Current_Hot_Spot(); spot && upper(spot->Joined_Text) == wanted)
    found = start;
  // Round 1: the joined names equal the text; round 2: they begin with it; round 3: they hold it.
  for (int32_t round = 1; round <= 3 && found < 0; ++round) {
    for (int32_t k = 0; k < count && found < 0; ++k) {
      const int32_t i = (start + k) % count;
      int32_t index = -1;
      if (!strips_[size_t(i)]->Find_Hot_Spot(text, index)) continue;
      const std::string joined = upper(strips_[size_t(i)]->Hot_Spots()[size_t(index)]->Joined_Text);
      const bool accepted = round == 1 ? joined == wanted
                            : round == 2 ? joined.compare(0, wanted.size(), wanted) == 0
                                         : joined.find(wanted) != std::string::npos;
      if (accepted) found = i;
    }
  }
  if (found < 0) return;
  TBMPView* strip = strips_[size_t(found)];
  // The topic is set first, because Deselect_Others() clears the other strips only if this one has
  // a current hot spot.
  strip->Set_Topic_String(text);
  Deselect_Others(strip);
  if (strip->Current_Hot_Spot()) {
    Show_Strip(found);
    Center_Current_Hot_Spot();
  }
}

// Steps inside the current strip. Coming out at index 0 is taken as having run past its last hot
// spot, and the step moves on to the next strip, from the last back to the first. Without a
// current strip it starts in strip 0, where index 0 is a proper first stop; "had" tells the two
// cases apart.
void TTimeline_Pane::Next_Location() {
  if (strips_.empty()) return;
  const int32_t count = int32_t(strips_.size());
  int32_t current = Current_Strip();
  const bool had = current >= 0;
  if (!had) current = 0;
  TBMPView* stepping = strips_[size_t(current)];
  stepping->Next_Hot_Spot();
  if (had && stepping->Current_Index() == 0) {
    stepping->Set_Topic(-1);
    stepping = strips_[size_t((current + 1) % count)];
    stepping->Select_Hot_Spot_Index(0);
  }
  // Centring tells of a scroll first; the click notification follows, once the place is in view.
  Center_Current_Hot_Spot();
  strip_clicked(stepping);
}

// The mirror of Next_Location(), except that the edge is tested before the step: at index 0 the
// current strip is reset and the step is made in the strip before. From strip 0 of 3 that is (0 +
// 3 - 1) % 3 = 2.
void TTimeline_Pane::Previous_Location() {
  if (strips_.empty()) return;
  const int32_t count = int32_t(strips_.size());
  int32_t current = Current_Strip();
  if (current < 0) current = count - 1;
  TBMPView* stepping = strips_[size_t(current)];
  if (stepping->Current_Hot_Spot() && stepping->Current_Index() == 0) {
    stepping->Select_Hot_Spot_Index(-1);
    stepping = strips_[size_t((current + count - 1) % count)];
    stepping->Select_Hot_Spot_Index(-1);
  }
  stepping->Prior_Hot_Spot();
  Center_Current_Hot_Spot();
  strip_clicked(stepping);
}

void TTimeline_Pane::Center_Current_Hot_Spot() {
  const int32_t current = Current_Strip();
  if (current < 0) return;
  // Brings the strip's start to the panel's start, so the offsets below can be added to the bar's
  // value.
  Show_Strip(current);
  TBMPView* strip = strips_[size_t(current)];
  const QRect r = strip->Current_Hot_Spot()->Rect();
  const int32_t left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  // Centred in the strip panel, the part of the pane that shows the strips (the pane's whole
  // width would count the header in and leave the event beside the middle, or out of sight).
  const QSize client = strip_panel_->size();
  placing_ = true;
  if (horizontal_) {
    // With a hot spot at 400, 100 wide, in a panel of 300, the bar moves on by 400 + 50 - 150 =
    // 300 and the spot lands at 100 to 200. A spot wider than the panel would be pushed past its
    // beginning, so the minimum stops at its left edge.
    if (horizontal_bar_->isEnabled())
      horizontal_bar_->setValue(horizontal_bar_->value() + std::min(left, left + (right - left) / 2 - client.width() / 2));
    int32_t v = 0;
    if (strip->height() > client.height())
      v = std::max(0, std::min(top, strip->y() + top + (bottom - top) / 2 - client.height() / 2));
    vertical_bar_->setValue(v);
  } else {
    int32_t h = 0;
    if (strip->width() > client.width())
      h = std::max(0, std::min(left, left + (right - left) / 2 - client.width() / 2));
    horizontal_bar_->setValue(h);
    // Here the bar moves only if the spot is not wholly in sight after Show_Strip(); in the
    // horizontal layout it is centred each time.
    const bool outside = strip->y() + top < 0 || strip->y() + bottom >= strip_panel_->height();
    if (outside && vertical_bar_->isEnabled())
      vertical_bar_->setValue(vertical_bar_->value() +
                              std::min(top, strip->y() + top + (bottom - top) / 2 - client.height() / 2));
  }
  placing_ = false;
  place_strips();
}

// Moves by the overshoot instead of centring, and tells no one. The strips stay where they are
// until the end, so their positions remain those from before the bars moved.
void TTimeline_Pane::Scroll_Hot_Spot_Into_View() {
  const int32_t current = Current_Strip();
  if (current < 0) return;
  TBMPView* strip = strips_[size_t(current)];
  const QRect r = strip->Current_Hot_Spot()->Rect();
  const int32_t left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  const int32_t panel_width = strip_panel_->width(), panel_height = strip_panel_->height();
  placing_ = true;
  if (strip->x() + (right - left) + 1 < panel_width) {
    const int32_t shown_right = strip->x() + right, shown_left = strip->x() + left;
    // One pixel more than needed: a right edge at 340 in a panel of 300 moves the bar by 41 and
    // ends at 299.
    if (shown_right > panel_width) horizontal_bar_->setValue(horizontal_bar_->value() + shown_right - panel_width + 1);
    if (shown_left < 0) horizontal_bar_->setValue(horizontal_bar_->value() + shown_left - 1);
  }
  if (strip->y() + (bottom - top) + 1 < panel_height) {
    const int32_t shown_bottom = strip->y() + bottom, shown_top = strip->y() + top;
    if (shown_bottom > panel_height) vertical_bar_->setValue(vertical_bar_->value() + shown_bottom - panel_height + 1);
    if (shown_top < 0) vertical_bar_->setValue(vertical_bar_->value() + shown_top - 1);
  }
  placing_ = false;
  place_strips();
}

// True only if the whole spot is in sight. Along the timeline the strip's position counts; across
// it the bar's value does.
bool TTimeline_Pane::Is_Current_Hot_Spot_Visible() const {
  const int32_t current = Current_Strip();
  if (current < 0) return false;
  const TBMPView* strip = strips_[size_t(current)];
  const QRect r = strip->Current_Hot_Spot()->Rect();
  const int32_t left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
  const int32_t panel_width = strip_panel_->width(), panel_height = strip_panel_->height();
  if (horizontal_) {
    const int32_t v = vertical_bar_->value();
    return top >= v && bottom <= v + panel_height && strip->x() + left >= 0 && strip->x() + right <= panel_width;
  }
  const int32_t h = horizontal_bar_->value();
  return strip->y() + top >= 0 && strip->y() + bottom < panel_height && left >= h && right <= h + panel_width;
}

void TTimeline_Pane::Scroll_Right() { scroll_horizontally(LINE_STEP); }
void TTimeline_Pane::Scroll_Left() { scroll_horizontally(-LINE_STEP); }
// The reader's keys move the horizontal bar as its arrows do.
void TTimeline_Pane::scroll_horizontally(int32_t step) {
  // The bar clamps at its ends, so the comparison keeps a key pressed there from being told as a
  // scroll. The notice is sent here because setValue() triggers no slider action and the bar's
  // handler stays silent.
  const int32_t before = horizontal_bar_->value();
  horizontal_bar_->setValue(before + step);
  if (horizontal_bar_->value() != before) notify(TIMELINE_SCROLLED);
}
// No notice is needed here: the vertical bar's handler sends it whenever the value changes.
void TTimeline_Pane::Scroll_Down() { vertical_bar_->setValue(vertical_bar_->value() + LINE_STEP); }
void TTimeline_Pane::Scroll_Up() { vertical_bar_->setValue(vertical_bar_->value() - LINE_STEP); }

// ---- Copy, print, full screen ----

QImage TTimeline_Pane::Timeline_Picture() const {
  // A selection in the first strip in sight is returned alone, without the header. Otherwise
  // header and strip are joined on white: a header of 100 by 400 and a strip of 600 by 380 give
  // 700 by 400. Without strips the header's picture is returned.
  const int32_t first = First_Visible_Strip();
  if (first < 0) return header_view_->Picture();
  const TBMPView* strip = strips_[size_t(first)];
  if (strip->Has_Selection()) return strip->Picture().copy(strip->Selection());
  const QImage& header = header_view_->Picture();
  const QImage& picture = strip->Picture();
  const QSize size = horizontal_ ? QSize(header.width() + picture.width(), std::max(header.height(), picture.height()))
                                 : QSize(std::max(header.width(), picture.width()), header.height() + picture.height());
  // An empty size gives a null image, which copying and printing test for.
  if (size.isEmpty()) return QImage();
  QImage composed(size, QImage::Format_RGB32);
  composed.fill(Qt::white);
  QPainter painter(&composed);
  painter.drawImage(0, 0, header);
  painter.drawImage(horizontal_ ? QPoint(header.width(), 0) : QPoint(0, header.height()), picture);
  return composed;
}

void TTimeline_Pane::Copy_Timeline() {
  const QImage picture = Timeline_Picture();
  if (picture.isNull()) return;
  app_core::Copy_Bitmap_To_Clipboard(picture);
  app_core::Enable_Clear_Commands(true);
}

bool TTimeline_Pane::Print_Timeline(const std::string& caption) {
  const QImage picture = Timeline_Picture();
  if (picture.isNull()) return false;
  return display::Print_Bitmap(display::Default_Printer(), picture, Timeline_Reference_Work_Number(), caption);
}

void TTimeline_Pane::Show_Full_Screen() {
  const int32_t first = First_Visible_Strip();
  if (first < 0) return;
  strips_[size_t(first)]->Show_Full_Screen();
}

// ---- Mouse and keys ----

int32_t TTimeline_Pane::strip_index(const TBMPView* view) const {
  // The header view is not in the list and gives -1, which is how eventFilter() keeps it from
  // starting a drag.
  const auto at = std::find(strips_.begin(), strips_.end(), view);
  return at == strips_.end() ? -1 : int32_t(at - strips_.begin());
}

// Also called for the header view. The other choices are cleared before the notice, so a listener
// asking for the current topic gets the new one.
void TTimeline_Pane::strip_clicked(TBMPView* view) {
  Deselect_Others(view);
  notify(TIMELINE_STRIP_CLICKED);
}

void TTimeline_Pane::notify(int32_t code) {
  if (On_Notify) On_Notify(code);
}

void TTimeline_Pane::send_key(int32_t code) {
  if (code != 0 && On_Key_Code) On_Key_Code(code, shift_state());
}

// Qt key codes go out through the same callback as the mouse codes. The base class then ignores
// the event, which lets the parent widget see it too.
void TTimeline_Pane::keyPressEvent(QKeyEvent* event) {
  send_key(event->key());
  QWidget::keyPressEvent(event);
}

// Scrolls by as much as the cursor has passed the limit, so further out means faster. Toward the
// start the limit is the splitter's far edge or 0; toward the end it is a zone as wide as a scroll
// bar. In a main panel 800 wide with a bar of 16, a cursor at 790 moves the bar by 6.
void TTimeline_Pane::auto_scroll(const QPoint& in_main) {
  const int32_t top_limit = horizontal_ ? 0 : splitter_->y() + splitter_->height();
  const int32_t left_limit = horizontal_ ? splitter_->x() + splitter_->width() : 0;
  const int32_t bar_height = horizontal_bar_->height(), bar_width = vertical_bar_->width();
  int32_t h = horizontal_bar_->value(), v = vertical_bar_->value();
  const int32_t was_h = h, was_v = v;
  if (in_main.y() < top_limit && v > 0) v -= top_limit - in_main.y();
  else if (in_main.y() > main_panel_->height() - bar_height && v < vertical_bar_->maximum())
    v = in_main.y() + v + bar_height - main_panel_->height();
  if (in_main.x() < left_limit && h > 0) h -= left_limit - in_main.x();
  else if (in_main.x() > main_panel_->width() - bar_width && h < horizontal_bar_->maximum())
    h = in_main.x() + h + bar_width - main_panel_->width();
  if (h == was_h && v == was_v) return;
  placing_ = true;
  horizontal_bar_->setValue(h);
  vertical_bar_->setValue(v);
  placing_ = false;
  place_strips();
  // Painted at once, so the picture keeps up with the stream of mouse moves.
  main_panel_->repaint();
}

bool TTimeline_Pane::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) claim_escape(static_cast<QKeyEvent*>(event));
  return QWidget::event(event);
}

void TTimeline_Pane::claim_escape(QKeyEvent* key) {
  // Escape is the window's key (another period): the press comes to the pane instead of being
  // taken by a shortcut of the main window.
  if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) key->accept();
}

// Watches without consuming: apart from a handled context menu, events go on to the views.
bool TTimeline_Pane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    claim_escape(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
  }
  auto* layer = qobject_cast<QWidget*>(watched);
  auto* view = layer ? dynamic_cast<TBMPView*>(layer->parentWidget() ? layer->parentWidget()->parentWidget() : nullptr)
                     : nullptr;
  // The view is looked for two parents up, past the scroll area's viewport. An event whose source
  // has no view there passes untouched.
  if (!view) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      pressed_button_ = mouse->button();
      // Kept in screen coordinates, because auto_scroll() moves the strips under the cursor and
      // local positions would shift with them.
      press_point_ = mouse->globalPosition().toPoint();
      moved_ = false;
      if (mouse->button() == Qt::LeftButton) {
        // The strip under the cursor becomes the clicked one.
        Deselect_Others(view);
        if (strip_index(view) >= 0) dragging_ = view;
      } else {
        send_key(Timeline_Mouse_Code(TTimeline_Mouse::Pressed, mouse->button()));
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (pressed_button_ == Qt::NoButton) break;
      // Stays set for the rest of the press, so returning to the start does not turn a drag into a
      // click. The distance is the sum of both axes: 3 across and 2 down makes 5 and counts.
      if ((mouse->globalPosition().toPoint() - press_point_).manhattanLength() > CLICK_DISTANCE) moved_ = true;
      if (moved_) send_key(Timeline_Mouse_Code(TTimeline_Mouse::Drag_Move, pressed_button_));
      if (dragging_) auto_scroll(main_panel_->mapFromGlobal(mouse->globalPosition().toPoint()));
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Measured again, in case the button came up away from the press with no move reported
      // between.
      const bool away = moved_ || (mouse->globalPosition().toPoint() - press_point_).manhattanLength() > CLICK_DISTANCE;
      // A release sends two codes, the outcome first: a right click gives 258, then -21.
      send_key(Timeline_Mouse_Code(away ? TTimeline_Mouse::Drag_End : TTimeline_Mouse::Click, mouse->button()));
      send_key(Timeline_Mouse_Code(TTimeline_Mouse::Released, mouse->button()));
      pressed_button_ = Qt::NoButton;
      dragging_ = nullptr;
      break;
    }
    case QEvent::ContextMenu:
      if (On_Context_Menu) {
        On_Context_Menu();
        return true;
      }
      break;
    // Qt sends this in place of the second press, so the release that follows is still judged by
    // the first press's point and moved_.
    case QEvent::MouseButtonDblClick:
      send_key(Timeline_Mouse_Code(TTimeline_Mouse::Double_Click, static_cast<QMouseEvent*>(event)->button()));
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace app_panes
