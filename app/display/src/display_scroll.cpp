// Moving the view: by pixels, lines, pages and paragraphs, to the top and the bottom, and to make
// a line visible. A move by less than the display's height scrolls the window's pixels by
// exactly the distance the view moved and repaints only the band that came into sight.
#include <algorithm>

#include "app_display/display.h"

namespace display {

using platform::ui::Rect;

// The reason is stored before the callback runs. On_Scrolled takes no arguments, so scroll_reason_
// has to hold the current move by the time a handler looks at it.
void TDisplay::Scrolled(TScroll_Reason reason) {
  scroll_reason_ = reason;
  if (On_Scrolled) On_Scrolled();
}

// Callers moving down pass 0 and callers moving up pass 1. The answer is true when the number of
// paragraphs changed, so text added to an existing paragraph does not count. The caches are
// dropped either way, since the handler may have altered content without adding a paragraph.
bool TDisplay::Ask_For_Content(int32_t where) {
  if (!On_Need_Content) return false;
  const size_t before = paragraphs_.size();
  On_Need_Content(where);
  Drop_Caches();
  return paragraphs_.size() != before;
}

// A positive dy moves the picture down, a negative one up. The top fields are not touched here:
// callers set the new top first and then pass the distance the picture has to travel.
void TDisplay::Scroll_Pixels(int32_t dy) {
  if (dy == 0) return;
  if (prevent_scrolling_) {
    Invalidate();
    return;
  }
  if (owner_ && !parent_) {
    Rect update;
    const int32_t sx = Screen_Left(), sy = Screen_Top();
    // The owner's pending update area comes in the owner's coordinates and is shifted into the
    // display's. It matters because those stale pixels are scrolled along with the rest and must
    // be repainted where they land.
    if (owner_->Owner_Update_Rect(update)) {
      update = {update.left - sx, update.top - sy, update.right - sx, update.bottom - sy};
    } else {
      // Top and bottom are swapped on purpose: this empty area leaves just the uncovered band
      // after the min and max below. With height 400 and dy -30 the top becomes min(370, 370), so
      // 370 to 400 is repainted; with dy 30 the band is 0 to 30.
      update = {0, height_, width_, 0};
    }
    if (!owner_->Scroll_Owner(dy, Rect{sx, sy, sx + width_, sy + height_})) throw EDisplay("ScrollWindowEx failed");
    if (dy < 0)
      Invalidate_Rect(0, std::max(std::min(update.top + dy, height_ + dy), 0), width_, height_);
    else
      Invalidate_Rect(0, 0, width_, std::min(std::max(update.bottom + dy, dy), height_));
  } else {
    Invalidate();
  }
  // Controls and blink rectangles keep their own coordinates, so they have to follow the picture
  // by the same dy whether the window was scrolled or just invalidated.
  for (auto& p : paragraphs_) p->Move_Controls(dy);
  for (Rect& r : blink_rects_) {
    r.top += dy;
    r.bottom += dy;
  }
}

namespace {

// The view before a move, so that the window scrolls by what the view moved.
struct Tview {
  int32_t Paragraph, Line, Pixel;
};

}  // namespace

// The answer is false when new paragraphs were fetched on the way and true in the other cases,
// including at the end of the content.
bool TDisplay::Line_Down() {
  const Tview old{top_paragraph_, top_line_, top_pixel_};
  auto follow = [&] {
    Drop_Caches();
    const int32_t d = View_Distance(old.Paragraph, old.Line, old.Pixel, top_paragraph_, top_line_, top_pixel_);
    if (std::abs(d) >= height_) Invalidate();
    else Scroll_Pixels(-d);
  };
  int32_t y = 0, bp = 0;
  int32_t bl = Bottom_Line(y, bp);
  if (bl == 0) {
    Scrolled(SCROLL_Line_Down);
    return true;
  }
  // A cut bottom line comes into view whole.
  if (y > height_) {
    // The view moves by the part of the bottom line that is cut off, then whole lines are taken
    // out of top_pixel_ so that it stays below the top line's height. With 10 pixels cut and an 8
    // pixel top line, the top moves to the next line with top_pixel_ 2.
    top_pixel_ += y - height_;
    while (top_pixel_ > 0 && top_pixel_ >= Line_Full_Height(top_paragraph_, top_line_)) {
      const int32_t h = Line_Full_Height(top_paragraph_, top_line_);
      if (!Next_Line(top_paragraph_, top_line_)) break;
      top_pixel_ -= h;
    }
    follow();
    Scrolled(SCROLL_Line_Down);
    return true;
  }
  bool more = false;
  if (Is_Last_Line(bp, bl)) {
    more = Ask_For_Content(0);
    if (!more) {
      // With no more content the top still steps on a line at a time, until the last line is the
      // top one.
      if (!Is_Last_Line(top_paragraph_, top_line_)) {
        Next_Line(top_paragraph_, top_line_);
        top_pixel_ = 0;
        follow();
      }
      Scrolled(SCROLL_Line_Down);
      return true;
    }
    // The new content may have changed which line is at the foot, so it is measured again.
    bl = Bottom_Line(y, bp);
  }
  if (bp == top_paragraph_ && bl == top_line_) {
    // One line fills the display: the next line becomes the top.
    if (Next_Line(top_paragraph_, top_line_)) top_pixel_ = 0;
    follow();
  } else {
    int32_t np = bp, nl = bl;
    if (Next_Line(np, nl)) {
      // The view advances by the height of the line coming in, not of the one leaving. If 20
      // pixels come in and the top line is 15 high, the second line becomes the top with 5 pixels
      // hidden.
      top_pixel_ += Line_Full_Height(np, nl);
      while (top_pixel_ >= Line_Full_Height(top_paragraph_, top_line_)) {
        const int32_t h = Line_Full_Height(top_paragraph_, top_line_);
        if (!Next_Line(top_paragraph_, top_line_)) break;
        top_pixel_ -= h;
      }
      follow();
    }
  }
  Scrolled(SCROLL_Line_Down);
  Fill();
  return !more;
}

bool TDisplay::Line_Up() {
  const Tview old{top_paragraph_, top_line_, top_pixel_};
  // A partly hidden top line is first shown whole, and that counts as the full step.
  if (top_pixel_ > 0) {
    const int32_t d = top_pixel_;
    top_pixel_ = 0;
    Drop_Caches();
    if (d >= height_) Invalidate();
    else Scroll_Pixels(d);
    Scrolled(SCROLL_Line_Up);
    return true;
  }
  if (top_paragraph_ == 0 && top_line_ == 1) {
    if (!Ask_For_Content(1)) return false;
  }
  int32_t p = top_paragraph_, l = top_line_;
  if (!Prior_Line(p, l)) return false;
  top_paragraph_ = p;
  top_line_ = l;
  const int32_t h = Line_Full_Height(p, l);
  // A line taller than the display is entered at its foot: a 500 pixel line in a 400 pixel display
  // starts with 100 pixels hidden.
  top_pixel_ = h > height_ ? h - height_ : 0;
  Drop_Caches();
  const int32_t d = View_Distance(top_paragraph_, top_line_, top_pixel_, old.Paragraph, old.Line, old.Pixel);
  if (d >= height_) Invalidate();
  else Scroll_Pixels(d);
  Scrolled(SCROLL_Line_Up);
  return true;
}

bool TDisplay::Page_Down() {
  int32_t y = 0, bp = 0;
  int32_t bl = Bottom_Line(y, bp);
  const bool at_top = top_paragraph_ == 0 && top_line_ == 1 && top_pixel_ == 0;
  if (at_top && On_Need_Content) {
    Ask_For_Content(0);
    bl = Bottom_Line(y, bp);
    if (bl > 0 && Is_Last_Line(bp, bl) && y < height_) {
      Ask_For_Content(0);
      bl = Bottom_Line(y, bp);
    }
  }
  // Lines that end above the foot may be only what has come in so far (the view grew since it was
  // filled): more is asked for before the page is measured, since a page measured on the short
  // content would pass over the lines that come in below it.
  while (bl > 0 && y < height_ && Ask_For_Content(0)) bl = Bottom_Line(y, bp);
  if (bl == 0 || (at_top && Is_Last_Line(bp, bl) && y < height_)) return false;
  // c is the height to step over. When the bottom line reaches the foot, its own start is used, so
  // that line becomes the next top: with 20 pixel lines and height 90 the fifth line starts at 80,
  // and four steps reach it.
  int32_t c = y < height_ ? height_ + top_pixel_ : Line_Y(bp, bl);
  const Tview old{top_paragraph_, top_line_, top_pixel_};
  if (c > 0) {
    while (c > 0) {
      const int32_t h = Line_Full_Height(top_paragraph_, top_line_);
      if (Is_Last_Line(top_paragraph_, top_line_)) {
        if (!Ask_For_Content(0)) break;
      }
      if (!Next_Line(top_paragraph_, top_line_)) break;
      top_pixel_ = 0;
      c -= h;
    }
    top_pixel_ = 0;
    Drop_Caches();
    // The end of the content: a page step that moved nothing answers false.
    if (old.Paragraph == top_paragraph_ && old.Line == top_line_ && old.Pixel == 0) return false;
    Fill();
    Invalidate();
    Scrolled(SCROLL_Page_Down);
  }
  Re_Wrap(false);
  return true;
}

// Scrolling is held off while content is fetched, so a handler that calls Set_Top with y 0 just
// sets the top fields. The local object puts the old flag back on every way out.
bool TDisplay::Page_Up() {
  const bool prevented = prevent_scrolling_;
  prevent_scrolling_ = true;
  struct Trestore {
    bool& flag;
    bool value;
    ~Trestore() { flag = value; }
  } restore{prevent_scrolling_, prevented};
  if (top_pixel_ == 0 && top_line_ == 1 && top_paragraph_ == 0) {
    Ask_For_Content(1);
    if (top_pixel_ == 0 && top_line_ == 1 && top_paragraph_ == 0) return false;
  }
  int32_t c = height_;
  if (top_pixel_ > 0) {
    // The visible part of a cut top line is taken off the page: height 100, line height 20 and 5
    // hidden pixels leave 85 to climb.
    c += top_pixel_ - Line_Full_Height(top_paragraph_, top_line_);
    top_pixel_ = 0;
  }
  c = std::max(c, 0);
  while (c > 0) {
    if (top_paragraph_ == 0 && top_line_ == 1) {
      if (!Ask_For_Content(1)) break;
    }
    int32_t p = top_paragraph_, l = top_line_;
    if (!Prior_Line(p, l)) break;
    c -= Line_Full_Height(p, l);
    top_paragraph_ = p;
    top_line_ = l;
  }
  // A negative c means the last line climbed to does not fit whole, so the top steps back down by
  // one.
  if (c < 0) Next_Line(top_paragraph_, top_line_);
  Drop_Caches();
  Invalidate();
  Scrolled(SCROLL_Page_Up);
  Re_Wrap(false);
  return true;
}

bool TDisplay::Paragraph_Down() {
  const int32_t last = int32_t(paragraphs_.size()) - 1;
  if (top_paragraph_ >= last) {
    Ask_For_Content(0);
    if (top_paragraph_ >= int32_t(paragraphs_.size()) - 1) return false;
  }
  int32_t y = 0, bp = 0;
  Bottom_Line(y, bp);
  if (bp == top_paragraph_ && (top_line_ != 1 || top_pixel_ != 0)) {
    top_line_ = 1;
    top_pixel_ = 0;
    Drop_Caches();
    Invalidate();
    Scrolled(SCROLL_Paragraph_Down);
  }
  top_paragraph_ += 1;
  top_line_ = 1;
  top_pixel_ = 0;
  Drop_Caches();
  Fill();
  Invalidate();
  Scrolled(SCROLL_Paragraph_Down);
  return true;
}

bool TDisplay::Paragraph_Up() {
  if (top_paragraph_ == 0) {
    // Fetching is not enough: the handler must also have moved top_paragraph_ off 0 for there to
    // be a paragraph above.
    if (!Ask_For_Content(1) || top_paragraph_ == 0) {
      top_line_ = 1;
      top_pixel_ = 0;
      Drop_Caches();
      return false;
    }
  }
  top_paragraph_ -= 1;
  top_line_ = 1;
  top_pixel_ = 0;
  Drop_Caches();
  Invalidate();
  Scrolled(SCROLL_Paragraph_Up);
  return true;
}

void TDisplay::GoTo_Top() {
  if (On_Before_GoTo_Top) On_Before_GoTo_Top();
  top_paragraph_ = 0;
  top_line_ = 1;
  top_pixel_ = 0;
  Drop_Caches();
  Invalidate();
}

// Starts at the last paragraph that has lines and climbs while whole lines fit. With height 100
// and 30 pixel lines three are shown. There must be at least one paragraph.
void TDisplay::GoTo_Bottom() {
  if (On_Before_GoTo_Bottom) On_Before_GoTo_Bottom();
  int32_t p = int32_t(paragraphs_.size()) - 1;
  while (p > 0 && paragraphs_[size_t(p)]->Line_Count() == 0) --p;
  top_paragraph_ = p;
  top_line_ = std::max(paragraphs_[size_t(p)]->Line_Count(), 1);
  int32_t space = height_ - Line_Height(top_paragraph_, top_line_);
  while (space > 0) {
    int32_t pp = top_paragraph_, l = top_line_;
    if (!Prior_Line(pp, l)) break;
    space -= Line_Height(pp, l);
    if (space < 0) break;
    top_paragraph_ = pp;
    top_line_ = l;
  }
  top_pixel_ = 0;
  Drop_Caches();
  Invalidate();
  Scrolled(SCROLL_Bottom);
}

void TDisplay::Scroll_To(int32_t paragraph, int32_t line) {
  if (paragraph == top_paragraph_ && line == top_line_) {
    if (top_pixel_ > 0) Line_Up();
    return;
  }
  int32_t y = 0, bp = 0;
  const int32_t bl = Bottom_Line(y, bp);
  if (paragraph == bp && line == bl && y >= height_) {
    Line_Down();
    return;
  }
  top_pixel_ = 0;
  // h starts as the gap above the centred line and s sums the lines from it downwards. With height
  // 100 and 20 pixel lines, h runs 40, 60, 80, 100 and s is 60, which leaves u at 40: two lines
  // above.
  int32_t h = (height_ - Line_Height(paragraph, line)) / 2;
  int32_t s = 0;
  bool ended = false;
  int32_t p = paragraph, l = line;
  while (h < height_) {
    const int32_t full = Line_Full_Height(p, l);
    h += full;
    s += full;
    if (!Next_Line(p, l)) {
      ended = true;
      break;
    }
  }
  int32_t u = height_ - s;
  p = paragraph;
  l = line;
  while (u > 0) {
    int32_t pp = p, ll = l;
    if (!Prior_Line(pp, ll)) break;
    p = pp;
    l = ll;
    u -= Line_Full_Height(p, l);
  }
  // When the content ended below the target, the excess is cut from the top line so that the last
  // line sits at the foot: u of -10 hides 10 pixels.
  if (u < 1 && ended) top_pixel_ = -u;
  top_paragraph_ = p;
  top_line_ = l;
  Drop_Caches();
  Invalidate();
  Scrolled(SCROLL_View);
}

void TDisplay::Set_Top(int32_t paragraph, int32_t line, int32_t y) {
  bottom_cache_valid_ = position_cache_valid_ = false;
  line = std::max(line, 1);
  paragraph = std::clamp(paragraph, 0, int32_t(paragraphs_.size()) - 1);
  line = std::min(line, std::max(paragraphs_[size_t(paragraph)]->Line_Count(), 1));
  // With no top set yet, or with scrolling held off, the fields are stored without repainting or
  // filling.
  if (top_line_ == 0 || (prevent_scrolling_ && y == 0)) {
    top_paragraph_ = paragraph;
    top_line_ = line;
    top_pixel_ = y;
    return;
  }
  if (paragraphs_[size_t(paragraph)]->Line_Count() == 0) return;
  if (y == top_pixel_ && paragraph == top_paragraph_ && line == top_line_) return;
  if (y > height_) y = height_ - Line_Height(paragraph, paragraphs_[size_t(paragraph)]->Line_Count());
  int32_t p = paragraph, l = line;
  // Climbs from the given line until y is used up; the overshoot becomes the hidden part of the
  // top line. With y 50 and 20 pixel lines, y runs 30, 10, -10, so top_pixel_ is 10.
  while (y > 0) {
    int32_t pp = p, ll = l;
    if (!Prior_Line(pp, ll)) {
      const size_t before = paragraphs_.size();
      if (!Ask_For_Content(1)) return;
      // New paragraphs are taken to stand before the old first one: if three came in, index 2 is
      // the one just above it.
      pp = int32_t(paragraphs_.size() - before) - 1;
      ll = std::max(paragraphs_[size_t(pp)]->Line_Count(), 1);
      paragraph += int32_t(paragraphs_.size() - before);
    }
    p = pp;
    l = ll;
    y -= Line_Height(p, l);
  }
  // Read after the climb, because fetching content above may have changed the top's index.
  const Tview old{top_paragraph_, top_line_, top_pixel_};
  const int32_t d = View_Distance(old.Paragraph, old.Line, old.Pixel, p, l, -y);
  top_pixel_ = -y;
  top_paragraph_ = std::max(p, 0);
  top_line_ = l;
  Drop_Caches();
  if (std::abs(d) >= height_) {
    Invalidate();
  } else if (d != 0) {
    Scroll_Pixels(-d);
    Invalidate();
  }
  Fill();
}

// Stops when the display is full or when a request brings no new paragraph, so a handler with
// nothing left ends the loop.
void TDisplay::Fill() {
  while (!Display_Full()) {
    if (!Ask_For_Content(0)) break;
    Invalidate();
  }
}

void TDisplay::Re_Wrap(bool reformat) {
  const int32_t width = Wrap_Width();
  for (auto& p : paragraphs_) {
    p->Set_Width(width);
    if (reformat) p->Changed();
  }
  Drop_Caches();
  Invalidate();
  // Comes last, since new widths can leave the top paragraph with fewer lines than top_line_.
  Clamp_Top_Line();
}

int32_t TDisplay::Set_Width_Sizing(TDisplay_Sizing mode, int32_t value) {
  width_sizing_mode_ = mode;
  width_sizing_value_ = value;
  // The wanted width is set before measuring, so the content is measured at that width. With
  // reference width 800 and value 50 it is 400; content 250 wide then shrinks the display to 250,
  // while wider content leaves it at 400.
  if (mode == DISPLAY_Percentage || mode == DISPLAY_Fixed_Percentage) Set_Width(reference_width_ * value / 100);
  if (mode == DISPLAY_Fixed) Set_Width(value);
  const int32_t w = Content_Width();
  switch (mode) {
    case DISPLAY_Percentage: {
      const int32_t percentage = reference_width_ * value / 100;
      if (w >= percentage) return percentage;
      Set_Width(w);
      return w;
    }
    case DISPLAY_Fixed:
      if (w >= value) return w;
      Set_Width(w);
      return w;
    case DISPLAY_Maximized:
      Set_Width(w);
      return w;
    default:
      return w;
  }
}

// The result is the full content height, which can be more than the height set here. Paragraphs
// are reformatted when the mode or value differs from the stored one.
int32_t TDisplay::Set_Height_Sizing(TDisplay_Sizing mode, int32_t value) {
  const bool changed = mode != height_sizing_mode_ || value != height_sizing_value_;
  height_sizing_mode_ = mode;
  height_sizing_value_ = value;
  Re_Wrap(changed);
  const int32_t h = Content_Height(0);
  switch (mode) {
    case DISPLAY_Percentage:
      Set_Height(std::min(h, parent_ ? parent_->Height() * value / 100 : h));
      break;
    case DISPLAY_Fixed: {
      int32_t lines = 0;
      // Sums up to value + 1 lines of the first paragraph, so value 3 takes four lines if it has
      // them.
      if (TParagraph* first = Paragraph(0))
        for (int32_t l = 1; l <= std::min(value + 1, first->Line_Count()); ++l) lines += first->Line_Full_Height(l);
      Set_Height(std::min(h, lines));
      break;
    }
    case DISPLAY_Maximized:
      Set_Height(h);
      break;
    default:
      break;
  }
  return h;
}

void TDisplay::Release_Layouts() {
  for (auto& p : paragraphs_) p->Changed();
}

}  // namespace display
