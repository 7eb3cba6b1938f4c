// The display's vertical model: which line is at the top, where each line lies, which position
// lies under a point, and the caches of these answers.
#include <algorithm>

#include "app_display/display.h"

namespace display {

using platform::ui::Rect;

// ---- Stepping through lines ----

bool TDisplay::Normalise_Line(int32_t& paragraph, int32_t& line) {
  const int32_t count = int32_t(paragraphs_.size());
  // Paragraphs without lines are stepped over, and the line becomes 1 only when such a step is
  // made; a line number in a paragraph that has lines passes through unchecked. On false the
  // caller's pair has already moved past the end.
  while (paragraph < count && paragraphs_[size_t(paragraph)]->Line_Count() == 0) {
    ++paragraph;
    line = 1;
  }
  return paragraph < count;
}

bool TDisplay::Next_Line(int32_t& paragraph, int32_t& line) {
  int32_t p = paragraph, l = line;
  if (l < paragraphs_[size_t(p)]->Line_Count()) {
    ++l;
  } else {
    ++p;
    l = 1;
    if (!Normalise_Line(p, l)) return false;
  }
  paragraph = p;
  line = l;
  return true;
}

bool TDisplay::Prior_Line(int32_t& paragraph, int32_t& line) {
  int32_t p = paragraph, l = line;
  if (l > 1) {
    --l;
  } else {
    do {
      if (--p < 0) return false;
    } while (paragraphs_[size_t(p)]->Line_Count() == 0);
    l = paragraphs_[size_t(p)]->Line_Count();
  }
  paragraph = p;
  line = l;
  return true;
}

bool TDisplay::Is_Last_Line(int32_t paragraph, int32_t line) {
  int32_t p = paragraph, l = line;
  return !Next_Line(p, l);
}

void TDisplay::Clamp_Top_Line() {
  const int32_t count = int32_t(paragraphs_.size());
  // There must be at least one paragraph: std::clamp needs an upper bound that is not below the
  // lower one, and the result is used as an index.
  top_paragraph_ = std::clamp(top_paragraph_, 0, count - 1);
  const int32_t lines = paragraphs_[size_t(top_paragraph_)]->Line_Count();
  top_line_ = std::clamp(top_line_, 1, std::max(lines, 1));
  // The caches go even when the clamping changed nothing, because Repaint_Paragraph comes here
  // after a recalculation that may have altered line counts and heights.
  top_number_cache_valid_ = bottom_cache_valid_ = position_cache_valid_ = false;
}

// ---- The view's fields ----

void TDisplay::Set_Top_Line(int32_t line) {
  const int32_t lines = paragraphs_[size_t(top_paragraph_)]->Line_Count();
  if (line > lines && line > 1) line = lines;
  top_line_ = std::max(line, 1);
  bottom_cache_valid_ = position_cache_valid_ = top_number_cache_valid_ = false;
}

void TDisplay::Set_Top_Paragraph(int32_t index) {
  Drop_Caches();
  // Only a move down runs this loop: from top paragraph 2 to 5 it resets paragraphs 2, 3 and 4,
  // which then lie above the top.
  for (int32_t p = top_paragraph_; p < index && p < int32_t(paragraphs_.size()); ++p) paragraphs_[size_t(p)]->Reset_Cache();
  top_paragraph_ = std::clamp(index, 0, int32_t(paragraphs_.size()) - 1);
  // The old line number is passed through again so that it fits the line count of the new top
  // paragraph.
  Set_Top_Line(top_line_);
}

void TDisplay::Set_Top_Pixel(int32_t pixels) {
  top_pixel_ = pixels;
  // The cached line number stays valid, as a pixel shift does not change which line is at the top.
  bottom_cache_valid_ = position_cache_valid_ = false;
}

int32_t TDisplay::Top_Line_Number() {
  if (!top_number_cache_valid_) {
    int32_t lines = 0;
    for (int32_t p = 0; p < top_paragraph_ && p < int32_t(paragraphs_.size()); ++p) lines += paragraphs_[size_t(p)]->Line_Count();
    cached_lines_above_ = lines;
    top_number_cache_valid_ = true;
  }
  return cached_lines_above_ + top_line_;
}

// Returns the last line that reaches into the display, with its paragraph and the y of its lower
// edge. With height_ 50, lines of 20 and top_pixel_ 5 the edges are 15, 35 and 55, so the third
// line is returned with 55. If the content ends earlier, it is the last line with a smaller y. A
// result of 0 means there are no lines from the top on.
int32_t TDisplay::Bottom_Line(int32_t& pixels, int32_t& paragraph) {
  if (bottom_cache_valid_) {
    pixels = cached_bottom_pixels_;
    paragraph = cached_bottom_paragraph_;
    return cached_bottom_line_;
  }
  int32_t p = top_paragraph_, l = top_line_;
  int32_t y = -top_pixel_;
  int32_t line = 0;
  paragraph = 0;
  if (Normalise_Line(p, l)) {
    while (true) {
      y += Line_Full_Height(p, l);
      line = l;
      paragraph = p;
      // A line that ends exactly on the display's lower edge is the bottom line; the one after it
      // would show no pixel.
      if (y >= height_) break;
      if (!Next_Line(p, l)) break;
    }
  } else {
    y = 0;
  }
  pixels = y;
  cached_bottom_pixels_ = y;
  cached_bottom_paragraph_ = paragraph;
  cached_bottom_line_ = line;
  bottom_cache_valid_ = true;
  return line;
}

bool TDisplay::Display_Full() {
  int32_t y = 0, p = 0;
  Bottom_Line(y, p);
  return y >= height_;
}

int32_t TDisplay::Visible_Line_Count() {
  int32_t y = 0, bp = 0;
  const int32_t bl = Bottom_Line(y, bp);
  if (bl == 0) return 0;
  // The count starts at 1 for the top line and follows the same walk as Bottom_Line until both
  // meet, so partly visible lines count too.
  int32_t p = top_paragraph_, l = top_line_, count = 1;
  if (!Normalise_Line(p, l)) return 0;
  while (!(p == bp && l == bl) && Next_Line(p, l)) ++count;
  return count;
}

void TDisplay::Line_From_Top(int32_t& lines, int32_t& paragraph) {
  // The first argument goes in as a number of steps down from the top line and comes out as a line
  // number within the paragraph. Too many steps end on the last line; without lines the paragraph
  // becomes -1 and the first argument is left as it was.
  int32_t p = top_paragraph_, l = top_line_;
  if (!Normalise_Line(p, l)) {
    paragraph = -1;
    return;
  }
  for (int32_t n = lines; n > 0; --n)
    if (!Next_Line(p, l)) break;
  lines = l;
  paragraph = p;
}

namespace {

// Line numbers below 1 are read back into earlier paragraphs (line 0 of p is line 1 of p - 1),
// numbers past a paragraph's last line on into the next paragraphs; false when that leaves the
// content (before: -32000, after: 32000 in *sentinel).
bool resolve_line(TDisplay& d, int32_t& paragraph, int32_t& line, int32_t& sentinel) {
  while (line < 1) {
    --paragraph;
    ++line;
    if (paragraph < 0) {
      sentinel = TDisplay::ABOVE;
      return false;
    }
  }
  while (paragraph < d.Paragraph_Count() && line > d.Lines_In_Paragraph(paragraph)) {
    line -= d.Lines_In_Paragraph(paragraph);
    ++paragraph;
  }
  if (paragraph >= d.Paragraph_Count()) {
    sentinel = TDisplay::BELOW;
    return false;
  }
  return true;
}

}  // namespace

// Gives the line's upper edge relative to the display's top by adding up heights from the top
// line. The top line itself gives -top_pixel_. A line of the content below the visible part still
// gets its real y, which may exceed height_, so callers must limit it themselves.
int32_t TDisplay::Line_Y(int32_t paragraph, int32_t line) {
  if (paragraph >= int32_t(paragraphs_.size())) return BELOW;
  int32_t sentinel = 0;
  if (!resolve_line(*this, paragraph, line, sentinel)) return sentinel;
  if (paragraph < top_paragraph_ || (paragraph == top_paragraph_ && line < top_line_)) return ABOVE;
  int32_t y = -top_pixel_;
  int32_t p = top_paragraph_, l = top_line_;
  if (!Normalise_Line(p, l)) return BELOW;
  while (p < paragraph || (p == paragraph && l < line)) {
    y += Line_Full_Height(p, l);
    if (!Next_Line(p, l)) return BELOW;
  }
  return y;
}

int32_t TDisplay::Line_X(int32_t paragraph, int32_t line, int32_t offset) {
  if (paragraph < 0) return ABOVE;
  if (paragraph >= int32_t(paragraphs_.size())) return BELOW;
  int32_t sentinel = 0;
  if (!resolve_line(*this, paragraph, line, sentinel)) return sentinel;
  TParagraph& p = *paragraphs_[size_t(paragraph)];
  // The offset counts from the paragraph's start and is made relative to the line here. Unlike
  // Caret_X, this gives an x for lines above the top as well.
  return p.Offset_X(line, offset - p.Line_Start_Offset(line), p.Line_Direction(line));
}

int32_t TDisplay::Caret_X(int32_t paragraph, int32_t line, int32_t column) {
  if (paragraph < 0) return ABOVE;
  if (paragraph >= int32_t(paragraphs_.size())) return BELOW;
  int32_t sentinel = 0;
  if (!resolve_line(*this, paragraph, line, sentinel)) return sentinel;
  if (paragraph < top_paragraph_ || (paragraph == top_paragraph_ && line < top_line_)) return ABOVE;
  return paragraphs_[size_t(paragraph)]->X_Of_Column(line, column);
}

int32_t TDisplay::Position_At(int32_t x, int32_t y) {
  if (position_cache_valid_ && cached_position_x_ == x && cached_position_y_ == y) return cached_position_;
  // The walk below uses y up, so the point as asked is kept for the cache's key.
  const int32_t asked_x = x, asked_y = y;
  int32_t answer = -1;
  if (top_paragraph_ >= int32_t(paragraphs_.size())) {
    const int32_t last = int32_t(paragraphs_.size()) - 1;
    answer = Make_Position(last, Paragraph_Size(last));
  } else {
    y += top_pixel_;
    int32_t p = top_paragraph_, l = top_line_;
    if (!Normalise_Line(p, l)) {
      answer = Make_Position(int32_t(paragraphs_.size()) - 1, 0);
    } else {
      // A point on or above the top line's upper edge gives the start of that line, whatever its
      // x.
      bool at_top = y <= 0;
      if (!at_top)
        while (true) {
          y -= Line_Full_Height(p, l);
          // A y of exactly 0 belongs to the next line: with lines of 20 and top_pixel_ 5, a y of
          // 15 becomes 20, then 0, and the second line is hit.
          if (y < 0) break;
          int32_t np = p, nl = l;
          // Below the content the walk stays on the last line, because p and l move only after a
          // successful step.
          if (!Next_Line(np, nl)) break;
          p = np;
          l = nl;
        }
      TParagraph& para = *paragraphs_[size_t(p)];
      int32_t offset = at_top ? para.Line_Start_Offset(l) : para.Offset_At_X(l, std::max(x, 0));
      // The position moves off objects: back over them past the line's content, else on.
      const int32_t line_start = para.Line_Start_Offset(l);
      if (para.Is_Beyond_Line_Content(l, offset - line_start)) {
        while (offset > line_start) {
          TObject_Data data = 0;
          const int type = para.Object_At(offset - 1, data);
          // A bitmap also ends the way back, so the position stays just behind it.
          if (type == OT_Text || type == OT_Null || type == OT_Tab || type == OT_EOL || type == OT_Bitmap) break;
          --offset;
        }
      } else {
        const int32_t size = para.Size();
        while (offset < size) {
          TObject_Data data = 0;
          const int type = para.Object_At(offset, data);
          if (type == OT_Text || type == OT_Null || type == OT_Tab || type == OT_EOL) break;
          ++offset;
          // A bitmap is passed and then ends the way on: an offset of 7 that lies on a bitmap
          // gives 8.
          if (type == OT_Bitmap) break;
        }
        // The steps on may have left the line that was hit; the answer then falls back to that
        // line's start, except at the paragraph's end.
        if (para.Line_Of_Offset(offset) != l && offset != para.Size()) offset = line_start;
      }
      answer = Make_Position(p, offset);
    }
  }
  cached_position_x_ = asked_x;
  cached_position_y_ = asked_y;
  cached_position_ = answer;
  position_cache_valid_ = true;
  return answer;
}

int32_t TDisplay::View_Distance(int32_t p1, int32_t l1, int32_t x1, int32_t p2, int32_t l2, int32_t x2) {
  bool swapped = false;
  // The two places are put in order so that the sums below only run forwards; the sign is restored
  // at the end.
  if (p2 < p1 || (p1 == p2 && l1 > l2) || (p1 == p2 && l1 == l2 && x1 > x2)) {
    std::swap(p1, p2);
    std::swap(l1, l2);
    std::swap(x1, x2);
    swapped = true;
  }
  int32_t d = 0;
  if (p1 == p2) {
    // A line number past the paragraph's end is counted only up to its last line.
    const int32_t to = std::min(l2, paragraphs_[size_t(p1)]->Line_Count());
    for (int32_t l = l1; l < to; ++l) d += Line_Full_Height(p1, l);
  } else {
    TParagraph& first = *paragraphs_[size_t(p1)];
    if (first.Line_Count() >= l1)
      for (int32_t l = l1; l <= first.Line_Count(); ++l) d += Line_Full_Height(p1, l);
    for (int32_t p = p1 + 1; p < p2; ++p)
      for (int32_t l = 1; l <= paragraphs_[size_t(p)]->Line_Count(); ++l) d += Line_Full_Height(p, l);
    for (int32_t l = 1; l < l2; ++l) d += Line_Full_Height(p2, l);
  }
  d += x2 - x1;
  return swapped ? -d : d;
}

// ---- Sizes ----

int32_t TDisplay::Content_Height(int32_t from_paragraph) {
  // A negative index means from the top paragraph on, which is counted whole, including its lines
  // above the top line.
  if (from_paragraph < 0) from_paragraph = top_paragraph_;
  int32_t height = 0;
  for (int32_t p = std::max(from_paragraph, 0); p < int32_t(paragraphs_.size()); ++p)
    height += paragraphs_[size_t(p)]->Height_From_Line(1);
  return height;
}

int32_t TDisplay::Content_Width() {
  int32_t widest = 0;
  // A paragraph with an empty buffer counts as 0 wide and is not asked for its width.
  for (auto& p : paragraphs_) widest = std::max(widest, p->Buffer_Size() > 0 ? p->Max_Width() : 0);
  return widest;
}

int32_t TDisplay::Widest_Line() {
  int32_t widest = 0;
  for (auto& p : paragraphs_) widest = std::max(widest, p->Buffer_Size() > 0 ? p->Content_Width() : 0);
  return widest;
}

int32_t TDisplay::Lines_Total() {
  int32_t lines = 0;
  for (auto& p : paragraphs_) lines += p->Line_Count();
  return lines;
}

int32_t TDisplay::Line_Height_Of(int32_t line) {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t lines = paragraphs_[i]->Line_Count();
    if (line <= lines) return paragraphs_[i]->Line_Height(line);
    line -= lines;
  }
  return 0;
}

// Numbered as in Line_Height_Of, but gives the full height, the one that Bottom_Line and Line_Y
// add up.
int32_t TDisplay::Line_Advance_Of(int32_t line) {
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const int32_t lines = paragraphs_[i]->Line_Count();
    if (line <= lines) return paragraphs_[i]->Line_Full_Height(line);
    line -= lines;
  }
  return 0;
}

// ---- Invalidating ----

void TDisplay::Invalidate() { Invalidate_Rect(0, 0, width_, height_); }

void TDisplay::Invalidate_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Display coordinates become the owner's by this display's place, once.
  const Rect r{left + left_, top + top_, right + left_, bottom + top_};
  // Each parent adds its own place in turn, so the rectangle reaches the owner in the owner's
  // coordinates only from the outermost display.
  if (parent_) {
    if (Full_Repaint)
      parent_->Invalidate();
    else
      parent_->Invalidate_Rect(r.left, r.top, r.right, r.bottom);
    return;
  }
  if (!owner_ || !owner_->Has_Handle()) return;
  if (Full_Repaint)
    owner_->Invalidate_Owner(true);
  else
    owner_->Invalidate_Owner_Rect(r, false);
}

void TDisplay::Repaint_Range(int32_t from, int32_t to) {
  // One negative end is allowed: a negative start means the display's top, a negative end its
  // bottom.
  if ((from < 0 && to < 0) || from == to || repaint_suspended_) return;
  // A display that no window shows has nothing to repaint.
  if (!owner_ && !parent_) return;
  // A row that a block makes several lines high is repainted whole: the range may cover the
  // block's lower lines while its ends lie on the row's first line.
  const auto row_lines = [this](int32_t p, int32_t line, int32_t& first, int32_t& last) {
    first = last = line;
    int32_t row = 0, sub = 0;
    paragraphs_[size_t(p)]->Line_To_Row(line, row, sub);
    if (row < 1 || sub < 1) return;
    first = line - (sub - 1);
    last = line + paragraphs_[size_t(p)]->Row(row)->Count - sub;
  };
  int32_t top = 0;
  if (from >= 0) {
    const int32_t p = Paragraph_With_Position(from);
    // BELOW stands if the start lies past the last paragraph; top then becomes height_ and nothing
    // is invalidated.
    int32_t y = BELOW;
    if (p < int32_t(paragraphs_.size())) {
      int32_t first = 0, last = 0;
      row_lines(p, Line_Of(from), first, last);
      y = Line_Y(p, first);
    }
    top = y == ABOVE ? 0 : std::min(y, height_);
  }
  int32_t bottom = height_;
  if (to >= 0 && to != 0x7FFFFFFF) {
    const int32_t p = Paragraph_With_Position(to);
    if (p < int32_t(paragraphs_.size())) {
      const int32_t line = Line_Of(to);
      const int32_t y = Line_Y(p, line);
      if (y == ABOVE) return;
      if (y != BELOW) {
        int32_t first = 0, last = 0;
        row_lines(p, line, first, last);
        int32_t height = 0;
        for (int32_t l = line; l <= last; ++l) height += Line_Full_Height(p, l);
        bottom = std::min(y + height, height_);
      }
    }
  }
  if (bottom > top) Invalidate_Rect(0, top, width_, bottom);
}

void TDisplay::Repaint_Paragraph(int32_t index) {
  TParagraph* p = Paragraph(index);
  if (!p) return;
  const int32_t first = p->Recalculate();
  // Has to come before Line_Y: the recalculation may have left top_line_ past the paragraph's end
  // and the caches out of date.
  Clamp_Top_Line();
  if (index < top_paragraph_ || first >= TParagraph::NOTHING_CHANGED) return;
  const int32_t y = Line_Y(index, first);
  if (y == ABOVE || y == BELOW) return;
  const int32_t bottom = std::min(y + p->Height_From_Line(first), height_);
  Invalidate_Rect(0, std::max(y, 0), width_, bottom > y ? bottom : height_);
}

void TDisplay::Add_Blink_Rect(const Rect& rect) {
  // Each rectangle is kept once, so a change of the blink state does not invalidate it twice.
  if (std::find(blink_rects_.begin(), blink_rects_.end(), rect) == blink_rects_.end()) blink_rects_.push_back(rect);
}

void TDisplay::Set_Blink_State(bool state) {
  if (state == blink_state_) return;
  blink_state_ = state;
  for (auto& p : paragraphs_) p->Set_Block_Options(state, blink_colour_1_, blink_colour_2_, blink_mode_1_, blink_mode_2_);
  std::vector<Rect> kept;
  for (const Rect& r : blink_rects_) {
    // Rectangles wholly outside the display are dropped for good; the others stay for the next
    // change of state.
    if (r.top >= height_ || r.bottom <= 0 || r.left >= width_ || r.right <= 0) continue;
    kept.push_back(r);
    Invalidate_Rect(r.left, r.top, r.right, r.bottom);
  }
  blink_rects_ = kept;
}

}  // namespace display
