// The paragraph's data, its counting, its change tracking and caches, and its editing.
#include <algorithm>
#include <cstring>

#include "app_display/display.h"
#include "app_display/display_object.h"
#include "app_display/exception_report.h"
#include "app_display/paragraph.h"
#include "app_display/paragraph_dump.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"

namespace display {

TParagraph::TParagraph(int32_t width, TObject_Manager* manager)
    : buffer_(std::make_unique<TBuffer>(0, manager)),
      manager_(manager),
      serial_(foundation::utility::Next_Serial_Number()),
      width_(width) {
  tabs_.PPI = platform::ui::DeviceContext().pixels_per_inch_x();
  tabs_.Width = width;
  tabs_.Inter_Margin_Width = width;
  Wire_Buffer();
  debug_aids::Register_Object("TParagraph", this, 0);
}

TParagraph::~TParagraph() {
  try {
    debug_aids::Unregister_Object("TParagraph", this, 0);
  } catch (...) {
    // A destructor cannot raise: an object the registry does not list is let go as it is.
  }
  Clear();
  // The buffer lets go of its objects as it ends; tags still tell the owner.
  buffer_.reset();
}

void TParagraph::Wire_Buffer() {
  buffer_->On_Change = [this](TBuffer&, int32_t offset) { On_Buffer_Change(offset); };
  buffer_->On_Delete = [this](TBuffer&, int32_t index, TObject_Data data) {
    if (manager_->Object_Type(index) == OT_Tag && On_Tag_Delete)
      On_Tag_Delete(*this, index, reinterpret_cast<const TTag*>(data));
  };
}

// The change tracking: the row before the one that holds the change is laid out again, so
// Start_Of_Changes goes back to the start of the line before the changed one.
void TParagraph::On_Buffer_Change(int32_t offset) {
  Reset_Cache();
  if (start_of_changes_ == 0) return;
  int32_t a = offset;
  if (rows_made_ && !rows_.empty()) {
    int32_t row = 0;
    while (row + 1 < int32_t(rows_.size()) && rows_[size_t(row + 1)].Start_Offset <= a) ++row;
    if (row >= 1) a = rows_[size_t(row - 1)].Start_Offset;
  }
  if (a >= 0 && (a < start_of_changes_ || start_of_changes_ == -1)) start_of_changes_ = a;
}

void TParagraph::Reset_Cache() {
  cached_size_valid_ = false;
  cached_full_height_valid_ = false;
  cached_offset_range_valid_ = false;
  cached_max_width_ = 0;
}

namespace {
platform::ui::DeviceContext*& screen_dc() {
  static platform::ui::DeviceContext* dc = nullptr;
  return dc;
}
}  // namespace

platform::ui::DeviceContext& TParagraph::Measuring_DC() {
  if (dc_) return *dc_;
  platform::ui::DeviceContext*& screen = screen_dc();
  if (!screen) screen = new platform::ui::DeviceContext();
  return *screen;
}

void Release_Measuring_DC() {
  delete screen_dc();
  screen_dc() = nullptr;
}

bool TParagraph::Grow_Would_Overflow(int32_t count) {
  const int64_t size = int64_t(buffer_->Size()) + count;
  if (size <= MAXIMUM_SIZE) return false;
  Report_Too_Large(size);
  return true;
}

void TParagraph::Report_Too_Large(int64_t size) {
  const std::string message = "Paragraph exceeded maximum size of " + std::to_string(MAXIMUM_SIZE) + " by " +
                              std::to_string(size - MAXIMUM_SIZE);
  try {
    if (!Exception_File_Name().empty()) {
      Write_Exception_Report("TParagraph", message, Paragraph_Listing(*this));
      Dump_Buffer(*this, "C:\\BUFFER.TXT");
    }
  } catch (...) {
    // A report that cannot be written is no reason to fail the caller.
  }
}

void TParagraph::Set_Capacity(int32_t size) {
  if (size == 0) {
    buffer_ = std::make_unique<TBuffer>(0, manager_);
    Wire_Buffer();
    rows_.clear();
    rows_made_ = false;
    Rebuild_Tag_Offsets();
    Changed();
    return;
  }
  if (size > MAXIMUM_SIZE) {
    Report_Too_Large(size);
    return;
  }
  buffer_->Reserve(size);
}

bool TParagraph::Add_Special_Object(TObject_Type type, TObject_Data data, int32_t offset) {
  const bool holder = type == OT_Background || type == OT_Bitmap || type == OT_Block || type == OT_Control ||
                      type == OT_Font;
  if (holder && data == 0)
    throw EParagraph("Nil passed to Add_Special_Object for brush, bitmap, display, control, or font");
  if (Grow_Would_Overflow(1)) return false;
  Reset_Cache();
  const int32_t position = Position_Of_Offset(std::clamp(offset, 0, Size()));
  if (buffer_->Allocated() <= buffer_->Size()) buffer_->Reserve(buffer_->Size() + 1);
  if (buffer_->Object_Type_Count(OT_Block) == 0 && type != OT_Block) {
    for (int32_t& t : tag_offsets_)
      if (t >= position) ++t;
    if (type == OT_Tag) tag_offsets_.insert(std::upper_bound(tag_offsets_.begin(), tag_offsets_.end(), position), position);
  } else {
    tag_offsets_.clear();
  }
  buffer_->Insert_Object(position, type, data);
  Reset_Cache();
  if (type == OT_Control)
    if (TDisplay_Object* control = reinterpret_cast<TDisplay_Object*>(data)) control->Set_Visible(false);
  return true;
}

bool TParagraph::Insert_Text(const uint8_t* bytes, int32_t count, int32_t offset) {
  if (count <= 0) return true;
  if (Grow_Would_Overflow(count)) return false;
  const int32_t position = Position_Of_Offset(std::clamp(offset, 0, Size()));
  if (buffer_->Object_Type_Count(OT_Block) == 0)
    for (int32_t& t : tag_offsets_)
      if (t >= position) t += count;
  buffer_->Insert(position, count, bytes);
  Reset_Cache();
  return true;
}

void TParagraph::Delete(int32_t from, int32_t to) {
  from = std::max(from, 0);
  const int32_t size = Size();
  if (to >= size) to = size - 1;
  if (from > to) return;
  if (from == 0 && to >= size - 1) {
    Clear();
    return;
  }
  // A range that starts or ends inside a nested display deletes that display's part first.
  if (buffer_->Object_Type_Count(OT_Block) > 0) {
    for (int32_t p = 0, o = 0; p < buffer_->Size(); ++p) {
      TDisplay* block = buffer_->Display_At(p);
      const int32_t inner = block ? block->Size() : 0;
      if (block && inner > 0) {
        const int32_t first = o + 1, last = o + inner;
        const bool starts_inside = from >= first && from <= last;
        const bool ends_inside = to >= first && to <= last;
        if (starts_inside || ends_inside) {
          const int32_t a = starts_inside ? from - first : 0;
          const int32_t b = ends_inside ? to - first : inner - 1;
          block->Delete(block->Text_Position_Of_Offset(a), block->Text_Position_Of_Offset(b));
        }
      }
      o += 1 + inner;
    }
  }
  const int32_t first = Position_Of_Offset(from);
  const int32_t last = std::min(Position_Of_Offset(to), buffer_->Size() - 1);
  if (buffer_->Object_Type_Count(OT_Block) == 0) {
    const int32_t length = last - first + 1;
    std::vector<int32_t> kept;
    for (int32_t t : tag_offsets_) {
      if (t < first) kept.push_back(t);
      else if (t > last) kept.push_back(t - length);
    }
    tag_offsets_ = kept;
  }
  {
    auto held = std::move(buffer_->On_Change);
    buffer_->On_Change = nullptr;
    buffer_->Delete(first, last - first + 1);
    buffer_->On_Change = std::move(held);
  }
  Changed();
  if (buffer_->Object_Type_Count(OT_Block) == 0) Rebuild_Tag_Offsets();
}

std::unique_ptr<TParagraph> TParagraph::Split_Off(int32_t from, int32_t to) {
  auto part = std::make_unique<TParagraph>(width_, manager_);
  part->height_ = height_;
  const int32_t first = Position_Of_Offset(std::max(from, 0));
  const int32_t last = from > 0 ? buffer_->Size() : std::min(Position_Of_Offset(to) + 1, buffer_->Size());
  buffer_->Extract(first, last - first, *part->buffer_);
  if (first == 0) {
    rows_.clear();
    rows_made_ = false;
  }
  Changed();
  Rebuild_Tag_Offsets();
  part->Changed();
  part->Rebuild_Tag_Offsets();
  return part;
}

void TParagraph::Changed() {
  start_of_changes_ = 0;
  Reset_Cache();
}

void TParagraph::Clear() {
  rows_.clear();
  rows_made_ = false;
  painted_rows_.clear();
  if (buffer_) {
    // The old buffer lets go of its objects as it ends, telling of its tags on the way.
    auto old = std::move(buffer_);
    buffer_ = std::make_unique<TBuffer>(0, manager_);
    Wire_Buffer();
    old.reset();
  }
  tabs_.Clear_Tabs();
  tag_offsets_.clear();
  Changed();
}

void TParagraph::Append(TParagraph& other) {
  const int32_t old_size = buffer_->Size();
  buffer_->Append(*other.buffer_);
  if (start_of_changes_ == -1 || start_of_changes_ > old_size) start_of_changes_ = old_size;
  Rebuild_Tag_Offsets();
  other.Rebuild_Tag_Offsets();
  Reset_Cache();
}

void TParagraph::Drop_Controls() {
  buffer_->Drop_Controls();
  Reset_Cache();
}

void TParagraph::Delete_Objects_Of_Type(int type) {
  if (buffer_->Object_Type_Count(type) > 0) {
    for (int32_t p = buffer_->Size() - 1; p >= 0; --p)
      if (buffer_->Byte_At(p) == 0 && manager_->Object_Type(buffer_->Get_Code(p)) == type) {
        auto held = std::move(buffer_->On_Change);
        buffer_->On_Change = nullptr;
        buffer_->Delete(p, 1);
        buffer_->On_Change = std::move(held);
      }
    Changed();
    Rebuild_Tag_Offsets();
  }
  if (buffer_->Object_Type_Count(OT_Block) > 0)
    for (int32_t p = 0; p < buffer_->Size(); ++p)
      if (TDisplay* block = buffer_->Display_At(p)) block->Delete_Objects_Of_Type(type);
}

void TParagraph::Rebuild_Tag_Offsets() {
  tag_offsets_.clear();
  if (buffer_->Object_Type_Count(OT_Block) > 0 || buffer_->Object_Type_Count(OT_Tag) == 0) return;
  for (int32_t p = 0; p < buffer_->Size(); ++p)
    if (buffer_->Byte_At(p) == 0 && manager_->Object_Type(buffer_->Get_Code(p)) == OT_Tag) tag_offsets_.push_back(p);
}

// ---- Setters ----

void TParagraph::Set_Alignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void TParagraph::Set_DC(platform::ui::DeviceContext* dc) {
  if (dc == dc_) return;
  dc_ = dc;
  tabs_.PPI = Measuring_DC().pixels_per_inch_x();
  Changed();
}

void TParagraph::Set_Ignore_Indentation(bool on) {
  if (on == ignore_indentation_) return;
  ignore_indentation_ = on;
  if (buffer_->Object_Type_Count(OT_Block) > 0)
    for (int32_t p = 0; p < buffer_->Size(); ++p)
      if (TDisplay* block = buffer_->Display_At(p)) block->Set_Ignore_Indentation(on);
  Changed();
}

void TParagraph::Set_Ignore_Margins(bool on) {
  if (on == ignore_margins_) return;
  ignore_margins_ = on;
  if (buffer_->Object_Type_Count(OT_Block) > 0)
    for (int32_t p = 0; p < buffer_->Size(); ++p)
      if (TDisplay* block = buffer_->Display_At(p)) block->Set_Ignore_Margins(on);
  Changed();
}

void TParagraph::Set_No_Wrap(bool on) {
  if (on == no_wrap_) return;
  no_wrap_ = on;
  Changed();
}

void TParagraph::Set_Reflow_Alignment(TAlignment alignment) {
  if (alignment == reflow_alignment_) return;
  reflow_alignment_ = alignment;
  Changed();
}

void TParagraph::Set_Text_Direction(int32_t direction) {
  direction = direction ? 1 : 0;
  if (direction == text_direction_) return;
  text_direction_ = direction;
  Changed();
}

void TParagraph::Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const bool sides = left != margins_[0] || right != margins_[2];
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
  Reset_Cache();
  const platform::ui::Rect m = Margin_Pixels();
  tabs_.Inter_Margin_Width = width_ - m.left - m.right;
  tabs_.Left_Margin = m.left;
  if (sides) Changed();
}

void TParagraph::Set_Margin_Units(TMargin_Units units) {
  margin_units_ = units;
  Reset_Cache();
  tabs_.Left_Margin = Margin_Pixels().left;
}

void TParagraph::Set_Tab_Set(const Ttab_set_api* tab_set) {
  tabs_.Set_Tab_Set(tab_set);
  const platform::ui::Rect m = Margin_Pixels();
  tabs_.Width = width_;
  tabs_.Inter_Margin_Width = width_ - m.left - m.right;
  tabs_.Left_Margin = m.left;
  Changed();
}

void TParagraph::Set_Width(int32_t width) {
  if (width == width_) return;
  const bool shrank = width < width_;
  width_ = width;
  Reset_Cache();
  if (shrank || kept_rows_ || buffer_->Object_Type_Count(OT_Bitmap) > 0) Changed();
  const platform::ui::Rect m = Margin_Pixels();
  tabs_.Width = width_;
  tabs_.Inter_Margin_Width = width_ - m.left - m.right;
  tabs_.Left_Margin = m.left;
  if (buffer_->Object_Type_Count(OT_Tab) > 0 && tabs_.Percentage()) Changed();
  if (buffer_->Object_Type_Count(OT_Block) > 0)
    for (int32_t p = 0; p < buffer_->Size(); ++p)
      if (TDisplay* block = buffer_->Display_At(p)) block->Set_Reference_Width(width_ - m.left - m.right);
}

void TParagraph::Set_First_Line_Indent(const TIndent& indent) {
  if (indent == first_line_indent_) return;
  first_line_indent_ = indent;
  Changed();
}

void TParagraph::Set_ID(const uint8_t id[8]) { std::memcpy(id_, id, 8); }

bool TParagraph::Same_ID(const uint8_t id[8]) const { return std::memcmp(id_, id, 8) == 0; }

void TParagraph::Set_Visible_Line(int32_t offset, int32_t top) {
  if (buffer_->Object_Type_Count(OT_Control) == 0) return;
  offset = std::min(offset, 65535);
  if (offset == visible_line_) return;
  visible_line_ = offset;
  int32_t y = 0;
  const int32_t rows = Row_Count();
  for (int32_t r = 1; r <= rows; ++r) {
    const TRow_Info& row = rows_[size_t(r - 1)];
    const int32_t end = Row_End(r);
    for (int32_t p = row.Start_Offset; p < end; ++p) {
      if (buffer_->Byte_At(p) != 0) continue;
      TDisplay_Object* control = manager_->Control_Of(buffer_->Get_Code(p));
      if (!control) continue;
      if (offset == 32767 || y + row.Height <= offset) {
        control->Set_Visible(false);
      } else {
        control->Set_Top(top + y - offset);
        control->Set_Visible(true);
      }
    }
    y += row.Height;
  }
}

void TParagraph::Set_Block_Options(bool state, uint32_t colour_1, uint32_t colour_2, TSelection_Mode mode_1,
                                   TSelection_Mode mode_2) {
  blink_state_ = state;
  if (buffer_->Object_Type_Count(OT_Block) == 0) return;
  for (int32_t p = 0; p < buffer_->Size(); ++p)
    if (TDisplay* block = buffer_->Display_At(p)) {
      block->Set_Blink_Colour_1(colour_1);
      block->Set_Blink_Colour_2(colour_2);
      block->Set_Blink_Mode_1(mode_1);
      block->Set_Blink_Mode_2(mode_2);
      block->Set_Blink_State(state);
    }
}

void TParagraph::Move_Controls(int32_t dy) {
  if (visible_line_ == 65535) return;
  visible_line_ -= dy;
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) continue;
    const int32_t index = buffer_->Get_Code(p);
    if (TDisplay_Object* control = manager_->Control_Of(index)) control->Set_Top(control->Top() + dy);
    if (TDisplay* block = manager_->Block_Of(index)) block->Set_Top(block->Top() + dy);
  }
}

void TParagraph::Refresh_Objects() {
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) != 0) continue;
    const int32_t index = buffer_->Get_Code(p);
    if (TDisplay* block = manager_->Block_Of(index)) block->Refresh_Objects();
    if (TDisplay_Object* control = manager_->Control_Of(index)) control->Set_Visible(false);
  }
}

void TParagraph::Margins_Changed() {
  if (margins_[3] != 0) Changed();
  Reset_Cache();
}

// ---- Counting ----

platform::ui::Rect TParagraph::Margin_Pixels() const {
  if (ignore_margins_) return {};
  const int32_t ppi = tabs_.PPI;
  auto pixels = [&](int32_t v) {
    switch (margin_units_) {
      case MARGIN_PERCENTAGES: return int32_t(int64_t(v) * width_ / 100);
      case MARGIN_POINTS: return int32_t(int64_t(v) * ppi / 72);
      case MARGIN_TENTHS: return int32_t(int64_t(v) * ppi / 10);
      default: return v;
    }
  };
  return {pixels(margins_[0]), pixels(margins_[1]), pixels(margins_[2]), pixels(margins_[3])};
}

int32_t TParagraph::Size() {
  if (cached_size_valid_) return cached_size_;
  int32_t size = buffer_->Size();
  if (buffer_->Object_Type_Count(OT_Block) > 0)
    for (int32_t p = 0; p < buffer_->Size(); ++p)
      if (TDisplay* block = buffer_->Display_At(p)) size += block->Size();
  cached_size_ = size;
  cached_size_valid_ = true;
  return size;
}

int32_t TParagraph::Offset_Of_Position(int32_t position) {
  if (buffer_->Object_Type_Count(OT_Block) == 0) return position;
  int32_t offset = 0;
  for (int32_t p = 0; p < position && p < buffer_->Size(); ++p) {
    ++offset;
    if (TDisplay* block = buffer_->Display_At(p)) offset += block->Size();
  }
  return offset + std::max(0, position - buffer_->Size());
}

int32_t TParagraph::Position_Of_Offset(int32_t offset) {
  if (buffer_->Object_Type_Count(OT_Block) == 0) return offset;
  int32_t p = 0;
  while (p < buffer_->Size() && offset > 0) {
    --offset;
    if (TDisplay* block = buffer_->Display_At(p)) {
      const int32_t inner = block->Size();
      if (offset < inner) return p;
      offset -= inner;
    }
    ++p;
  }
  return p + std::max(offset, 0);
}

bool TParagraph::Direction_At(int32_t position) {
  bool right_to_left = false;
  if (buffer_->Direction_At(position, right_to_left)) return right_to_left;
  return text_direction_ == 1;
}

int32_t TParagraph::Content_Width() {
  const platform::ui::Rect m = Margin_Pixels();
  int32_t widest = 0;
  const int32_t rows = Row_Count();
  for (int32_t r = 0; r < rows; ++r) widest = std::max(widest, m.left + rows_[size_t(r)].Indent + rows_[size_t(r)].Width);
  return widest;
}

// ---- Rows and lines ----

const TRow_Info* TParagraph::Row(int32_t row) {
  Recalculate();
  if (row < 1 || row > int32_t(rows_.size())) return nullptr;
  return &rows_[size_t(row - 1)];
}

int32_t TParagraph::Row_Count() {
  Recalculate();
  return int32_t(rows_.size());
}

int32_t TParagraph::Line_Count() {
  Recalculate();
  int32_t lines = 0;
  for (const TRow_Info& r : rows_) lines += r.Count;
  return lines;
}

void TParagraph::Line_To_Row(int32_t line, int32_t& row, int32_t& sub_line) {
  Recalculate();
  row = sub_line = -1;
  if (line < 1) return;
  int32_t first = 1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const int32_t count = rows_[r].Count;
    if (line < first + count) {
      row = int32_t(r) + 1;
      sub_line = count == 1 ? 0 : line - first + 1;
      return;
    }
    first += count;
  }
}

int32_t TParagraph::Row_End(int32_t row) {
  return row < int32_t(rows_.size()) ? rows_[size_t(row)].Start_Offset : buffer_->Size();
}

TAlignment TParagraph::Row_Alignment(int32_t row) {
  Recalculate();
  if (row < 1 || row > int32_t(rows_.size())) return ALIGN_Left;
  const TRow_Info& r = rows_[size_t(row - 1)];
  TAlignment a = TAlignment(r.Alignment);
  if (a == ALIGN_Default) a = TAlignment(r.Paragraph_Alignment);
  if (a == ALIGN_Default) a = Effective_Alignment();
  if (a == ALIGN_Default) a = r.Direction == 1 ? ALIGN_Right : ALIGN_Left;
  if (a == ALIGN_Full && row == int32_t(rows_.size())) a = r.Direction == 1 ? ALIGN_Right : ALIGN_Left;
  return a;
}

int32_t TParagraph::Line_Height(int32_t line) {
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  if (row < 0) return -1;
  const TRow_Info& r = rows_[size_t(row - 1)];
  if (sub == 0) return r.Height;
  return sub - 1 < int32_t(r.XLine_Height.size()) ? r.XLine_Height[size_t(sub - 1)] : r.Height;
}

int32_t TParagraph::Line_Full_Height(int32_t line) {
  const int32_t height = Line_Height(line);
  if (height < 0) return height;
  const platform::ui::Rect m = Margin_Pixels();
  int32_t full = height;
  if (line == 1) full += m.top;
  if (line == Line_Count()) full += m.bottom;
  int32_t row = 0, sub = 0;
  Line_To_Row(line, row, sub);
  const TRow_Info& r = rows_[size_t(row - 1)];
  if (sub > 0 && sub == r.Count) full += r.Descent;
  return full;
}

int32_t TParagraph::Height_From_Line(int32_t line) {
  if (line == 0) throw EParagraph("Current line is 0");
  if (buffer_->Size() == 0) return 0;
  if (line == 1 && cached_full_height_valid_ && start_of_changes_ == -1) return cached_full_height_;
  const int32_t lines = Line_Count();
  int32_t height = 0;
  if (line > 0) {
    for (int32_t l = line; l <= lines; ++l) height += Line_Full_Height(l);
    if (line == 1) {
      cached_full_height_ = height;
      cached_full_height_valid_ = true;
    }
  } else {
    for (int32_t l = 1; l < -line && l <= lines; ++l) height += Line_Full_Height(l);
  }
  return height;
}

int32_t TParagraph::Line_Of_Offset(int32_t offset) {
  Recalculate();
  if (rows_.empty()) return 1;
  const int32_t position = Position_Of_Offset(std::max(offset, 0));
  int32_t line = 1;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const bool last = r + 1 == rows_.size();
    if (last || rows_[r + 1].Start_Offset > position) {
      if (rows_[r].Count > 1)
        if (TDisplay* block = buffer_->Display_At(std::min(position, buffer_->Size() - 1))) {
          const int32_t inner = offset - Offset_Of_Position(position) - 1;
          if (inner >= 0) return line + std::min(block->Line_Of_Text_Offset(inner), rows_[r].Count) - 1;
        }
      return line;
    }
    line += rows_[r].Count;
  }
  return line;
}

int32_t TParagraph::Max_Width() {
  if (cached_max_width_ > 0 && start_of_changes_ == -1) return cached_max_width_;
  const int32_t width = width_;
  width_ = 32767;
  Changed();
  Recalculate();
  int32_t widest = 0;
  const platform::ui::Rect m = Margin_Pixels();
  for (const TRow_Info& r : rows_) widest = std::max(widest, m.left + r.Indent + r.Width);
  width_ = width;
  Changed();
  cached_max_width_ = widest + 2;
  return cached_max_width_;
}

TObject_Data TParagraph::Find_Object(int type, int32_t offset) {
  int32_t found = offset;
  if (type == OT_Tag && buffer_->Object_Type_Count(OT_Block) == 0) {
    const int32_t position = Position_Of_Offset(offset);
    auto at = std::lower_bound(tag_offsets_.begin(), tag_offsets_.end(), position);
    if (at == tag_offsets_.end()) return -1;
    return manager_->Object_Data(buffer_->Get_Code(*at));
  }
  if (!Find_Object_From(type, offset, found)) return -1;
  TObject_Data data = 0;
  Object_At(found, data);
  return data;
}

int32_t TParagraph::Offset_Of_Object(int32_t index) {
  int32_t offset = 0;
  for (int32_t p = 0; p < buffer_->Size(); ++p) {
    if (buffer_->Byte_At(p) == 0) {
      const int32_t code = buffer_->Get_Code(p);
      if (code == index) return offset;
      if (TDisplay* block = manager_->Block_Of(code)) {
        const int32_t inner = block->Text_Offset_Of_Object(index);
        if (inner >= 0) return offset + 1 + inner;
        offset += block->Size();
      }
    }
    ++offset;
  }
  return -1;
}

}  // namespace display
