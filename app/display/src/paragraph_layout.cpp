// Layout: the paragraph's buffer cut into rows for its width. It restarts one row before the
// first change, replays the codes before that point to recover the running state (font, script
// position, direction, indents), and fills rows one after another, asking the justifier how many
// bytes fit.
#include <algorithm>

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "app_display/paragraph.h"
#include "app_display/placeholder.h"
#include "foundation_ui/shared_handles.h"

namespace display {

using platform::ui::DeviceContext;
using platform::ui::GdiHandle;
using platform::ui::TextMetrics;

// The running state of one layout pass.
class TParagraph_Layout {
 public:
  // Binds references to the paragraph's buffer, manager and measuring context, so both pointers
  // must be set and the paragraph must outlive the pass.
  explicit TParagraph_Layout(TParagraph& p) : p_(p), b_(*p.buffer_), m_(*p.manager_), dc_(p.Measuring_DC()) {}
  // Gives the context its earlier font back, also when Run throws.
  ~TParagraph_Layout() {
    if (font_before_) dc_.select_object(font_before_);
  }

  int32_t Run();

 private:
  bool Is_Code(int32_t pos) const { return b_.Byte_At(pos) == 0; }
  int Type_At(int32_t pos) const { return Is_Code(pos) ? m_.Object_Type(b_.Get_Code(pos)) : int(OT_Text); }
  bool Is_Break(int32_t pos) const;
  bool Is_Line_End(int32_t pos) const;
  void Select_Font(int32_t index);
  void Replace_Pictures(int32_t from);
  void Apply_Code(int32_t pos, TRow_Info& row, bool heights);
  void Font_Heights(TRow_Info& row);
  void Object_Height(TRow_Info& row, int32_t h);

  TParagraph& p_;
  TBuffer& b_;
  TObject_Manager& m_;
  DeviceContext& dc_;
  // Null until the pass selects its first font; later selections must not overwrite it.
  GdiHandle font_before_ = nullptr;
  TextMetrics metrics_;
  platform::ui::Rect margins_;
  // The indents are in pixels. The first_ pair applies to the row at offset 0, where zero means
  // that the running indent is used instead.
  int32_t left_indent_ = 0, right_indent_ = 0, first_left_ = 0, first_right_ = 0;
  // 0 is normal text, 1 subscript, 2 superscript.
  int32_t script_ = 0;
  // The distance of the code from OT_Bitmap_Fixed: 0 fixed, 1 font, 2 stretch, 3 variable.
  int32_t bitmap_mode_ = 0;
  int32_t direction_ = 0;
  int32_t current_ = 0;
  // Set when the next text byte has to bring the font's heights into the row.
  bool metrics_changed_ = true;
};

// Tells whether a row may end just after this position. With no_wrap_ a blank is no such place,
// but the listed codes still are. Positions outside the buffer give false, so callers may test one
// past the end.
bool TParagraph_Layout::Is_Break(int32_t pos) const {
  if (pos < 0 || pos >= b_.Size()) return false;
  if (!Is_Code(pos)) return b_.Byte_At(pos) == ' ' && !p_.no_wrap_;
  switch (Type_At(pos)) {
    case OT_BL:
    case OT_Break:
    case OT_Direction_Left:
    case OT_Direction_Right:
    case OT_EOL:
    case OT_Horizontal_Line:
    case OT_Hyphen:
    case OT_Tab:
    case OT_Temp_EOL:
      return true;
    default:
      return false;
  }
}

// Tells whether the row must end here. A direction code counts when it changes the running
// direction: with direction_ at 0, OT_Direction_Right ends the row and OT_Direction_Left does not.
// The answer therefore depends on which codes have been applied so far.
bool TParagraph_Layout::Is_Line_End(int32_t pos) const {
  if (pos < 0 || pos >= b_.Size() || !Is_Code(pos)) return false;
  switch (Type_At(pos)) {
    case OT_BL:
    case OT_EOL:
    case OT_Temp_EOL:
      return true;
    case OT_Direction_Left:
      return direction_ != 0;
    case OT_Direction_Right:
      return direction_ != 1;
    default:
      return false;
  }
}

// A missing font leaves the previous font and its metrics in force.
void TParagraph_Layout::Select_Font(int32_t index) {
  foundation::TXFont* font = m_.Font_Of(index);
  if (!font) return;
  GdiHandle previous = dc_.select_object(font->Handle());
  if (!font_before_) font_before_ = previous;
  metrics_ = dc_.text_metrics();
  metrics_changed_ = true;
}

// Pictures too large for the paragraph are shown as a placeholder that keeps the real picture;
// a placeholder whose picture fits again gives it back.
void TParagraph_Layout::Replace_Pictures(int32_t from) {
  if (b_.Object_Type_Count(OT_Bitmap) == 0) return;
  for (int32_t pos = std::max(from, 0); pos < b_.Size(); ++pos) {
    if (!Is_Code(pos)) continue;
    const int32_t index = b_.Get_Code(pos);
    foundation::TXBitmap* picture = m_.Bitmap_Of(index);
    if (!picture) continue;
    // The manager's count tells how many references a placeholder must take over or give up, one
    // Attach or Detach for each.
    const int32_t references = m_.Reference_Count(index);
    if (auto* placeholder = dynamic_cast<TPlaceholder*>(picture)) {
      foundation::TXBitmap* real = placeholder->Real();
      if (real && real->Width() <= p_.width_ && real->Height() <= p_.height_) {
        // The entry points at the real picture again before the placeholder's references are
        // dropped, so it does not refer to a placeholder that has been let go.
        placeholder->Release_Real();
        m_.Set_Object_Data(index, reinterpret_cast<TObject_Data>(real));
        for (int32_t i = 0; i < references; ++i) placeholder->Detach();
      }
    } else if (picture->Width() > p_.width_ || picture->Height() > p_.height_) {
      auto* placeholder = new TPlaceholder(Load_Resource_Bitmap("GENERIC_ACTIVE_BITMAP"), picture, references);
      for (int32_t i = 0; i < references; ++i) placeholder->Attach();
      // The cast to the base comes first because the entry stores a TXBitmap address, as it does
      // for the real picture, and a base can lie at another address than its derived object.
      m_.Set_Object_Data(index, reinterpret_cast<TObject_Data>(static_cast<foundation::TXBitmap*>(placeholder)));
    }
  }
}

// Height includes Descent, so a deeper descent must raise both to keep the part above the
// baseline. Normal text with descent 6 and ascent 14 turns a row of height 16, descent 4 into
// height 18, descent 6, and then into height 20.
void TParagraph_Layout::Font_Heights(TRow_Info& row) {
  switch (script_) {
    // Subscript puts the font's whole height below the baseline: height 10 turns a row of 16 with
    // descent 4 into 22 with descent 10.
    case 1: {
      const int32_t d = std::max(row.Descent, metrics_.height);
      row.Height += d - row.Descent;
      row.Descent = d;
      break;
    }
    // Superscript stands wholly on the baseline, so the descent stays as it is.
    case 2:
      row.Height = std::max(row.Height, row.Descent + metrics_.height);
      break;
    default: {
      const int32_t d = std::max(row.Descent, metrics_.descent);
      row.Height += d - row.Descent;
      row.Descent = d;
      row.Height = std::max(row.Height, row.Descent + metrics_.ascent);
      break;
    }
  }
}

// Objects stand on the baseline, or hang below it in subscript. An object of height 30 over a
// descent of 4 needs a row of at least 34.
void TParagraph_Layout::Object_Height(TRow_Info& row, int32_t h) {
  if (script_ == 1) {
    if (row.Descent < h) {
      row.Height += h - row.Descent;
      row.Descent = h;
    }
  } else {
    row.Height = std::max(row.Height, row.Descent + h);
  }
}

// Applies a code to the running state; with heights, also to the row being filled.
void TParagraph_Layout::Apply_Code(int32_t pos, TRow_Info& row, bool heights) {
  const int32_t index = b_.Get_Code(pos);
  switch (m_.Object_Type(index)) {
    case OT_Bitmap_Fixed:
    case OT_Bitmap_Font:
    case OT_Bitmap_Stretch:
    case OT_Bitmap_Variable:
      bitmap_mode_ = m_.Object_Type(index) - OT_Bitmap_Fixed;
      break;
    case OT_Direction_Left:
      direction_ = 0;
      break;
    case OT_Direction_Right:
      direction_ = 1;
      break;
    case OT_Normal_Text:
      script_ = 0;
      break;
    case OT_SubScript:
      script_ = 1;
      break;
    case OT_SuperScript:
      script_ = 2;
      break;
    case OT_Bitmap:
      // In the font and stretch modes the picture's own height does not count towards the row.
      if (heights && (bitmap_mode_ == 0 || bitmap_mode_ == 3))
        if (foundation::TXBitmap* picture = m_.Bitmap_Of(index)) Object_Height(row, picture->Height());
      break;
    case OT_Block:
      if (heights)
        if (TDisplay* block = m_.Block_Of(index)) {
          Object_Height(row, block->Height());
          // A block can hold several lines, and the row then counts for as many as its tallest
          // block. Each line slot keeps the largest height and advance found among the row's
          // blocks, whose own lines are numbered from 1.
          const int32_t lines = std::max(block->Lines_Total(), 1);
          row.Count = std::max(row.Count, lines);
          if (row.Line_Height.size() < size_t(lines)) row.Line_Height.resize(size_t(lines), 0);
          if (row.XLine_Height.size() < size_t(lines)) row.XLine_Height.resize(size_t(lines), 0);
          for (int32_t l = 0; l < lines; ++l) {
            row.Line_Height[size_t(l)] = std::max(row.Line_Height[size_t(l)], block->Line_Height_Of(l + 1));
            row.XLine_Height[size_t(l)] = std::max(row.XLine_Height[size_t(l)], block->Line_Advance_Of(l + 1));
          }
        }
      break;
    case OT_Control:
      if (heights)
        if (TDisplay_Object* control = m_.Control_Of(index)) Object_Height(row, control->Height());
      break;
    case OT_Font:
      Select_Font(index);
      break;
    case OT_Indent:
      // Run reads the indents before it applies a row's codes, so an indent code takes effect from
      // the next row on.
      p_.Apply_Indent(Unpack_Indent(uint32_t(m_.Object_Value(index))), pos, left_indent_, right_indent_);
      break;
    default:
      break;
  }
}

// Returns the number, counted from 1, of the first line that was laid out again.
int32_t TParagraph_Layout::Run() {
  margins_ = p_.Margin_Pixels();
  p_.justifier_.Set_Spacing(0, 0);
  metrics_ = dc_.text_metrics();
  direction_ = p_.text_direction_;
  // Pictures are swapped before rows are measured, because the swap changes the sizes the rows are
  // built from.
  Replace_Pictures(p_.start_of_changes_);

  // The rows before the change stay, as long as the row after them starts before it.
  TRow_Info_Array& rows = p_.rows_;
  // With rows starting at 0, 40 and 80, a change at 85 keeps two rows and restarts at 80. A change
  // at exactly 80 restarts at 40, because the text there may now fit on the row before.
  size_t kept = 0;
  while (kept + 1 < rows.size() && rows[kept + 1].Start_Offset < p_.start_of_changes_) ++kept;
  const int32_t restart = kept < rows.size() ? rows[kept].Start_Offset : 0;
  if (restart == 0) kept = 0;
  rows.resize(kept);
  p_.kept_rows_ = kept > 1;
  int32_t first_changed_line = 1;
  for (const TRow_Info& r : rows) first_changed_line += r.Count;

  // Apply_Code needs a row to work on, but with heights off it leaves it untouched, so one scratch
  // row serves the whole replay.
  TRow_Info scratch;
  for (int32_t pos = 0; pos < restart; ++pos)
    if (Is_Code(pos)) Apply_Code(pos, scratch, false);
  // The first line indent matters when the first row is laid out again. The two Current types are
  // left out, as there is no text before offset 0 to measure.
  if (restart == 0) {
    const TIndent& f = p_.first_line_indent_;
    if (f.Type != INDENT_None && f.Type != INDENT_Left_Current && f.Type != INDENT_Right_Current)
      p_.Apply_Indent(f, 0, first_left_, first_right_);
  }
  current_ = restart;

  const int32_t length = b_.Size();
  const TAlignment effective = p_.Effective_Alignment();
  // Each turn moves current_ on by at least one byte, since e never drops below 1.
  while (current_ < length && rows.size() < 19173961) {
    TRow_Info row;
    row.Start_Offset = current_;
    // A new alignment code stays in force for the following rows, so it is carried over from the
    // row before.
    row.Paragraph_Alignment = rows.empty() ? effective : rows.back().Paragraph_Alignment;
    // Each row starts without heights, so its first text byte must contribute the font's even when
    // the font has not changed.
    metrics_changed_ = true;
    const bool first_row = current_ == 0;
    const bool full = effective == ALIGN_Full;
    if (full) p_.justifier_.Set_Spacing(64, 1);
    else p_.justifier_.Set_Spacing(0, 0);
    const int32_t left = first_row && first_left_ != 0 ? first_left_ : left_indent_;
    const int32_t right = first_row && first_right_ != 0 ? first_right_ : right_indent_;
    // This is a limit measured from the paragraph's left side and not the free width, as the left
    // part goes in separately as edge. Width 400, right margin 10 and right indent 20 give 369.
    const int32_t available = p_.no_wrap_ ? 32767 : p_.width_ - margins_.right - right - 1;
    const int32_t edge = margins_.left + left;
    int32_t fit_end = edge;
    const int32_t fitted = p_.justifier_.Find_Max(&m_, dc_, edge, fit_end, &p_.tabs_, b_, available, current_,
                                                  length - current_, direction_);
    int32_t e = fitted;
    bool forced = false;
    // When nothing fits, one byte is taken anyway, or the loop would not advance. The flag forces
    // a new measurement below, because fit_end does not cover that byte.
    if (e < 1) {
      e = 1;
      forced = true;
    }
    if (current_ + e < length && !p_.no_wrap_) {
      // Backs up to the last break inside the fitted part. For "abc defgh" with 6 bytes fitted, e
      // drops to 4, just after the blank. If the byte after the fitted part is itself a break, the
      // word ends exactly there and nothing is given back.
      if (e > 1 && !Is_Break(current_ + e))
        while (e > 1 && !Is_Break(current_ + e - 1)) --e;
      if (!Is_Break(current_ + e - 1) || Is_Line_End(current_ + e - 1)) {
        if (!p_.break_long_data_) {
          // A word too long for the row stays whole here: "abcdefgh ij" with 5 bytes fitted runs
          // on to 9, through the blank, and the row becomes wider than the paragraph.
          e = std::max(fitted, 1);
          while (current_ + e < length && !Is_Break(current_ + e - 1)) ++e;
        } else if (Is_Line_End(current_ + e - 1)) {
          e = std::max(fitted, 1);
        }
      }
    }
    if (current_ + e > length) e = length - current_;
    // Breaks at the end belong to the row but not to its width: "abc " has e at 4 and visible at
    // 3.
    int32_t visible = e;
    while (visible > 0 && Is_Break(current_ + visible - 1)) --visible;

    // fit_end is the end of exactly the fitted bytes, so it gives the width when those are the
    // visible ones; otherwise the visible part is measured again, under the same spacing.
    if (visible != fitted || forced) {
      if (full) p_.justifier_.Set_Spacing(64, 1);
      const int32_t measured = p_.justifier_.Measure(&m_, dc_, edge, &p_.tabs_, b_, current_, visible, direction_);
      row.Width = measured - margins_.left - left;
    } else {
      row.Width = fit_end - margins_.left - left;
    }
    row.Indent = left;
    row.Right_Indent = right;

    const bool tabs = b_.Object_Type_Count(OT_Tab) > 0;
    // Stops at the visible end, so trailing blanks do not count among the spaces a justified row
    // is stretched over.
    for (int32_t pos = current_; pos < current_ + visible; ++pos) {
      if (!Is_Code(pos)) {
        if (b_.Byte_At(pos) == ' ') ++row.Spaces;
        continue;
      }
      const int32_t index = b_.Get_Code(pos);
      if (m_.Object_Type(index) == OT_Alignment) row.Alignment = m_.Object_Value(index);
      if (m_.Object_Type(index) == OT_New_Alignment) row.Paragraph_Alignment = m_.Object_Value(index);
    }
    // With a tab anywhere in the buffer the count is cleared, and Set_Row_Spacing then leaves the
    // row unstretched.
    if (tabs) row.Spaces = 0;
    const int last_type = Type_At(current_ + e - 1);
    // Must be read before e grows over trailing breaks, while e - 1 is still the place where the
    // row was ended.
    row.Forced_Right_Side = last_type == OT_EOL || last_type == OT_Temp_EOL;

    if (b_.Object_Type_Count(OT_Direction_Left) > 0 || b_.Object_Type_Count(OT_Direction_Right) > 0) {
      // A local copy looks ahead for direction codes that stand before anything visible; the
      // running direction_ changes later, when Apply_Code goes over the row.
      int32_t direction = direction_;
      for (int32_t pos = current_; pos < current_ + e; ++pos) {
        const int type = Type_At(pos);
        if (Is_Visible_Type(type)) break;
        if (type == OT_Decoration_Begin && m_.Object_Value(b_.Get_Code(pos)) < DECORATION_COUNT) break;
        if (type == OT_Direction_Left) direction = 0;
        if (type == OT_Direction_Right) direction = 1;
      }
      row.Direction = direction;
    } else {
      row.Direction = direction_;
    }

    // Blanks and soft breaks after the last word belong to a left-to-right row; a row that ends
    // at a line end keeps what follows for the next row.
    if (row.Direction == 0 && !Is_Line_End(current_ + e - 1))
      while (current_ + e < length && Is_Break(current_ + e) && Type_At(current_ + e) != OT_EOL &&
             Type_At(current_ + e) != OT_Temp_EOL)
        ++e;

    // Codes are applied once the row's end is final, so each one is applied in the row that holds
    // it.
    for (int32_t pos = current_; pos < current_ + e; ++pos) {
      if (!Is_Code(pos)) {
        // Heights are taken at the first text byte after a font change, so a font code with no
        // text after it does not make this row taller.
        if (metrics_changed_) {
          Font_Heights(row);
          metrics_changed_ = false;
        }
        continue;
      }
      Apply_Code(pos, row, true);
    }
    // A row left at height 1 without descent takes the current font's size, so that it still has
    // the height of a line.
    if (row.Height == 1 && row.Descent == 0) {
      row.Height = metrics_.height;
      row.Descent = metrics_.descent;
    }
    // If no block has filled the line lists, the row is a single line of its full height.
    if (row.Line_Height.empty()) row.Line_Height.push_back(row.Height);
    if (row.XLine_Height.empty()) row.XLine_Height.push_back(row.Height);
    rows.push_back(std::move(row));
    current_ += e;
  }
  p_.justifier_.Set_Spacing(0, 0);
  return first_changed_line;
}

// Lays out what changed since the last call and returns the first changed line, or
// NOTHING_CHANGED. A start_of_changes_ of -1 means that nothing is pending.
int32_t TParagraph::Recalculate() {
  if (buffer_->Size() == 0) {
    if (!rows_.empty() || !rows_made_) {
      rows_.clear();
      rows_made_ = true;
    }
    start_of_changes_ = -1;
    return NOTHING_CHANGED;
  }
  if (start_of_changes_ == -1) return NOTHING_CHANGED;
  // A change at the very end (text cut off the last row) still lays the last row out again.
  if (start_of_changes_ >= buffer_->Size()) start_of_changes_ = buffer_->Size() - 1;
  int32_t first = NOTHING_CHANGED;
  // On an exception the layout's destructor has already restored the font when the handler runs.
  // The handler clears the pending change and the cached width, then passes the exception on.
  try {
    TParagraph_Layout layout(*this);
    first = layout.Run();
  } catch (...) {
    start_of_changes_ = -1;
    cached_max_width_ = 0;
    rows_made_ = true;
    throw;
  }
  start_of_changes_ = -1;
  cached_max_width_ = 0;
  rows_made_ = true;
  Reset_Cache();
  return first;
}

// Changes left or right in place, so both must hold the running indents on entry.
void TParagraph::Apply_Indent(const TIndent& indent, int32_t offset, int32_t& left, int32_t& right) {
  if (ignore_indentation_) {
    left = right = 0;
    return;
  }
  const int32_t ppi = tabs_.PPI, v = indent.Value;
  // A relative indent adds to the running value, any other replaces it. The current, tab and
  // percent types do not go through here and ignore Relative.
  auto set = [&](int32_t& target, int32_t value) { target = indent.Relative ? target + value : value; };
  switch (indent.Type) {
    case INDENT_Left_Current:
    case INDENT_Right_Current: {
      int32_t row_start = 0;
      // Rows are in rising order of offset, so the last match is the row that holds the offset.
      for (const TRow_Info& r : rows_)
        if (r.Start_Offset <= offset) row_start = r.Start_Offset;
      const int32_t width = justifier_.Measure(manager_, Measuring_DC(), 0, &tabs_, *buffer_, row_start,
                                               offset - row_start, current_text_direction_);
      (indent.Type == INDENT_Left_Current ? left : right) = width;
      break;
    }
    case INDENT_Left: set(left, v); break;
    case INDENT_Right: set(right, v); break;
    case INDENT_Left_Tab: left = tabs_.Tab_Position(v); break;
    case INDENT_Right_Tab: right = tabs_.Tab_Position(v); break;
    // Multiplied in 64 bits, so that a large value times the width does not overflow before the
    // division.
    case INDENT_Left_Percent: left = int32_t(int64_t(v) * width_ / 100); break;
    // The percentage is counted from the left side: 75 at width 400 gives a right indent of 100.
    case INDENT_Right_Percent: right = width_ - int32_t(int64_t(v) * width_ / 100); break;
    // Tenths of an inch: 5 at 96 pixels per inch give 48, with fractions cut off.
    case INDENT_Left_Tenths: set(left, v * ppi / 10); break;
    case INDENT_Right_Tenths: set(right, v * ppi / 10); break;
    // Points, 72 to the inch: 36 at 96 pixels per inch give 48.
    case INDENT_Left_Points: set(left, v * ppi / 72); break;
    case INDENT_Right_Points: set(right, v * ppi / 72); break;
    default: break;
  }
}

// Both indents are zero when the line belongs to no row. Row numbers count from 1, hence the
// subtraction.
void TParagraph::Line_Indents(int32_t line, int32_t& left, int32_t& right) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  left = right = 0;
  if (row < 1) return;
  left = rows_[size_t(row - 1)].Indent;
  right = rows_[size_t(row - 1)].Right_Indent;
}

// Gives the x where drawing starts: the row's left end for direction 0, otherwise its right end.
// Width 400, margins 10, indent 20 and a row 100 wide give 30, 290 or 160 for left, right and
// centre, and 130, 390 or 260 in the other direction.
int32_t TParagraph::Starting_X(int32_t row) {
  const TRow_Info& r = rows_[size_t(row - 1)];
  const platform::ui::Rect m = Margin_Pixels();
  const TAlignment a = Row_Alignment(row);
  const int32_t left = m.left + r.Indent;
  const int32_t right = width_ - m.right - r.Right_Indent;
  int32_t x = 0;
  if (r.Direction == 0) {
    switch (a) {
      case ALIGN_Left:
      case ALIGN_Full: x = left; break;
      case ALIGN_Right: x = right - r.Width; break;
      case ALIGN_Center: x = (left + right - r.Width) / 2; break;
      default: throw EParagraph("Invalid alignment passed to Starting_X");
    }
    // A row wider than the paragraph could give a negative start when right aligned or centred; it
    // begins at 0 instead.
    return std::max(x, 0);
  }
  switch (a) {
    case ALIGN_Left: x = left + r.Width; break;
    case ALIGN_Right: x = right; break;
    case ALIGN_Full: x = right - 1; break;
    case ALIGN_Center: x = (left + right - r.Width) / 2 + r.Width; break;
    default: throw EParagraph("Invalid alignment passed to Starting_X");
  }
  return std::max(x, 0);
}

void TParagraph::Set_Row_Spacing(int32_t row) {
  const TRow_Info& r = rows_[size_t(row - 1)];
  // The last row and rows ended by a line end code keep their natural width, and a row without
  // counted spaces has nothing to stretch.
  if (Row_Alignment(row) == ALIGN_Full && row < int32_t(rows_.size()) && !r.Forced_Right_Side && r.Spaces > 0) {
    const platform::ui::Rect m = Margin_Pixels();
    // Width 400, margins 10, no indents and a row 340 wide leave 39 pixels to share among its
    // spaces.
    const int32_t free = width_ - m.left - m.right - r.Indent - r.Right_Indent - r.Width - 1;
    justifier_.Set_Spacing(r.Spaces, free);
  } else {
    // Clears the spacing, which would otherwise carry over from a row justified before this one.
    justifier_.Set_Spacing(0, 0);
  }
}

}  // namespace display
