// Painting the visible paragraphs of a display on a canvas: from the top line down to the
// display's bottom, inside the canvas's clip, with the selection sets each paragraph covers.
#include <algorithm>

#include "app_display/display.h"
#include "app_display/paragraph.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display {

using platform::ui::Rect;

void TDisplay::Paint(platform::ui::DeviceContext& dc) {
  if (On_Paint_Notification) On_Paint_Notification(true);
  for (int32_t p = 0; p < top_paragraph_ && p < int32_t(paragraphs_.size()); ++p)
    paragraphs_[size_t(p)]->Set_Visible_Line(32767, 0);
  // The top paragraph is recalculated before anything is measured, since its line count and
  // heights decide where the walk below starts.
  Repaint_Paragraph(top_paragraph_);
  Clamp_Top_Line();
  if (top_line_ == 0) top_line_ = 1;

  const int32_t sx = Screen_Left(), sy = Screen_Top();
  Rect clip = dc.clip_box();
  clip.top = std::max(clip.top, sy);
  clip.bottom = std::min(clip.bottom, sy + height_);
  // Vertically the canvas's clip is narrowed to the display, but the left and right edges are
  // replaced by the display's own, the left one moved out by the horizontal offset.
  clip.left = sx - horizontal_offset_;
  clip.right = sx + width_ - margin_;
  int32_t y = 0, bp = 0;
  const int32_t bl = Bottom_Line(y, bp);
  // A bottom line that is cut off is left out by ending the clip at its upper edge: with height_
  // 50, y 55 and a line of 20 the clip ends at sy + 35. If it is also the top line it stays, or
  // nothing would be shown.
  if (clip_whole_lines_ && bl > 0 && y > height_ && !(bp == top_paragraph_ && bl == top_line_))
    clip.bottom = std::min(clip.bottom, sy + y - Line_Full_Height(bp, bl));
  if (margin_ > 0) {
    // No brush is taken when printing, so the margin comes out white on paper.
    foundation::TXBrush* brush = printing_ ? nullptr : background_brush_;
    const Rect band{clip.right + 1, clip.top, clip.right + margin_, clip.bottom};
    if (brush) dc.fill_rect(band, brush->Handle());
    else dc.fill_rect(band, platform::ui::stock_object(platform::ui::WHITE_BRUSH));
  }
  const int32_t old_mode = dc.bk_mode();
  dc.set_bk_mode(platform::ui::TRANSPARENT);
  const uint32_t old_colour = dc.text_color();

  int32_t p = top_paragraph_, l = top_line_;
  int32_t paint_y = sy - top_pixel_;
  bool any = Normalise_Line(p, l);
  // A top line that is partly scrolled off is skipped whole: with top_pixel_ 5 and a line of 20,
  // painting starts at sy + 15.
  if (any && top_pixel_ > 0 && print_whole_lines_) {
    paint_y += Line_Full_Height(p, l);
    any = Next_Line(p, l);
  }
  // Lines wholly above the clip are skipped.
  while (any && paint_y + Line_Full_Height(p, l) <= clip.top) {
    paint_y += Line_Full_Height(p, l);
    any = Next_Line(p, l);
  }
  // In last_paragraph, -1 means that no last line is set and -2 that the cut-off bottom line has
  // no line before it, so no paragraph is painted.
  int32_t last_paragraph = -1, last_line = 0;
  if (print_whole_lines_ && bl > 0 && y > height_) {
    last_paragraph = bp;
    last_line = bl;
    if (!Prior_Line(last_paragraph, last_line)) last_paragraph = -2;
  }

  // The selection sets, each with its ends in order.
  struct Tset {
    int32_t Start, End;
    // Points into selections_, which must not change until the paragraphs are painted.
    const TSelection_Info* Info;
  };
  std::vector<Tset> sets;
  for (const TSelection_Info& s : selections_) {
    int32_t a = s.Start, b = s.End;
    if (a > b) std::swap(a, b);
    sets.push_back({a, b, &s});
  }

  while (any && paint_y < clip.bottom && last_paragraph != -2) {
    TParagraph& para = *paragraphs_[size_t(p)];
    TPaint_Request request;
    request.DC = &dc;
    request.First_Line = l;
    request.Left = sx - horizontal_offset_;
    request.Top = paint_y;
    request.Clip = clip;
    request.Fill_EOL = fill_eol_;
    request.Deferred_Font = deferred_font_;
    request.Background = background_brush_;
    request.Force_Fill = force_fill_;
    request.Display_Height = height_;
    request.Blink_State = blink_state_;
    request.Blink_Colour_1 = blink_colour_1_;
    request.Blink_Colour_2 = blink_colour_2_;
    // With the blink state off both modes are SELECTION_Ignore, whatever modes are set.
    request.Blink_Mode_1 = blink_state_ ? blink_mode_1_ : SELECTION_Ignore;
    request.Blink_Mode_2 = blink_state_ ? blink_mode_2_ : SELECTION_Ignore;
    request.Printing = printing_;
    for (const Tset& s : sets) {
      TPaint_Selection selection;
      selection.Mode = s.Info->Background_Mode;
      selection.Brush = s.Info->Background_Brush;
      selection.Colour = s.Info->Foreground_Color;
      const int32_t ps = Paragraph_With_Position(s.Start), pe = Paragraph_With_Position(s.End);
      // A start of -1 (before the content) paints from the first paragraph on.
      if (s.Start != s.End && p >= ps && p <= pe) {
        // A selection from offset 5 of paragraph 2 to offset 3 of paragraph 4 is split into 5 to
        // 0xFFFF, -1 to 0xFFFF and -1 to 3.
        selection.Start = ps == p ? Position_Offset(s.Start) : -1;
        selection.End = pe == p ? Position_Offset(s.End) : 0xFFFF;
      }
      // Sets that miss this paragraph are added too, without a range, so a set has the same index
      // in every request.
      request.Selections.push_back(selection);
    }
    para.Last_Row_To_Paint = 0;
    if (last_paragraph == p) {
      int32_t row = 0, sub = 0;
      para.Line_To_Row(last_line, row, sub);
      // The row is held at 1 or more because 0 is what paragraphs without a last row get.
      para.Last_Row_To_Paint = std::max(row, 1);
    }
    para.Set_Visible_Line(std::max(sy - paint_y, 0), sy);
    // Paint returns the y at which the next paragraph starts, so one request covers the paragraph
    // from First_Line on.
    paint_y = para.Paint(request);
    // Cleared again so that the limit does not carry over into another painting of this paragraph.
    para.Last_Row_To_Paint = 0;
    if (last_paragraph == p) break;
    ++p;
    l = 1;
    any = Normalise_Line(p, l);
  }
  for (int32_t q = p + 1; q < int32_t(paragraphs_.size()); ++q) paragraphs_[size_t(q)]->Set_Visible_Line(32767, 0);
  // What the content leaves free is filled down to the display's bottom or the clip's; on screen
  // without a background brush it is left alone.
  if (paint_y < std::min(sy + height_, clip.bottom)) {
    const Rect rest{clip.left, std::max(paint_y, clip.top), clip.right, std::min(sy + height_, clip.bottom)};
    if (printing_) dc.fill_rect(rest, platform::ui::stock_object(platform::ui::WHITE_BRUSH));
    else if (background_brush_) dc.fill_rect(rest, background_brush_->Handle());
  }
  dc.set_bk_mode(old_mode);
  dc.set_text_color(old_colour);
  // Stock objects replace whatever painting left selected, as GDI objects must not be deleted
  // while a device context still holds them.
  dc.select_object(platform::ui::stock_object(platform::ui::BLACK_PEN));
  dc.select_object(platform::ui::stock_object(platform::ui::WHITE_BRUSH));
  dc.select_object(platform::ui::stock_object(platform::ui::SYSTEM_FONT));
  if (On_Paint_Notification) On_Paint_Notification(false);
}

void TDisplay::Paint_Block(platform::ui::DeviceContext& dc, int32_t left, int32_t top, const Rect& clip,
                           const std::vector<TPaint_Selection>& selections, int32_t position, TParagraph& holder) {
  int32_t y = top;
  const Rect inside = platform::ui::intersect_rect(clip, Rect{left, top, left + width_, top + std::max(height_, 1)});
  // The holder's selections count the block's text from the offset just past the block's code;
  // each paragraph of the block paints the part of each selection that covers its own text.
  const int32_t first = holder.Offset_Of_Position(position) + 1;
  // base is the holder's offset at which the current paragraph's text begins. With the block's
  // code at offset 10 and paragraphs of 5 and 8, the bases are 11 and 16.
  int32_t base = first;
  for (auto& p : paragraphs_) {
    const int32_t size = p->Size();
    std::vector<TPaint_Selection> own;
    own.reserve(selections.size());
    for (const TPaint_Selection& s : selections) {
      TPaint_Selection inner = s;
      inner.Start = inner.End = -1;
      if (!s.Empty()) {
        const int64_t from = s.Start < 0 ? 0 : int64_t(s.Start) - base;
        const int64_t to = s.End >= TParagraph::END_OF_PARAGRAPH ? int64_t(size) : int64_t(s.End) - base;
        // The range is cut to this paragraph. With those bases, a selection from 13 to 18 gives 2
        // to 5 in the first, passed on as END_OF_PARAGRAPH because it reaches the size, and 0 to 2
        // in the second.
        const int64_t low = std::max<int64_t>(from, 0), high = std::min<int64_t>(to, size);
        if (low < high) {
          inner.Start = int32_t(low);
          inner.End = high >= size ? TParagraph::END_OF_PARAGRAPH : int32_t(high);
        }
      }
      // Added even when nothing of it falls in this paragraph, with both ends -1, so the order
      // matches the holder's selections.
      own.push_back(inner);
    }
    // Must come before the skip below, so that a paragraph without lines still moves the base on
    // by its size.
    base += size;
    if (p->Line_Count() == 0) continue;
    TPaint_Request request;
    request.Selections = std::move(own);
    request.DC = &dc;
    request.First_Line = 1;
    request.Left = left;
    request.Top = y;
    request.Clip = inside.empty() ? clip : inside;
    request.Background = background_brush_;
    request.Printing = printing_;
    y = p->Paint(request);
    if (y >= clip.bottom) break;
  }
}

}  // namespace display
