#pragma once
// One paragraph of a display: a text buffer with the settings that shape it (width, margins,
// indents, alignment, direction, tab stops) and the rows into which layout cuts it.
//
// Counting inside a paragraph: a buffer position is a byte index in the paragraph's own buffer;
// a logical offset counts through nested displays (a nested display's code is one offset,
// followed by all of the display's own offsets). Without nested displays the two are equal.
// Rows are 1-based; a row of Count n holds n lines (lines of nested displays side by side);
// lines are 1-based too. A paragraph's text is kept below 65536 bytes: a change that would grow
// it beyond that is reported and refused.
//
// Layout is lazy: every question about rows and lines lays the paragraph out first, from one
// row before the first change (Start_Of_Changes).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_display/buffer.h"
#include "app_display/debug_aids.h"
#include "app_display/justifier.h"
#include "app_display/object_manager.h"
#include "app_display/tab_manager.h"
#include "platform/ui/device_context.h"

class Ttab_set_api;

namespace foundation {
class TXBrush;
}

namespace display {

class TDisplay;
class TRender_Interface;

enum TMargin_Units : uint8_t {
  MARGIN_PERCENTAGES = 0,
  MARGIN_POINTS = 1,
  MARGIN_TENTHS = 2,
  MARGIN_PIXELS = 3,
};

enum TSelection_Mode : uint8_t {
  SELECTION_Invert = 0,
  SELECTION_Ignore = 1,
  SELECTION_Force = 2,
};

// A selection set as painting receives it: offsets of this paragraph (start -1: from the
// paragraph's start; end 0xFFFF: to its end; end exclusive), the mode, and for Force its brush and
// text colour.
struct TPaint_Selection {
  int32_t Start = -1;
  int32_t End = -1;
  TSelection_Mode Mode = SELECTION_Invert;
  foundation::TXBrush* Brush = nullptr;
  uint32_t Colour = 0;
  bool Empty() const { return Start == -1 && End == -1; }
};

// What one Paint call needs: the canvas, where the paragraph's left edge and its first painted
// line lie, the clip, the selections, and the display's settings.
struct TPaint_Request {
  platform::ui::DeviceContext* DC = nullptr;
  int32_t First_Line = 1;
  int32_t Left = 0;
  int32_t Top = 0;
  platform::ui::Rect Clip;
  std::vector<TPaint_Selection> Selections;
  bool Fill_EOL = true;
  bool Deferred_Font = false;
  foundation::TXBrush* Background = nullptr;
  bool Force_Fill = false;
  int32_t Display_Height = 0;
  bool Blink_State = false;
  uint32_t Blink_Colour_1 = 0, Blink_Colour_2 = 0;
  TSelection_Mode Blink_Mode_1 = SELECTION_Ignore, Blink_Mode_2 = SELECTION_Ignore;
  bool Printing = false;
};

// One row of the layout.
struct TRow_Info {
  int32_t Alignment = 0;            // from an OT_Alignment code inside the row (0 none)
  int32_t Paragraph_Alignment = 0;  // from an OT_New_Alignment code, else the previous row's
  int32_t Count = 1;                // lines in the row
  int32_t Descent = 0;
  int32_t Direction = 0;
  bool Forced_Right_Side = false;   // the row ends at a hard line end
  int32_t Height = 1;
  int32_t Indent = 0;               // the left indent used, in pixels
  int32_t Right_Indent = 0;         // the right indent in force, in pixels
  std::vector<int32_t> Line_Height;
  int32_t Spaces = 0;               // blanks to stretch (0 when the paragraph holds a tab)
  int32_t Start_Offset = 0;         // buffer position of the row's first byte
  std::vector<int32_t> XLine_Height;
  int32_t Width = 0;                // pixels of the content, without margins and indents
  bool operator==(const TRow_Info&) const = default;
};
using TRow_Info_Array = std::vector<TRow_Info>;

class EParagraph : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Frees the screen context that paragraphs without a context of their own measure with (the
// editor library's unloading); the next measure makes a new one.
void Release_Measuring_DC();

class TParagraph {
 public:
  DISPLAY_TRACKED_ALLOCATION
  static constexpr int32_t MAXIMUM_SIZE = 65535;
  // The answer of Recalculate when nothing was stale.
  static constexpr int32_t NOTHING_CHANGED = 32000;
  static constexpr int32_t END_OF_PARAGRAPH = 0xFFFF;

  TParagraph(int32_t width, TObject_Manager* manager);
  virtual ~TParagraph();
  TParagraph(const TParagraph&) = delete;
  TParagraph& operator=(const TParagraph&) = delete;

  // The virtual operations, in slot order.
  // 0 replaces the buffer with a new empty one; a size above the limit is reported.
  virtual void Set_Capacity(int32_t size);
  // Inserts an object code at a logical offset (registering it with the object manager); false,
  // with nothing changed, when the paragraph is full (reported).
  virtual bool Add_Special_Object(TObject_Type type, TObject_Data data, int32_t offset);
  // Deletes logical offsets from..to, both inclusive.
  virtual void Delete(int32_t from, int32_t to);
  // A new paragraph with the range from..to (from a position above 0 always to the end).
  virtual std::unique_ptr<TParagraph> Split_Off(int32_t from, int32_t to);
  // line > 0: pixels from that line to the end (margins included); line < 0: of the lines
  // before |line|; 0 raises.
  virtual int32_t Height_From_Line(int32_t line);
  // Inserts bytes at a logical offset; false, with nothing changed, when the paragraph would
  // grow beyond its limit (reported).
  virtual bool Insert_Text(const uint8_t* bytes, int32_t count, int32_t offset);
  virtual void Changed();
  virtual int32_t Line_Height(int32_t line);
  virtual int32_t Line_Full_Height(int32_t line);
  virtual int32_t Line_Of_Offset(int32_t offset);
  virtual int32_t Max_Width();
  // The data of the first code of the type at or after the logical offset; -1 when none.
  virtual TObject_Data Find_Object(int type, int32_t offset);
  virtual int32_t Offset_Of_Object(int32_t index);
  // Paints from the request's first line down while the clip is not exhausted; answers the y
  // below the last painted row.
  virtual int32_t Paint(TPaint_Request& request);
  // Lays the rows out from Start_Of_Changes; answers the first changed line, or
  // NOTHING_CHANGED when nothing was stale.
  virtual int32_t Recalculate();

  // Setters: each does nothing for an unchanged value and otherwise ends with Changed.
  void Set_Alignment(TAlignment alignment);
  void Set_DC(platform::ui::DeviceContext* dc);
  void Set_Ignore_Indentation(bool on);
  void Set_Ignore_Margins(bool on);
  void Set_No_Wrap(bool on);
  void Set_Reflow_Alignment(TAlignment alignment);
  void Set_Text_Direction(int32_t direction);
  // Left, top, right, bottom in the margin units.
  void Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void Set_Margin_Units(TMargin_Units units);
  void Set_Tab_Set(const Ttab_set_api* tab_set);
  void Set_Width(int32_t width);
  void Set_Height(int32_t height) { height_ = height; }
  void Set_First_Line_Indent(const TIndent& indent);
  void Set_Break_Long_Data(bool on) { break_long_data_ = on; }
  void Set_ID(const uint8_t id[8]);
  void Set_Text(const std::string& text) { text_ = text; }
  void Set_Visible_Line(int32_t offset, int32_t top);

  TAlignment Alignment() const { return alignment_; }
  TAlignment Reflow_Alignment() const { return reflow_alignment_; }
  TAlignment Effective_Alignment() const { return alignment_ != ALIGN_Default ? alignment_ : reflow_alignment_; }
  int32_t Text_Direction() const { return text_direction_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool No_Wrap() const { return no_wrap_; }
  bool Ignore_Margins() const { return ignore_margins_; }
  bool Ignore_Indentation() const { return ignore_indentation_; }
  TMargin_Units Margin_Units() const { return margin_units_; }
  // Left, top, right, bottom as set.
  const int32_t* Margins() const { return margins_; }
  // The margins in pixels (left, top, right, bottom); zeros with Ignore_Margins.
  platform::ui::Rect Margin_Pixels() const;
  const TIndent& First_Line_Indent() const { return first_line_indent_; }
  bool Same_ID(const uint8_t id[8]) const;
  const uint8_t* ID() const { return id_; }
  const std::string& Text() const { return text_; }
  int32_t Serial_Number() const { return serial_; }
  int32_t Start_Of_Changes() const { return start_of_changes_; }
  TTab_Manager& Tab_Manager() { return tabs_; }
  TJustifier& Justifier() { return justifier_; }
  TBuffer& Buffer() { return *buffer_; }
  const TBuffer& Buffer() const { return *buffer_; }
  TObject_Manager* Object_Manager() const { return manager_; }

  // Rows and lines (each lays the paragraph out first).
  const TRow_Info* Row(int32_t row);
  int32_t Row_Count();
  int32_t Line_Count();
  // (row, sub-line): sub-line 0 for a one-line row, 1..n inside a multi-line row; (-1, -1)
  // beyond the end.
  void Line_To_Row(int32_t line, int32_t& row, int32_t& sub_line);
  TAlignment Row_Alignment(int32_t row);
  // The number of logical offsets (the buffer's bytes plus those of its nested displays).
  int32_t Size();
  int32_t Buffer_Size() const { return buffer_->Size(); }
  int32_t Content_Width();
  int32_t Offset_Of_Position(int32_t position);
  int32_t Position_Of_Offset(int32_t offset);
  bool Direction_At(int32_t position);
  int32_t Tab_Position(int32_t i) const { return tabs_.Tab_Position(i); }
  int32_t Next_Tab_Stop(int32_t x) const { return tabs_.Next_Tab_Stop(x); }
  int32_t Prior_Tab_Stop(int32_t x) const { return tabs_.Prior_Tab_Stop(x); }

  // Editing and housekeeping.
  void Clear();
  void Append(TParagraph& other);
  void Drop_Controls();
  void Delete_Objects_Of_Type(int type);
  void Reset_Cache();
  void Set_Block_Options(bool state, uint32_t colour_1, uint32_t colour_2, TSelection_Mode mode_1,
                         TSelection_Mode mode_2);
  void Move_Controls(int32_t dy);
  void Refresh_Objects();
  void Margins_Changed();

  // Positions (lines 1-based, columns 0-based within a line; offsets logical).
  int32_t Line_Start_Offset(int32_t line);
  // The offset just past the line's last byte (the next line's start; the size for the last).
  int32_t Line_End_Offset(int32_t line);
  int32_t Line_Length(int32_t line);
  int32_t Line_Begin_Offset(int32_t line) { return Line_Start_Offset(line); }
  int32_t Line_Home_Offset(int32_t line);
  int32_t Line_Right_Offset(int32_t line);
  int32_t Line_Direction(int32_t line);
  int32_t X_Of_Column(int32_t line, int32_t column);
  int32_t Offset_X(int32_t line, int32_t column, int32_t direction);
  void Column_At_X(int32_t line, int32_t x, int32_t& start, int32_t& end);
  int32_t Offset_Of_Column(int32_t line, int32_t column);
  int32_t Column_Of_Offset(int32_t offset);
  int32_t Offset_At_X(int32_t line, int32_t x);
  int32_t Next_Caret_Offset(int32_t offset);
  int32_t Prior_Caret_Offset(int32_t offset);
  bool Is_At_Line_Start(int32_t line, int32_t column);
  bool Is_At_Line_End(int32_t line, int32_t column);
  bool Is_Right_To_Left_At(int32_t line, int32_t column);
  bool Is_Beyond_Line_Content(int32_t line, int32_t column);
  bool Is_In_Leading_Codes(int32_t line, int32_t column);
  bool Is_On_Last_Item(int32_t line, int32_t column);
  bool Is_Soft_Line_End(int32_t line);
  bool Is_In_Same_Block(int32_t a, int32_t b);
  int32_t First_Visible_Offset();
  int32_t Next_Visible_Offset(int32_t offset);
  int32_t Text_Character_Offset(int32_t n);
  int32_t Text_Length();
  int32_t Tag_Line_Offset(int32_t offset);
  int32_t Line_Above_Sub_Lines(int32_t offset);
  foundation::TXBitmap* Bitmap_At(int32_t offset);
  // The type and data of the code at the offset (OT_Text for a character).
  int Object_At(int32_t offset, TObject_Data& data);
  // Copies up to count characters from the offset, stopping before the next code.
  void Read_Text(int32_t offset, uint8_t* buffer, int32_t& count);
  bool Find_Object_From(int type, int32_t start, int32_t& offset);
  bool Find_Object_Between(int type, int32_t low, int32_t high, int32_t& offset);
  int32_t Find_Tag_Offset(const TTag& tag);
  // Centres the words round the first offset of the tag on a line of their own: the words before
  // it are taken in up to half of the free width (the width less the tag's word), and a
  // temporary line end put in front of them. A tag not in the paragraph changes nothing.
  void Center_Tag(const TTag& tag);
  // Shows the picture at the offset (the real one behind a placeholder) in the bitmap viewer,
  // modally; nothing when there is no picture there.
  void View_Bitmap(int32_t offset);
  // Flags: 1 backwards, 2 case-sensitive, 4 anywhere (else whole words). Forwards finds the
  // first match starting at or after the offset, backwards the last one starting before it.
  int32_t Find_Text(const std::string& text, int32_t start, int32_t flags);
  // Replays the offsets from..to into a render interface; answers the last offset rendered.
  int32_t Render_Range(TRender_Interface& ri, int32_t from, int32_t to, bool margin_lines, bool row_ends);
  // The number of leading rows that changed since the last paint (0 when none did).
  int32_t Changed_Rows();
  // The layout of the last paint.
  const TRow_Info_Array& Painted_Rows() const { return painted_rows_; }

  // The owning display, and what is told of blinking content and of tags that leave the buffer.
  TDisplay* Owner = nullptr;
  std::function<void(const platform::ui::Rect&)> On_Blink_Rect;
  std::function<void(TParagraph&, int32_t index, const TTag* tag)> On_Tag_Delete;
  // The last row that painting paints (0: no limit).
  int32_t Last_Row_To_Paint = 0;
  // A pair of integers kept for the owner, and the owner's style name.
  int32_t Key[2] = {0, 0};
  std::string Style_Name;
  std::string Tab_Set_Name;

 private:
  friend class TParagraph_Layout;
  friend class TParagraph_Painter;
  // The debug listings show the caches and the rows as they are, without a layout.
  friend class TParagraph_Debug_Iterator;
  friend class TParagraph_Cache_Debug_Iterator;
  friend class TParagraph_Line_Debug_Iterator;

  void Wire_Buffer();
  void On_Buffer_Change(int32_t offset);
  void Report_Too_Large(int64_t size);
  bool Grow_Would_Overflow(int32_t count);
  platform::ui::DeviceContext& Measuring_DC();
  int32_t Starting_X(int32_t row);
  // The indents in force for a line: left and right pixels.
  void Line_Indents(int32_t line, int32_t& left, int32_t& right);
  void Apply_Indent(const TIndent& indent, int32_t offset, int32_t& left, int32_t& right);
  void Rebuild_Tag_Offsets();
  int32_t Row_End(int32_t row);
  // Sets the justifier's spacing for painting or measuring a row as painted.
  void Set_Row_Spacing(int32_t row);
  int32_t Visible_Row_Length(int32_t row);
  void Paint_Row(TPaint_Request& request, int32_t row, int32_t y, struct TPaint_State& state);

  TAlignment alignment_ = ALIGN_Default;
  platform::ui::DeviceContext* dc_ = nullptr;
  bool break_long_data_ = false;
  std::unique_ptr<TBuffer> buffer_;
  TIndent first_line_indent_;
  int32_t height_ = 32767;
  uint8_t id_[8] = {};
  bool ignore_indentation_ = false;
  bool ignore_margins_ = false;
  TJustifier justifier_;
  int32_t painted_length_ = 0;
  TRow_Info_Array painted_rows_;
  TRow_Info_Array rows_;
  bool rows_made_ = false;
  int32_t margins_[4] = {0, 0, 0, 0};
  TMargin_Units margin_units_ = MARGIN_PIXELS;
  bool no_wrap_ = false;
  TObject_Manager* manager_;
  TAlignment reflow_alignment_ = ALIGN_Default;
  int32_t serial_;
  int32_t start_of_changes_ = 0;
  TTab_Manager tabs_;
  std::vector<int32_t> tag_offsets_;
  std::string text_;
  int32_t text_direction_ = 0;
  int32_t visible_line_ = 65535;
  int32_t width_;
  // Whether the last layout kept more than one earlier row.
  bool kept_rows_ = false;
  // Caches, until Reset_Cache.
  bool cached_size_valid_ = false;
  int32_t cached_size_ = 0;
  bool cached_full_height_valid_ = false;
  int32_t cached_full_height_ = 0;
  int32_t cached_max_width_ = 0;
  bool cached_offset_range_valid_ = false;
  int32_t cached_range_line_ = 0, cached_range_x_ = 0, cached_range_start_ = 0, cached_range_end_ = 0;
  int32_t current_text_direction_ = 0;
  // Blink state handed in by the display.
  bool blink_state_ = false;
};

}  // namespace display
