// Painting a laid-out paragraph: its rows from a first line down while the clip is not
// exhausted, each row's background, its text runs drawn with the justifier as layout measured
// them, its selections (inverted, forced or ignored), pictures, rules, hyphens, strike-through
// strokes, decorations (box and table frames), nested displays and controls.
#include <algorithm>

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "app_display/paragraph.h"
#include "foundation_ui/shared_handles.h"
#include "foundation_ui/utility_windows.h"
#include "platform/ui/gdi.h"

namespace display {

using platform::ui::DeviceContext;
using platform::ui::GdiHandle;
using platform::ui::Rect;

// What painting carries from row to row: the objects in force.
struct TPaint_State {
  int32_t Font = -1;
  uint32_t Colour = 0;
  foundation::TXBrush* Background = nullptr;
  int32_t Script = 0;
  int32_t Bitmap_Mode = 0;
  std::vector<int32_t> Strikes;
  bool Blink = false;
  // The decorations in force: from their begin code to their end code.
  bool Decorations[DECORATION_COUNT] = {};
};

namespace {

// The objects a row's painting carries on (colour, background, script, bitmap mode, strike-through,
// blinking) changed by the object at the index; others are left to the caller.
bool Carry_Object(TObject_Manager& manager, int32_t index, TPaint_State& state) {
  const int32_t value = manager.Object_Value(index);
  switch (manager.Object_Type(index)) {
    case OT_Foreground: state.Colour = uint32_t(value); break;
    case OT_Background: state.Background = manager.Background_Of(index); break;
    case OT_Normal_Text: state.Script = 0; break;
    case OT_SubScript: state.Script = 1; break;
    case OT_SuperScript: state.Script = 2; break;
    case OT_Bitmap_Fixed:
    case OT_Bitmap_Font:
    case OT_Bitmap_Stretch:
    case OT_Bitmap_Variable: state.Bitmap_Mode = manager.Object_Type(index) - OT_Bitmap_Fixed; break;
    case OT_Strikethrough_Begin: state.Strikes.push_back(value); break;
    case OT_Strikethrough_End: {
      auto at = std::find(state.Strikes.begin(), state.Strikes.end(), value);
      if (at != state.Strikes.end()) state.Strikes.erase(at);
      break;
    }
    case OT_Blink_Begin: state.Blink = true; break;
    case OT_Blink_End: state.Blink = false; break;
    case OT_Decoration_Begin:
    case OT_Decoration_End:
      if (value >= 0 && value < DECORATION_COUNT)
        state.Decorations[value] = manager.Object_Type(index) == OT_Decoration_Begin;
      break;
    default: return false;
  }
  return true;
}

// A selection set as buffer positions of this paragraph: [Start, End), with its mode.
struct Tselected {
  int32_t Start, End;
  const TPaint_Selection* Set;
};

void fill(DeviceContext& dc, const Rect& r, foundation::TXBrush* brush, bool printing) {
  if (r.empty()) return;
  GdiHandle handle = printing ? platform::ui::stock_object(platform::ui::WHITE_BRUSH) : brush ? brush->Handle() : nullptr;
  if (handle) dc.fill_rect(r, handle);
}

void fill_colour(DeviceContext& dc, const Rect& r, uint32_t colour) {
  if (r.empty()) return;
  GdiHandle brush = platform::ui::create_solid_brush(colour);
  dc.fill_rect(r, brush);
  platform::ui::delete_object(brush);
}

// Decorations draw the frame of a box or a table cell round the text they enclose, in strokes of
// one unit. A side takes three units beside the text, where layout reserved them: its upright
// stroke on the outer unit, its corners along the top or bottom of all three. While a corner,
// table or border decoration is in force, the text it encloses carries the box's top or bottom
// line along the row's top or bottom.
bool Is_Upper_Decoration(int d) {
  return d == Decoration_UL_Corner || d == Decoration_UR_Corner || d == Decoration_UL_Table ||
         d == Decoration_UR_Table || d == Decoration_Left_Border || d == Decoration_Right_Border;
}

bool Is_Lower_Decoration(int d) {
  return d == Decoration_LL_Corner || d == Decoration_LR_Corner || d == Decoration_LL_Table ||
         d == Decoration_LR_Table || d == Decoration_Left_Border || d == Decoration_Right_Border;
}

bool Is_Upright_Decoration(int d) {
  return d == Decoration_Left || d == Decoration_LeftX || d == Decoration_Left_Border || d == Decoration_Right ||
         d == Decoration_RightX || d == Decoration_Right_Border;
}

// The strokes of one side's decorations in the three units from left.
void draw_side(DeviceContext& dc, const bool (&side)[DECORATION_COUNT], int32_t left, int32_t top, int32_t height,
               int32_t unit, bool left_side, uint32_t colour) {
  for (int d = 0; d < DECORATION_COUNT; ++d) {
    if (!side[d]) continue;
    if (Is_Upright_Decoration(d)) {
      const int32_t x = left_side ? left : left + 2 * unit;
      fill_colour(dc, Rect{x, top, x + unit, top + height}, colour);
    }
    if (Is_Upper_Decoration(d)) fill_colour(dc, Rect{left, top, left + 3 * unit, top + unit}, colour);
    if (Is_Lower_Decoration(d))
      fill_colour(dc, Rect{left, top + height - unit, left + 3 * unit, top + height}, colour);
  }
}

// The top and bottom lines of the decorations in force along a piece of text.
void draw_along(DeviceContext& dc, const bool (&in_force)[DECORATION_COUNT], int32_t left, int32_t width,
                int32_t top, int32_t height, int32_t unit, uint32_t colour) {
  bool upper = false, lower = false;
  for (int d = 0; d < DECORATION_COUNT; ++d) {
    upper = upper || (in_force[d] && Is_Upper_Decoration(d));
    lower = lower || (in_force[d] && Is_Lower_Decoration(d));
  }
  if (upper) fill_colour(dc, Rect{left, top, left + width, top + unit}, colour);
  if (lower) fill_colour(dc, Rect{left, top + height - unit, left + width, top + height}, colour);
}

}  // namespace

int32_t TParagraph::Paint(TPaint_Request& request) {
  Recalculate();
  if (rows_.empty()) {
    painted_rows_.clear();
    return request.Top;
  }
  painted_rows_ = rows_;
  painted_length_ = buffer_->Size();
  DeviceContext& dc = *request.DC;
  const GdiHandle font_before = dc.selected_font();
  int32_t row = 0, sub = 0;
  Line_To_Row(std::max(request.First_Line, 1), row, sub);
  if (row < 1) return request.Top;

  TPaint_State state;
  state.Colour = dc.text_color();
  for (int32_t p = 0; p < rows_[size_t(row - 1)].Start_Offset; ++p) {
    if (buffer_->Byte_At(p) != 0) continue;
    const int32_t index = buffer_->Get_Code(p);
    if (manager_->Object_Type(index) == OT_Font)
      state.Font = index;
    else
      Carry_Object(*manager_, index, state);
  }
  if (state.Font >= 0)
    if (foundation::TXFont* f = manager_->Font_Of(state.Font)) dc.select_object(f->Handle());

  const Rect m = Margin_Pixels();
  int32_t y = request.Top;
  const Rect band{request.Clip.left, 0, request.Clip.right, 0};
  if (row == 1 && m.top > 0) {
    fill(dc, Rect{band.left, y, band.right, y + m.top}, request.Background, request.Printing);
    y += m.top;
  }
  const int32_t rows = int32_t(rows_.size());
  int32_t r = row;
  for (; r <= rows; ++r) {
    if (Last_Row_To_Paint > 0 && r > Last_Row_To_Paint) break;
    if (y >= request.Clip.bottom) break;
    Paint_Row(request, r, y, state);
    y += rows_[size_t(r - 1)].Height;
  }
  if (r > rows && m.bottom > 0) {
    fill(dc, Rect{band.left, y, band.right, y + m.bottom}, request.Background, request.Printing);
    y += m.bottom;
  }
  // Controls of rows below the painted area are hidden.
  if (buffer_->Object_Type_Count(OT_Control) > 0 && r <= rows)
    for (int32_t p = rows_[size_t(r - 1)].Start_Offset; p < buffer_->Size(); ++p)
      if (buffer_->Byte_At(p) == 0)
        if (TDisplay_Object* control = manager_->Control_Of(buffer_->Get_Code(p))) control->Set_Visible(false);
  dc.select_object(font_before);
  justifier_.Set_Spacing(0, 0);
  return y;
}

void TParagraph::Paint_Row(TPaint_Request& request, int32_t row, int32_t y, TPaint_State& carried) {
  DeviceContext& dc = *request.DC;
  const TRow_Info& r = rows_[size_t(row - 1)];
  const int32_t s = r.Start_Offset, e = Row_End(row);
  const int32_t origin = request.Left;
  const int32_t baseline = y + r.Height - r.Descent;
  const bool rtl = r.Direction == 1;
  const Rect row_rect{request.Clip.left, y, request.Clip.right, y + r.Height};
  fill(dc, row_rect, carried.Background ? carried.Background : request.Background, request.Printing);

  // The selection sets as positions of this paragraph.
  std::vector<Tselected> selected;
  for (const TPaint_Selection& set : request.Selections) {
    if (set.Empty() || set.Mode == SELECTION_Ignore) continue;
    const int32_t a = set.Start < 0 ? 0 : Position_Of_Offset(set.Start);
    const int32_t b = set.End >= END_OF_PARAGRAPH ? buffer_->Size() : Position_Of_Offset(set.End);
    if (a < b) selected.push_back({a, b, &set});
  }
  auto selection_at = [&](int32_t position) -> const TPaint_Selection* {
    const TPaint_Selection* found = nullptr;
    for (const Tselected& t : selected)
      if (position >= t.Start && position < t.End) found = t.Set;
    return found;
  };

  // The row's items are walked twice with the same measures: the first walk paints what lies
  // under the text (the runs' own backgrounds, the brushes of forced selections, the inversion of
  // inverted ones), the second the text and everything else. A letter that reaches past the width
  // its run measures (the overhang of an italic letter) then lies over the next run's background
  // instead of under it.
  const GdiHandle font_at_start = dc.selected_font();
  const TPaint_State state_at_start = carried;
  const auto walk = [&](TPaint_State& state, bool draw) {
    const int32_t x0 = Starting_X(row) + origin;
    Set_Row_Spacing(row);
    int32_t x = x0;
    // Decorations begun in this row reach it at the next text, each side once, where layout
    // reserved three units for it.
    const int32_t unit = std::max(r.Descent / 10, 1);
    bool pending[DECORATION_COUNT] = {};
    bool left_done = false, right_done = false;
    auto take_side = [&](const bool (&side)[DECORATION_COUNT], bool left_side) {
      const int32_t left = rtl ? x - 3 * unit : x;
      if (draw) draw_side(dc, side, left, y, r.Height, unit, left_side, state.Colour);
      x = rtl ? x - 3 * unit : x + 3 * unit;
    };
    const int32_t* widths = dc.byte_widths();
    platform::ui::TextMetrics metrics = dc.text_metrics();
    auto text_top = [&] {
      switch (state.Script) {
        case 1: return baseline;
        case 2: return baseline - metrics.height;
        default: return baseline - metrics.ascent;
      }
    };
    // The part of the row a stretch of text covers, and what is drawn over it: its background in the
    // first walk, its text in the second.
    auto paint_piece = [&](int32_t left, int32_t width, int32_t from, int32_t count,
                           TJustifier::TSpacing_Pair spacing) {
      const Rect piece{left, y, left + width, y + r.Height};
      const TPaint_Selection* selection = selection_at(from);
      uint32_t colour = state.Colour;
      bool invert = false;
      if (selection && selection->Mode == SELECTION_Force) {
        if (selection->Brush && !draw) fill(dc, piece, selection->Brush, request.Printing);
        colour = selection->Colour;
      } else if (selection && selection->Mode == SELECTION_Invert) {
        invert = true;
      }
      if (state.Blink && request.Blink_State) {
        if (request.Blink_Mode_1 == SELECTION_Force) colour = request.Blink_Colour_1;
        if (request.Blink_Mode_1 == SELECTION_Invert) invert = !invert;
        if (On_Blink_Rect && draw) On_Blink_Rect(piece);
      } else if (state.Blink && On_Blink_Rect && draw) {
        On_Blink_Rect(piece);
      }
      if (!draw) {
        if (invert) dc.invert_rect(piece);
        return;
      }
      if (invert) colour = foundation::utility::Inverse_Colour(colour);
      draw_along(dc, state.Decorations, left, width, y, r.Height, unit, colour);
      dc.set_text_color(colour);
      justifier_.Restore_Spacing(spacing);
      int32_t at = rtl ? left + width : left;
      justifier_.Draw_Run(dc, at, request.Clip, &tabs_, r.Direction, count, buffer_->Data() + from, text_top());
      // The device keeps the text's own colour: a selected or blinking piece's colour must not
      // become the starting colour of the next paragraph.
      dc.set_text_color(state.Colour);
      // Strike-through strokes: above the baseline by a percentage of the ascent, or below it by a
      // percentage of the descent, centred there and kept inside the row.
      const int32_t ascent_unit = std::max((r.Height - r.Descent) / 10, 1), descent_unit = std::max(r.Descent / 10, 1);
      for (int32_t v : state.Strikes) {
        const bool above = v >= 0;
        const int32_t percent = v == -100 ? 99 : (above ? v : -v);
        const int32_t stroke = above ? ascent_unit : descent_unit;
        int32_t centre =
            above ? baseline - (r.Height - r.Descent) * percent / 100 : baseline + r.Descent * percent / 100;
        int32_t top = std::clamp(centre - stroke / 2, y, y + r.Height - stroke);
        fill_colour(dc, Rect{left, top, left + width, top + stroke}, colour);
      }
    };

    for (int32_t p = s; p < e;) {
      if (buffer_->Byte_At(p) != 0) {
        int32_t q = p;
        while (q < e && buffer_->Byte_At(q) != 0) ++q;
        bool left_side[DECORATION_COUNT] = {}, right_side[DECORATION_COUNT] = {};
        bool any_left = false, any_right = false, right_encloses = false;
        for (int d = 0; d < DECORATION_COUNT; ++d) {
          if (!pending[d]) continue;
          pending[d] = false;
          const bool on_left = Is_Left_Decoration(d);
          (on_left ? left_side : right_side)[d] = true;
          (on_left ? any_left : any_right) = true;
          // A right side still in force closes round this text: it follows the text.
          if (!on_left && state.Decorations[d]) right_encloses = true;
        }
        const bool right_now = any_right && !right_done;
        if (any_left && !left_done) {
          left_done = true;
          take_side(left_side, true);
        }
        if (right_now) right_done = true;
        if (right_now && !right_encloses) take_side(right_side, false);
        if (state.Background && !request.Printing && !draw) {
          // Measured once more below for the pieces; here only to fill the run's own background.
          TJustifier::TSpacing_Pair keep;
          justifier_.Save_Spacing(keep);
          const int32_t w = justifier_.Text_Width(dc, buffer_->Data() + p, q - p);
          justifier_.Restore_Spacing(keep);
          fill(dc, Rect{rtl ? x - w : x, y, rtl ? x : x + w, y + r.Height}, state.Background, false);
        }
        // The run is cut where a selection starts or ends.
        std::vector<int32_t> cuts{p, q};
        for (const Tselected& t : selected) {
          if (t.Start > p && t.Start < q) cuts.push_back(t.Start);
          if (t.End > p && t.End < q) cuts.push_back(t.End);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
          TJustifier::TSpacing_Pair spacing;
          justifier_.Save_Spacing(spacing);
          const int32_t w = justifier_.Text_Width(dc, buffer_->Data() + cuts[k], cuts[k + 1] - cuts[k]);
          TJustifier::TSpacing_Pair after;
          justifier_.Save_Spacing(after);
          paint_piece(rtl ? x - w : x, w, cuts[k], cuts[k + 1] - cuts[k], spacing);
          justifier_.Restore_Spacing(after);
          x = rtl ? x - w : x + w;
        }
        if (right_now && right_encloses) take_side(right_side, false);
        p = q;
        continue;
      }
      const int32_t index = buffer_->Get_Code(p);
      switch (manager_->Object_Type(index)) {
        case OT_Font:
          if (foundation::TXFont* f = manager_->Font_Of(index)) {
            dc.select_object(f->Handle());
            state.Font = index;
            widths = dc.byte_widths();
            metrics = dc.text_metrics();
          }
          break;
        case OT_Tab: {
          const int32_t to = rtl ? tabs_.Prior_Tab_Stop(x - origin) + origin : tabs_.Next_Tab_Stop(x - origin) + origin;
          const TPaint_Selection* selection = selection_at(p);
          if (draw && selection && selection->Mode == SELECTION_Invert)
            dc.invert_rect(Rect{std::min(x, to), y, std::max(x, to), y + r.Height});
          x = to;
          break;
        }
        case OT_Horizontal_Line: {
          if (draw) {
            const int32_t middle = y + r.Height / 2;
            dc.move_to(x, middle);
            dc.line_to(rtl ? origin + Margin_Pixels().left : origin + width_ - Margin_Pixels().right, middle);
          }
          const int32_t dash = widths ? widths['-'] : 1;
          x = rtl ? x - dash : x + dash;
          break;
        }
        case OT_Hyphen: {
          // Shown only where the row ends at it (what follows in the row takes no room).
          bool at_end = true;
          for (int32_t q = p + 1; q < e && at_end; ++q) at_end = buffer_->Byte_At(q) == ' ' || buffer_->Byte_At(q) == 0;
          if (at_end) {
            const char dash = '-';
            const int32_t w = widths ? widths[uint8_t('-')] : 1;
            if (draw) {
              dc.set_text_color(state.Colour);
              dc.text_out(rtl ? x - w : x, text_top(), &dash, 1, &request.Clip);
            }
            x = rtl ? x - w : x + w;
          }
          break;
        }
        case OT_Bitmap:
          if (foundation::TXBitmap* picture = manager_->Bitmap_Of(index)) {
            int32_t w = picture->Width(), h = picture->Height();
            int32_t tall = h;
            switch (state.Bitmap_Mode) {
              case 1: tall = metrics.ascent; break;
              case 2: tall = r.Height; break;
              case 3: tall = std::max(r.Height, h); break;
              default: break;
            }
            if (h > 0 && tall != h) w = int32_t(int64_t(w) * tall / h);
            const int32_t top = std::max(y, baseline - tall);
            const int32_t left = rtl ? x - w : x;
            if (draw) {
              dc.draw_bitmap(picture->Handle(), Rect{left, top, left + w, top + tall});
              if (const TPaint_Selection* selection = selection_at(p); selection && selection->Mode == SELECTION_Invert)
                dc.invert_rect(Rect{left, top, left + w, top + tall});
            }
            x = rtl ? x - w : x + w;
          }
          break;
        case OT_Block:
          if (TDisplay* block = manager_->Block_Of(index)) {
            const int32_t w = block->Width();
            const int32_t left = rtl ? x - w : x;
            if (draw) block->Paint_Block(dc, left, y, request.Clip, request.Selections, p, *this);
            x = rtl ? x - w : x + w;
          }
          break;
        case OT_Control:
          if (TDisplay_Object* control = manager_->Control_Of(index)) {
            const int32_t w = control->Width();
            if (draw) {
              control->Set_Left(rtl ? x - w : x);
              control->Set_Top(y);
              control->Set_Visible(true);
            }
            x = rtl ? x - w : x + w;
          }
          break;
        case OT_Decoration_Begin: {
          const int32_t value = manager_->Object_Value(index);
          if (value >= 0 && value < DECORATION_COUNT) pending[value] = true;
          Carry_Object(*manager_, index, state);
          break;
        }
        default:
          Carry_Object(*manager_, index, state);
          break;
      }
      ++p;
    }
    // A side begun after the row's last text (a box closing at the row's end) is drawn after it.
    bool left_side[DECORATION_COUNT] = {}, right_side[DECORATION_COUNT] = {};
    bool any_left = false, any_right = false;
    for (int d = 0; d < DECORATION_COUNT; ++d) {
      if (!pending[d]) continue;
      (Is_Left_Decoration(d) ? left_side : right_side)[d] = true;
      (Is_Left_Decoration(d) ? any_left : any_right) = true;
    }
    if (any_left && !left_done) take_side(left_side, true);
    if (any_right && !right_done) take_side(right_side, false);
  };
  TPaint_State under = state_at_start;
  walk(under, false);
  dc.select_object(font_at_start);
  walk(carried, true);
}

}  // namespace display
