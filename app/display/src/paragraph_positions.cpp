// Positions in a laid-out paragraph: between caret offsets, columns and pixels, in both text
// directions, measured as painting draws (the row's starting x, its justification spacing, the
// font in force at its start).
#include <algorithm>

#include "app_display/bitmap_viewer.h"
#include "app_display/display.h"
#include "app_display/paragraph.h"
#include "app_display/placeholder.h"
#include "foundation_ui/shared_handles.h"

namespace display {

namespace {

// Selects the font in force at a position for the time of a measurement.
class Tfont_at {
 public:
  // Looks up the last font code before the position and selects its font on the device. If there
  // is no such code, or its font is missing, the device keeps its current font and previous_ stays
  // null, so the destructor has nothing to put back.
  Tfont_at(platform::ui::DeviceContext& dc, const TBuffer& buffer, const TObject_Manager& manager, int32_t position)
      : dc_(dc) {
    const int32_t index = buffer.Font_Before(position);
    if (foundation::TXFont* font = index >= 0 ? manager.Font_Of(index) : nullptr) previous_ = dc.select_object(font->Handle());
  }
  ~Tfont_at() {
    if (previous_) dc_.select_object(previous_);
  }

 private:
  // Held by reference, so the device context must outlive this object; it is meant for the scope
  // of one measurement.
  platform::ui::DeviceContext& dc_;
  platform::ui::GdiHandle previous_ = nullptr;
};

}  // namespace

// The sub-line is ignored, so lines that fall on the same row give the same offset. A line without
// a row gives -1, which callers test before they add a column.
int32_t TParagraph::Line_Start_Offset(int32_t line) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1) return -1;
  return Offset_Of_Position(rows_[size_t(row - 1)].Start_Offset);
}

// The end is exclusive: it is the offset of the position just past the row's last byte, or -1 when
// the line has no row.
int32_t TParagraph::Line_End_Offset(int32_t line) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1) return -1;
  return Offset_Of_Position(Row_End(row));
}

int32_t TParagraph::Line_Length(int32_t line) {
  const int32_t start = Line_Start_Offset(line);
  return start < 0 ? 0 : Line_End_Offset(line) - start;
}

// The last offset of a line: the paragraph's end for the last line, else the line's last byte.
static int32_t last_offset_of(TParagraph& p, int32_t line) {
  // A wrapped line gives up its end offset because that one no longer belongs to it: a line over
  // offsets 0 to 12, end excluded, answers 11. The last line has nothing after it, so the caret
  // may stand at Size().
  const int32_t end = p.Line_End_Offset(line);
  return line >= p.Line_Count() ? p.Size() : end - 1;
}

// Home is the left edge. A right-to-left row begins at the right, so its left edge is its last
// offset; Line_Right_Offset is the mirror of this.
int32_t TParagraph::Line_Home_Offset(int32_t line) {
  return Line_Direction(line) == 1 ? last_offset_of(*this, line) : Line_Start_Offset(line);
}

int32_t TParagraph::Line_Right_Offset(int32_t line) {
  return Line_Direction(line) == 1 ? Line_Start_Offset(line) : last_offset_of(*this, line);
}

// A line without a row takes the paragraph's own direction.
int32_t TParagraph::Line_Direction(int32_t line) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  return row < 1 ? text_direction_ : rows_[size_t(row - 1)].Direction;
}

// Gives the x of a caret column, or -1 when the line has no row, the column is negative or the
// position lies past the row's end; the end itself is allowed. Columns count caret offsets, not
// buffer positions, hence the conversion there and back.
int32_t TParagraph::Offset_X(int32_t line, int32_t column, int32_t direction) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1 || column < 0) return -1;
  const int32_t start = rows_[size_t(row - 1)].Start_Offset;
  const int32_t position = Position_Of_Offset(Offset_Of_Position(start) + column);
  if (position > Row_End(row)) return -1;
  const int32_t x0 = Starting_X(row);
  if (position == start) return x0;
  platform::ui::DeviceContext& dc = Measuring_DC();
  Tfont_at font(dc, *buffer_, *manager_, start);
  // The row's justification spacing has to be set before measuring, or the x would drift from the
  // painted text, and is cleared afterwards so that it does not leak into other measurements.
  Set_Row_Spacing(row);
  const int32_t w = justifier_.Measure(manager_, dc, direction == 0 ? x0 : 0, &tabs_, *buffer_, start,
                                       position - start, direction);
  justifier_.Set_Spacing(0, 0);
  // Left to right, the measurement starts at x0 and its result is already an x. Right to left, it
  // starts at 0 and gives a distance to go back from x0: with x0 at 300 and a width of 40 the
  // caret stands at 260.
  return direction == 0 ? w : x0 - w;
}

int32_t TParagraph::X_Of_Column(int32_t line, int32_t column) { return Offset_X(line, column, Line_Direction(line)); }

// Finds the caret range under an x: start is the nearer caret offset, end the offset after that
// item and the zero-width codes behind it. The last answer is kept for one pair of line and x, and
// is looked at only after Recalculate. A line without a row gives Size() for both and is not
// cached.
void TParagraph::Column_At_X(int32_t line, int32_t x, int32_t& start, int32_t& end) {
  Recalculate();
  if (cached_offset_range_valid_ && cached_range_line_ == line && cached_range_x_ == x) {
    start = cached_range_start_;
    end = cached_range_end_;
    return;
  }
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1) {
    start = end = Size();
    return;
  }
  const TRow_Info& r = rows_[size_t(row - 1)];
  const int32_t s = r.Start_Offset, row_end = Row_End(row), length = row_end - s;
  const bool last_row = row == int32_t(rows_.size());
  // The caret stays on its line: past a wrapped line's end it stands on the line's last byte.
  const int32_t last = last_row ? row_end : std::max(row_end - 1, s);
  int32_t position = s;
  // Values above 32766 mean the end of the line, without measuring; Is_On_Last_Item relies on this
  // by passing 32767. An x of 0 or less leaves the position at the row's start.
  if (x > 32766) {
    position = last;
  } else if (x > 0) {
    platform::ui::DeviceContext& dc = Measuring_DC();
    Tfont_at font(dc, *buffer_, *manager_, s);
    const int32_t x0 = Starting_X(row);
    const bool rtl = r.Direction == 1;
    // A right-to-left row is searched by distance from its starting x: with x0 at 400, an x of 330
    // becomes a limit of 70.
    const int32_t from = rtl ? 0 : x0, limit = rtl ? x0 - x : x;
    int32_t end_x = 0;
    Set_Row_Spacing(row);
    const int32_t t = justifier_.Find_Max(manager_, dc, from, end_x, &tabs_, *buffer_, limit, s, length, r.Direction);
    // If the search ran over a line-ending code, the caret must not land behind it, so the
    // position falls back to the row's last allowed one.
    const int type_before = t > 0 && buffer_->Byte_At(s + t - 1) == 0 ? buffer_->Object_Type_At(s + t - 1) : OT_Text;
    if (t >= length || type_before == OT_EOL || type_before == OT_Temp_EOL) {
      position = last;
    } else {
      // Measuring changes the justifier's spacing, so it is set afresh before each call; otherwise
      // the second width would start from what the first left over.
      Set_Row_Spacing(row);
      const int32_t before = justifier_.Measure(manager_, dc, from, &tabs_, *buffer_, s, t, r.Direction);
      Set_Row_Spacing(row);
      const int32_t after = justifier_.Measure(manager_, dc, from, &tabs_, *buffer_, s, t + 1, r.Direction);
      position = s + t;
      // Picks the nearer edge of the item by comparing with its middle, doubled to avoid a
      // division and in 64 bits to avoid overflow. With edges at 40 and 50, a limit of 46 gives 92
      // > 90 and moves to the next position, while 45 stays.
      if (int64_t(limit) * 2 > int64_t(before) + after) position = std::min(position + 1, last);
    }
    justifier_.Set_Spacing(0, 0);
  }
  // The range reaches over the codes after it that take no width.
  int32_t stop = std::min(position + 1, row_end);
  while (stop < row_end && buffer_->Byte_At(stop) == 0) {
    const int type = buffer_->Object_Type_At(stop);
    if (Is_Visible_Type(type) || type == OT_Tab || type == OT_EOL || type == OT_Temp_EOL || type == OT_Hyphen) break;
    ++stop;
  }
  start = Offset_Of_Position(position);
  // At the paragraph's end stop equals position, and the range is empty.
  end = Offset_Of_Position(std::max(stop, position));
  cached_offset_range_valid_ = true;
  cached_range_line_ = line;
  cached_range_x_ = x;
  cached_range_start_ = start;
  cached_range_end_ = end;
}

// The column is not checked against the line's length; only a line without a row gives -1.
int32_t TParagraph::Offset_Of_Column(int32_t line, int32_t column) {
  const int32_t start = Line_Start_Offset(line);
  return start < 0 ? -1 : start + column;
}

int32_t TParagraph::Column_Of_Offset(int32_t offset) {
  const int32_t start = Line_Start_Offset(Line_Of_Offset(offset));
  return start < 0 ? 0 : offset - start;
}

int32_t TParagraph::Offset_At_X(int32_t line, int32_t x) {
  if (line > Line_Count()) return buffer_->Size();
  int32_t start = 0, end = 0;
  Column_At_X(line, x, start, end);
  return start;
}

// Moves the caret one step to the right, which in a right-to-left line means a smaller offset. A
// step that would leave the line returns the offset unchanged.
int32_t TParagraph::Next_Caret_Offset(int32_t offset) {
  if (offset < 0) return -1;
  const int32_t position = Position_Of_Offset(offset);
  if (position >= buffer_->Size()) return -1;
  const int32_t line = Line_Of_Offset(offset);
  const bool rtl = Line_Direction(line) == 1;
  if (!rtl && position == buffer_->Size() - 1 && !buffer_->Has_Display_At(position)) return Size();
  const int32_t step = rtl ? std::max(offset - 1, 0) : offset + 1;
  return Line_Of_Offset(step) == line ? step : offset;
}

// Moves the caret one step to the left: a smaller offset left to right, a larger one right to
// left. It stays where it is at the line's edge and does not go past Size().
int32_t TParagraph::Prior_Caret_Offset(int32_t offset) {
  if (offset < 0) return -1;
  const int32_t line = Line_Of_Offset(offset);
  const bool rtl = Line_Direction(line) == 1;
  if (!rtl && offset == 0) return 0;
  if (!rtl && offset == Line_Start_Offset(line)) return offset;
  const int32_t step = rtl ? offset + 1 : offset - 1;
  if (step > Size()) return offset;
  return Line_Of_Offset(step) == line ? step : offset;
}

// True while only codes without visible width lie between the line's start and the column, so a
// caret behind a font change still counts as at the start. Spaces are text and make it false.
bool TParagraph::Is_At_Line_Start(int32_t line, int32_t column) {
  const int32_t start = Line_Start_Offset(line);
  if (start < 0) return false;
  const int32_t s = Position_Of_Offset(start), p = Position_Of_Offset(start + column);
  for (int32_t q = s; q < p && q < buffer_->Size(); ++q)
    if (buffer_->Byte_At(q) != 0 || Is_Visible_Type(buffer_->Object_Type_At(q))) return false;
  return true;
}

// The same test from the column to the row's end; a column at or past that end leaves nothing to
// look at and gives true.
bool TParagraph::Is_At_Line_End(int32_t line, int32_t column) {
  const int32_t start = Line_Start_Offset(line);
  if (start < 0) return false;
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  const int32_t p = Position_Of_Offset(start + column), e = Row_End(row);
  for (int32_t q = p; q < e; ++q)
    if (buffer_->Byte_At(q) != 0 || Is_Visible_Type(buffer_->Object_Type_At(q))) return false;
  return true;
}

// Direction belongs to the whole row, so the column plays no part.
bool TParagraph::Is_Right_To_Left_At(int32_t line, int32_t) { return Line_Direction(line) == 1; }

// Trailing spaces do not count as content: in a row holding "ab" and two spaces, column 1 is still
// inside and column 2 is beyond. In a row with no content last_visible stays -1, and every column
// from 0 on is beyond.
bool TParagraph::Is_Beyond_Line_Content(int32_t line, int32_t column) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1) return false;
  const int32_t s = rows_[size_t(row - 1)].Start_Offset;
  int32_t last_visible = -1;
  for (int32_t q = s; q < Row_End(row); ++q) {
    const uint8_t c = buffer_->Byte_At(q);
    if ((c != 0 && c != ' ') || (c == 0 && Is_Visible_Type(buffer_->Object_Type_At(q)))) last_visible = q;
  }
  const int32_t p = Position_Of_Offset(Offset_Of_Position(s) + column);
  return p > last_visible;
}

// The item at the column is tested too, so all positions up to and including it must be codes
// other than tabs. A column at the row's end gives false.
bool TParagraph::Is_In_Leading_Codes(int32_t line, int32_t column) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 1) return false;
  const int32_t s = rows_[size_t(row - 1)].Start_Offset;
  const int32_t p = Position_Of_Offset(Offset_Of_Position(s) + column);
  for (int32_t q = s; q <= p && q < Row_End(row); ++q)
    if (buffer_->Byte_At(q) != 0 || buffer_->Object_Type_At(q) == OT_Tab) return false;
  return p < Row_End(row);
}

bool TParagraph::Is_On_Last_Item(int32_t line, int32_t column) {
  int32_t start = 0, end = 0;
  Column_At_X(line, 32767, start, end);
  const int32_t offset = Line_Start_Offset(line) + column;
  return offset >= start && offset <= std::max(end, start);
}

// A line is soft-ended when another line follows and its last byte is not an OT_EOL code; a break
// by OT_Temp_EOL therefore counts as soft.
bool TParagraph::Is_Soft_Line_End(int32_t line) {
  if (line < 1 || line >= Line_Count()) return false;
  const int32_t end = Position_Of_Offset(Line_End_Offset(line)) - 1;
  return !(end >= 0 && buffer_->Byte_At(end) == 0 && buffer_->Object_Type_At(end) == OT_EOL);
}

// An offset inside a nested display maps to the position of the display's code, but only the
// code's own offset maps back to itself. Either offset standing on such a code gives false.
bool TParagraph::Is_In_Same_Block(int32_t a, int32_t b) {
  const int32_t pa = Position_Of_Offset(a), pb = Position_Of_Offset(b);
  if (buffer_->Has_Display_At(pa) && Offset_Of_Position(pa) == a) return false;
  if (buffer_->Has_Display_At(pb) && Offset_Of_Position(pb) == b) return false;
  return true;
}

int32_t TParagraph::First_Visible_Offset() {
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) return Offset_Of_Position(p);
    const int type = buffer_->Object_Type_At(p);
    if (type == OT_Block)
      if (TDisplay* block = buffer_->Display_At(p)) {
        // A nested display's code takes one offset and its inner offsets follow: a display at
        // offset 5 with visible text at inner offset 3 gives 9. If it has nothing visible, the
        // search goes on behind it.
        const int32_t inner = block->First_Visible_Text_Offset();
        if (inner >= 0) return Offset_Of_Position(p) + 1 + inner;
      }
    if (type == OT_Horizontal_Line || type == OT_Tab || type == OT_Bitmap || type == OT_Control ||
        type == OT_Decoration_Begin)
      return Offset_Of_Position(p);
  }
  return -1;
}

// The search starts at the beginning of the offset's line, so the result can lie before the
// offset. Unlike First_Visible_Offset, it takes a nested display as one item and does not look
// inside. If nothing is found the offset comes back unchanged.
int32_t TParagraph::Next_Visible_Offset(int32_t offset) {
  const int32_t start = Line_Start_Offset(Line_Of_Offset(offset));
  for (int32_t p = Position_Of_Offset(std::max(start, 0)); p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) return Offset_Of_Position(p);
    const int type = buffer_->Object_Type_At(p);
    if (type == OT_Horizontal_Line || type == OT_Tab || type == OT_Bitmap || type == OT_Control ||
        type == OT_Decoration_Begin || type == OT_Block)
      return Offset_Of_Position(p);
  }
  return offset;
}

// Counts text bytes from 0, including those in nested displays. With 4 bytes before a display that
// holds 3, character 5 is the display's character 1. The largest 32-bit value asks for the last
// text byte of the paragraph itself; any other number past the end gives -1.
int32_t TParagraph::Text_Character_Offset(int32_t n) {
  int32_t count = 0, last = -1;
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) == 0) {
      if (TDisplay* block = buffer_->Display_At(p)) {
        const int32_t inner = block->Text_Length();
        if (n < count + inner) return Offset_Of_Position(p) + 1 + block->Text_Offset_Of_Character(n - count);
        count += inner;
      }
      continue;
    }
    if (count == n) return Offset_Of_Position(p);
    last = Offset_Of_Position(p);
    ++count;
  }
  return n == 2147483647 ? last : -1;
}

// Has to count in the same way as Text_Character_Offset, which subtracts the lengths of nested
// displays from the number it looks for.
int32_t TParagraph::Text_Length() {
  int32_t count = 0;
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) ++count;
    else if (TDisplay* block = buffer_->Display_At(p)) count += block->Text_Length();
  }
  return count;
}

int32_t TParagraph::Tag_Line_Offset(int32_t offset) {
  int32_t found = offset;
  if (!Find_Object_From(OT_Tag, offset, found)) return Size();
  const int32_t position = Position_Of_Offset(found);
  // The offsets differ when the tag was found inside a nested display; the start of the line that
  // holds the display is returned then.
  if (Offset_Of_Position(position) != found) return Line_Start_Offset(Line_Of_Offset(found));
  return found;
}

int32_t TParagraph::Line_Above_Sub_Lines(int32_t offset) {
  const int32_t line = Line_Of_Offset(offset);
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  return sub >= 2 ? std::max(line - 2, 1) : line;
}

foundation::TXBitmap* TParagraph::Bitmap_At(int32_t offset) {
  TObject_Data data = 0;
  if (Object_At(offset, data) != OT_Bitmap || !data) return nullptr;
  auto* picture = reinterpret_cast<foundation::TXBitmap*>(data);
  // A placeholder stands in until its real picture exists; from then on the real one is returned.
  if (auto* placeholder = dynamic_cast<TPlaceholder*>(picture); placeholder && placeholder->Real())
    return placeholder->Real();
  return picture;
}

// Gives OT_Unused outside the buffer and OT_Text with zero data on text. For a nested display at
// offset 10, offset 10 is the display itself, while offset 12 asks it about its inner offset 1.
int TParagraph::Object_At(int32_t offset, TObject_Data& data) {
  data = 0;
  const int32_t position = Position_Of_Offset(offset);
  if (position < 0 || position >= buffer_->Size()) return OT_Unused;
  if (buffer_->Byte_At(position) != 0) return OT_Text;
  const int32_t index = buffer_->Get_Code(position);
  if (TDisplay* block = manager_->Block_Of(index)) {
    const int32_t inner = offset - Offset_Of_Position(position) - 1;
    if (inner >= 0) return block->Object_At_Text_Offset(inner, data);
  }
  data = manager_->Object_Data(index);
  return manager_->Object_Type(index);
}

// On entry count is the room in the destination, on return the number of bytes copied. Copying
// stops at the first code, and no terminating zero is written.
void TParagraph::Read_Text(int32_t offset, uint8_t* destination, int32_t& count) {
  int32_t position = Position_Of_Offset(offset);
  int32_t copied = 0;
  while (copied < count && position < buffer_->Size() && buffer_->Byte_At(position) != 0)
    destination[copied++] = buffer_->Byte_At(position++);
  count = copied;
}

bool TParagraph::Find_Object_From(int type, int32_t start, int32_t& offset) {
  // The argument both sets the starting point and passes the variable that receives the result, so
  // after a failed search offset holds start.
  return Find_Object_Between(type, INT32_MIN, INT32_MAX, offset = start);
}

// Looks from the offset on, a negative one read as 0, and enters nested displays on the way. The
// offset is changed only on success.
bool TParagraph::Find_Object_Between(int type, int32_t low, int32_t high, int32_t& offset) {
  for (int32_t p = Position_Of_Offset(std::max(offset, 0)); p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) continue;
    const int32_t index = buffer_->Get_Code(p);
    if (manager_->Object_Type(index) == type) {
      const int32_t value = manager_->Object_Value(index);
      // For the types listed here the range is not applied, and the first object of the type
      // matches.
      const bool valued = type != OT_Tag && type != OT_Font && type != OT_Bitmap && type != OT_Background &&
                          type != OT_Block && type != OT_Control && type != OT_Embedding && type != OT_Comment_Start;
      if (!valued || (value >= low && value <= high)) {
        offset = Offset_Of_Position(p);
        return true;
      }
    }
    if (TDisplay* block = manager_->Block_Of(index)) {
      int32_t inner = 0;
      if (block->Find_Object_In_Text(type, low, high, inner)) {
        offset = Offset_Of_Position(p) + 1 + inner;
        return true;
      }
    }
  }
  return false;
}

int32_t TParagraph::Find_Tag_Offset(const TTag& tag) {
  const int32_t index = manager_->Find_Tag(tag, 0);
  return index < 0 ? -1 : Offset_Of_Object(index);
}

void TParagraph::View_Bitmap(int32_t offset) {
  if (foundation::TXBitmap* picture = Bitmap_At(offset)) display::View_Bitmap(picture->Handle());
}

// Brings the tag's word towards the middle of its row by putting a temporary line end before some
// of the words ahead of it, so that the row starts there. Nothing changes if the tag is not found.
void TParagraph::Center_Tag(const TTag& tag) {
  const int32_t offset = Find_Tag_Offset(tag);
  if (offset < 0) return;
  const int32_t at = Position_Of_Offset(offset);
  if (at < 0 || at >= buffer_->Size()) return;
  Recalculate();
  platform::ui::DeviceContext& dc = Measuring_DC();
  // Widths are wanted without justification, so any spacing left in the justifier is cleared.
  justifier_.Set_Spacing(0, 0);
  // Widths of buffer stretches in the font in force at their start.
  const auto width_of = [&](int32_t from, int32_t to) {
    Tfont_at font(dc, *buffer_, *manager_, from);
    return justifier_.Measure(manager_, dc, 0, &tabs_, *buffer_, from, to - from, text_direction_);
  };
  const auto is_text = [&](int32_t p) { return buffer_->Byte_At(p) != 0; };
  const auto ends_line = [&](int32_t p) {
    const int type = buffer_->Object_Type_At(p);
    return type == OT_EOL || type == OT_Temp_EOL || type == OT_BL;
  };
  // The tag's text: the word that follows it.
  int32_t word_end = at;
  while (word_end < buffer_->Size() && (!is_text(word_end) ? !ends_line(word_end) : buffer_->Byte_At(word_end) != ' '))
    ++word_end;
  const platform::ui::Rect margins = Margin_Pixels();
  const int32_t room = width_ - margins.left - margins.right;
  // With a room of 400 and a word of 100, half is 150, the most that the words before may take. A
  // word wider than the room gives 0 rather than a negative width.
  const int32_t half = std::max(room - width_of(at, word_end), 0) / 2;
  // Words before the tag are taken in, nearest first, while they fit into half of the free width.
  int32_t left = at;
  for (int32_t p = at;;) {
    int32_t q = p;
    while (q > 0 && is_text(q - 1) && buffer_->Byte_At(q - 1) == ' ') --q;
    while (q > 0 && (is_text(q - 1) ? buffer_->Byte_At(q - 1) != ' ' : !ends_line(q - 1))) --q;
    // The width runs from the candidate up to the tag, so it covers the words already taken in as
    // well. No movement means that a line end or the paragraph's start was reached.
    if (q == p || width_of(q, at) > half) break;
    left = q;
    p = q;
    if (q == 0 || !is_text(q - 1)) break;
  }
  // The words after the tag take the other half and what the left side left unused; the row
  // then holds them without a code of its own.
  if (left <= 0 || buffer_->Object_Type_At(left - 1) == OT_Temp_EOL) return;
  // The break goes in by caret offset, while the search above worked in buffer positions. The rows
  // are stale after it, hence the second Recalculate.
  Add_Special_Object(OT_Temp_EOL, 0, Offset_Of_Position(left));
  Recalculate();
}

// Compares the rows with those of the last Paint from the bottom up and returns the number of the
// lowest row that differs; rows below it match. If of five rows only the second has changed, rows
// 5, 4 and 3 match and the result is 2. When all rows match it is 0.
int32_t TParagraph::Changed_Rows() {
  Recalculate();
  // An edit moves the start of every row below it by the change in buffer size: after four
  // inserted bytes, an old start of 30 has to equal a new one of 34.
  const int32_t shift = buffer_->Size() - painted_length_;
  size_t a = painted_rows_.size(), b = rows_.size();
  while (a > 0 && b > 0) {
    const TRow_Info& old = painted_rows_[a - 1];
    const TRow_Info& now = rows_[b - 1];
    const bool same = old.Start_Offset + shift == now.Start_Offset && old.Alignment == now.Alignment &&
                      old.Paragraph_Alignment == now.Paragraph_Alignment && old.Count == now.Count &&
                      old.Descent == now.Descent && old.Direction == now.Direction && old.Height == now.Height &&
                      old.Indent == now.Indent && old.Spaces == now.Spaces && old.Width == now.Width;
    if (!same) break;
    --a;
    --b;
  }
  return int32_t(b);
}

}  // namespace display
