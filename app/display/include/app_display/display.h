/*
 * Content goes in through the Add_ calls, most of which hand an object code and its data to one
 * private routine, and comes out through Paint, Render or the query methods. Callers hold a
 * TAbstract_Display; TDisplay implements it and adds what only the building and scrolling code
 * needs. A TDisplay is also used for a block inside a paragraph, so sizes, screen coordinates and
 * painting pass through a chain of parents. The view, the insertion point, the selection sets and
 * the cached measurements are state shared by nearly all methods. Several inline setters only
 * store a value, so the caller has to ask for the repaint.
 */
#pragma once
// The program's text view model: an ordered list of paragraphs that share one object manager,
// an insertion point at which content is appended, nested displays for blocks, numbered
// selection sets, a focus point, a centre tag, and the vertical view (which line is at the top,
// how the view scrolls, what lies under a point, how the visible paragraphs are painted).
//
// A display position is one 32-bit value: the paragraph index in the high 16 bits and the
// logical offset in that paragraph in the low 16 bits; 0xFFFF as an offset stands for the end of
// the paragraph in ranges; -1 means no position. Hence a display holds at most 32768
// paragraphs. Lines inside a paragraph count from 1. Two sentinels stand for lines outside the
// content: -32000 (above the top line or before the first paragraph) and 32000 (past the last).
//
// The display knows its window only through TDisplay_Owner: invalidating, scrolling pixels and
// asking what waits to be painted.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_display/debug_aids.h"
#include "app_display/object_manager.h"
#include "app_display/paragraph.h"
#include "platform/ui/device_context.h"

// Declared outside the namespaces on purpose: the same line inside display would declare a second,
// unrelated type, and Add_Paragraph would no longer accept the global one.
class Tparagraph_style_api;

namespace foundation {
// Only pointers to these three types appear below, so their names are enough here; code that uses
// their members must include their own headers.
class TXBitmap;
class TXBrush;
class TXFont;
}  // namespace foundation

namespace display {

class TDisplay;
class TDisplay_Object;
class TRender_Interface;

// A handler for std::runtime_error catches this too, so code that wants to treat display errors
// apart must put its EDisplay handler first.
class EDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a display asks of the window that shows it; coordinates are the window's.
class TDisplay_Owner {
 public:
  virtual ~TDisplay_Owner() = default;
  virtual bool Has_Handle() const = 0;
  virtual void Invalidate_Owner_Rect(const platform::ui::Rect& rect, bool erase) = 0;
  virtual void Invalidate_Owner(bool erase) = 0;
  // The area that waits to be painted; false when none does.
  virtual bool Owner_Update_Rect(platform::ui::Rect& rect) = 0;
  // Moves the pixels of the area (and the child windows in it) by dy; false when that fails.
  virtual bool Scroll_Owner(int32_t dy, const platform::ui::Rect& area) = 0;
};

// The numbers are written out one by one, and 1 is not used, so a reason added in the middle does
// not renumber the others. One byte holds the value.
enum TScroll_Reason : uint8_t {
  SCROLL_None = 0,
  SCROLL_Bottom = 2,
  SCROLL_Line_Down = 3,
  SCROLL_Line_Up = 4,
  SCROLL_Page_Down = 5,
  SCROLL_Page_Up = 6,
  SCROLL_Paragraph_Down = 7,
  SCROLL_Paragraph_Up = 8,
  SCROLL_Top = 9,
  SCROLL_View = 10,
};

// The sizing modes of blocks.
using TDisplay_Sizing = ::Tdisplayer_mode;

// One selection set.
struct TSelection_Info {
  // A plain pointer: copying the struct copies only the address, and overwriting the field neither
  // detaches nor frees the brush that was there.
  foundation::TXBrush* Background_Brush = nullptr;
  TSelection_Mode Background_Mode = SELECTION_Invert;
  TSelection_Mode Foreground_Mode = SELECTION_Invert;
  uint32_t Foreground_Color = 0;
  // Both ends begin at -1, the value for no position, so a new set covers nothing. 0 would not do
  // as the empty value, because it is a real position: offset 0 of paragraph 0.
  int32_t End = -1;
  int32_t Start = -1;
  bool Temporary = false;
  // Callers can read this through Selection_Visible, but unlike Temporary it has no public setter;
  // the display keeps it itself.
  bool Visible = false;
  // Handed out by Allocate_Selection and not released since.
  bool Handed_Out = false;
};

// Program-wide: every invalidation repaints the whole window.
extern bool Full_Repaint;
// The brush new and cleared displays take as their background (attached by each display).
foundation::TXBrush* Default_Background_Brush();
// Replaces it by a holder over the brush (the previous default is detached).
void Set_Default_Background_Brush(platform::ui::GdiHandle brush);
// Detaches the default holder (the library's unloading); the next use makes a new one.
void Release_Default_Background_Brush();

// The display interface through which editors and the editor library reach displays: 102
// operations, the first nineteen the rectangle and invalidation of a display region.
class TAbstract_Display {
 public:
  // Virtual, so that an object held through this interface can be deleted through it and still run
  // the destructor of its real class.
  virtual ~TAbstract_Display() = default;
  virtual int32_t Height() const = 0;
  virtual int32_t Left() const = 0;
  virtual TDisplay_Owner* Owner() const = 0;
  virtual TDisplay* Parent() const = 0;
  virtual intptr_t Tag() const = 0;
  virtual int32_t Top() const = 0;
  virtual int32_t Width() const = 0;
  virtual void Set_Height(int32_t height) = 0;
  virtual void Set_Left(int32_t left) = 0;
  virtual void Set_Owner(TDisplay_Owner* owner) = 0;
  virtual void Set_Parent(TDisplay* parent) = 0;
  virtual void Set_Tag(intptr_t tag) = 0;
  virtual void Set_Top(int32_t top) = 0;
  virtual void Set_Width(int32_t width) = 0;
  virtual void Invalidate() = 0;
  virtual void Invalidate_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int32_t Screen_Left() const = 0;
  virtual int32_t Screen_Top() const = 0;
  virtual void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
  virtual bool User_Flag_1() const = 0;
  virtual bool User_Flag_2() const = 0;
  virtual bool Force_Fill() const = 0;
  virtual bool Ignore_Indentation() const = 0;
  virtual bool Ignore_Margins() const = 0;
  virtual bool Repaint_Suspended() const = 0;
  // The first argument of the selection operations is the number of the set, not a position. Both
  // are int32_t, so swapping them compiles.
  virtual foundation::TXBrush* Selection_Background_Brush(int32_t n) = 0;
  virtual TSelection_Mode Selection_Foreground_Mode(int32_t n) = 0;
  virtual TSelection_Mode Selection_Background_Mode(int32_t n) = 0;
  virtual uint32_t Selection_Foreground_Color(int32_t n) = 0;
  virtual bool Selection_Temporary(int32_t n) const = 0;
  virtual int32_t Selection_Count() const = 0;
  virtual int32_t Selection_End(int32_t n) const = 0;
  virtual int32_t Selection_Start(int32_t n) = 0;
  virtual void Set_Blink_State(bool state) = 0;
  virtual void Set_Blink_Colour_1(uint32_t colour) = 0;
  virtual void Set_Blink_Mode_2(TSelection_Mode mode) = 0;
  virtual void Set_Blink_Colour_2(uint32_t colour) = 0;
  virtual void Set_Blink_Mode_1(TSelection_Mode mode) = 0;
  virtual void Set_User_Flag_1(bool on) = 0;
  virtual void Set_User_Flag_2(bool on) = 0;
  virtual void Set_Force_Fill(bool on) = 0;
  virtual void Set_Ignore_Indentation(bool on) = 0;
  virtual void Set_Ignore_Margins(bool on) = 0;
  virtual void Set_Repaint_Suspended(bool on) = 0;
  virtual void Set_Selection_Background_Brush(int32_t n, foundation::TXBrush* brush) = 0;
  virtual void Set_Selection_Foreground_Mode(int32_t n, TSelection_Mode mode) = 0;
  virtual void Set_Selection_Background_Mode(int32_t n, TSelection_Mode mode) = 0;
  virtual void Set_Selection_Temporary(int32_t n, bool on) = 0;
  virtual void Set_Selection_Foreground_Color(int32_t n, uint32_t colour) = 0;
  virtual void Set_Selection_End(int32_t n, int32_t position) = 0;
  virtual void Set_Selection_Start(int32_t n, int32_t position) = 0;
  // Many operations name a place by paragraph, line and column, others by one packed position. All
  // of these are int32_t, so the compiler does not notice when one form is passed for the other.
  virtual bool BOB(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual bool Is_In_Leading_Codes(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual int32_t Caret_X(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual void Line_From_Top(int32_t& lines, int32_t& paragraph) = 0;
  virtual void Delete(int32_t start, int32_t end) = 0;
  virtual bool EOB(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual bool Is_On_Last_Item(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual int32_t First_Visible_Offset(int32_t paragraph) = 0;
  virtual int32_t Next_Visible_Offset(int32_t paragraph, int32_t offset) = 0;
  virtual int Object_At(int32_t position, TObject_Data& data) = 0;
  // The count is passed by reference, so it can change in the call: do not pass a variable whose
  // old value is still needed.
  virtual void Read_Text(int32_t position, uint8_t* buffer, int32_t& count) = 0;
  virtual void Refresh_Objects() = 0;
  virtual int32_t Line_Direction(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_End_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Height(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Full_Height(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Length(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Begin_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Offset_X(int32_t paragraph, int32_t line, int32_t column, int32_t direction) = 0;
  virtual int32_t Line_Of(int32_t position) = 0;
  virtual int32_t Visible_Line_Count() = 0;
  virtual int32_t Lines_In_Paragraph(int32_t paragraph) = 0;
  virtual int32_t Line_Home_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Left_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Offset_At(int32_t paragraph, int32_t line, int32_t column) = 0;
  virtual int32_t Line_Right_Position(int32_t paragraph, int32_t line) = 0;
  virtual int32_t Line_Far_Right_Position(int32_t paragraph, int32_t line) = 0;
  virtual TObject_Data Find_Object_Value(int type, int32_t position) = 0;
  // The position is passed by reference here, while Find_Object_Value takes it by value. A caller
  // that needs its starting point after the search must keep a copy.
  virtual bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) = 0;
  virtual int32_t Next_Caret_Position(int32_t position) = 0;
  virtual int32_t Next_Caret_Position_2(int32_t position) = 0;
  virtual int32_t Object_Position(int type, TObject_Data data) = 0;
  virtual int32_t Offset_At_X(int32_t paragraph, int32_t line, int32_t x) = 0;
  virtual int32_t Column_Of(int32_t position) = 0;
  virtual void Column_At_X(int32_t paragraph, int32_t line, int32_t x, int32_t& start, int32_t& end) = 0;
  virtual int32_t Paragraph_With_Position(int32_t position) const = 0;
  virtual int32_t Paragraph_With_ID(const uint8_t id[8]) = 0;
  virtual int32_t Paragraph_With_Line(int32_t n) = 0;
  virtual bool Is_Beyond_Line_Content(int32_t paragraph, int32_t line, int32_t column) = 0;
  // The limit comes before the position here, and both are int32_t. Only the reference on the
  // position helps: a constant or an expression in its place does not compile, but two swapped
  // variables do.
  virtual TObject_Data Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) = 0;
  virtual bool Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low,
                                 int32_t high) = 0;
  virtual int32_t Prior_Caret_Position(int32_t position) = 0;
  virtual int32_t Prior_Caret_Position_2(int32_t position) = 0;
  virtual int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) = 0;
  virtual bool Is_In_Same_Block(int32_t start, int32_t end) = 0;
  virtual void Set_Selection(int32_t n, int32_t start, int32_t end) = 0;
  virtual int32_t Size() = 0;
  virtual bool Is_Right_To_Left_At(int32_t position) = 0;
  virtual int32_t Text_Length() = 0;
  virtual int32_t Buffer_Offset_Of_Text(int32_t n) = 0;
  virtual void View_Bitmap(int32_t position) = 0;
};

// One class serves as the outermost display and as a block nested in a paragraph; a null parent_
// marks the end of the chain upwards. It cannot be copied, because it owns its paragraphs through
// unique pointers while owner, parent and manager are plain pointers to objects held elsewhere.
class TDisplay : public TAbstract_Display {
 public:
  DISPLAY_TRACKED_ALLOCATION
  static constexpr int32_t MAXIMUM_PARAGRAPHS = 32768;
  // Both sentinels are ordinary numbers, so test for them before calculating with a result: -32000
  // plus a line height of 20 gives -31980, which no longer equals the sentinel and passes for a
  // real value.
  static constexpr int32_t ABOVE = -32000;
  static constexpr int32_t BELOW = 32000;

  // Takes the program-wide defaults and one empty paragraph; the object manager is used, not
  // owned.
  explicit TDisplay(TObject_Manager* manager);
  ~TDisplay() override;
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  // Paragraph 2 with offset 5 gives 0x00020005, that is 131077. The shift is done unsigned, so
  // that an index of -1 is well defined, and the mask keeps a negative or too large offset from
  // spilling into the paragraph half. For indices from 0 to 32767 the result is not negative, so
  // comparing two positions as numbers compares their order in the content.
  static int32_t Make_Position(int32_t paragraph, int32_t offset) {
    return int32_t(uint32_t(paragraph) << 16 | uint32_t(offset & 0xFFFF));
  }
  // For -1, no position, this answers 0xFFFF, the same as for the end of a paragraph. Test the
  // whole position against -1 before taking it apart.
  static int32_t Position_Offset(int32_t position) { return position & 0xFFFF; }

  // ---- The abstract display ----
  int32_t Height() const override { return height_; }
  int32_t Left() const override { return left_; }
  TDisplay_Owner* Owner() const override { return owner_; }
  TDisplay* Parent() const override { return parent_; }
  intptr_t Tag() const override { return tag_; }
  int32_t Top() const override { return top_; }
  int32_t Width() const override { return width_; }
  void Set_Height(int32_t height) override;
  // Only stores the value, as Set_Top with one argument does. Nothing is invalidated, so a caller
  // that moves a visible display must see to the repaint of the old and the new area.
  void Set_Left(int32_t left) override { left_ = left; }
  // Replaces the pointer and nothing more: the previous owner is neither told nor released. The
  // new one has to stay alive for as long as the display may use it.
  void Set_Owner(TDisplay_Owner* owner) override { owner_ = owner; }
  void Set_Parent(TDisplay* parent) override { parent_ = parent; }
  void Set_Tag(intptr_t tag) override;
  // Moves the upper edge of the display region. It does not scroll: the line shown at the top is
  // held in top_paragraph_, top_line_ and top_pixel_, and the overload with three arguments
  // further down deals with the view.
  void Set_Top(int32_t top) override { top_ = top; }
  void Set_Width(int32_t width) override;
  void Invalidate() override;
  void Invalidate_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // Adds up the left edges along the parents until one has none. A block at 10 in a parent at 200
  // that has no parent itself answers 210. left_ is therefore relative to the parent, and a cycle
  // among the parents would make this recursion endless.
  int32_t Screen_Left() const override { return left_ + (parent_ ? parent_->Screen_Left() : 0); }
  int32_t Screen_Top() const override { return top_ + (parent_ ? parent_->Screen_Top() : 0); }
  void Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  bool User_Flag_1() const override { return user_flag_1_; }
  bool User_Flag_2() const override { return user_flag_2_; }
  bool Force_Fill() const override { return force_fill_; }
  bool Ignore_Indentation() const override { return ignore_indentation_; }
  bool Ignore_Margins() const override { return ignore_margins_; }
  bool Repaint_Suspended() const override { return repaint_suspended_; }
  // Not const, because it goes through Set, which hands out a writable reference.
  // Selection_Temporary and Selection_End are const and cannot call Set directly, so a change in
  // how Set finds a set must be checked against those two as well.
  foundation::TXBrush* Selection_Background_Brush(int32_t n) override { return Set(n).Background_Brush; }
  TSelection_Mode Selection_Foreground_Mode(int32_t n) override { return Set(n).Foreground_Mode; }
  TSelection_Mode Selection_Background_Mode(int32_t n) override { return Set(n).Background_Mode; }
  uint32_t Selection_Foreground_Color(int32_t n) override { return Set(n).Foreground_Color; }
  bool Selection_Temporary(int32_t n) const override;
  int32_t Selection_Count() const override { return int32_t(selections_.size()); }
  int32_t Selection_End(int32_t n) const override;
  // Answers -1 while the set has no start. Check for that before splitting the value into
  // paragraph and offset.
  int32_t Selection_Start(int32_t n) override { return Set(n).Start; }
  void Set_Blink_State(bool state) override;
  // The setters for the blink colours and modes only store; what is already on the screen stays as
  // it is until the next painting.
  void Set_Blink_Colour_1(uint32_t colour) override { blink_colour_1_ = colour; }
  void Set_Blink_Mode_2(TSelection_Mode mode) override { blink_mode_2_ = mode; }
  void Set_Blink_Colour_2(uint32_t colour) override { blink_colour_2_ = colour; }
  void Set_Blink_Mode_1(TSelection_Mode mode) override { blink_mode_1_ = mode; }
  // The blink attributes as set.
  uint32_t Blink_Colour_1() const { return blink_colour_1_; }
  uint32_t Blink_Colour_2() const { return blink_colour_2_; }
  TSelection_Mode Blink_Mode_1() const { return blink_mode_1_; }
  TSelection_Mode Blink_Mode_2() const { return blink_mode_2_; }
  void Set_User_Flag_1(bool on) override { user_flag_1_ = on; }
  void Set_User_Flag_2(bool on) override { user_flag_2_ = on; }
  void Set_Force_Fill(bool on) override { force_fill_ = on; }
  void Set_Ignore_Indentation(bool on) override;
  void Set_Ignore_Margins(bool on) override;
  // Only switches the flag. Turning it off asks for no repaint here, so a caller that changed
  // something meanwhile should follow with Invalidate.
  void Set_Repaint_Suspended(bool on) override { repaint_suspended_ = on; }
  void Set_Selection_Background_Brush(int32_t n, foundation::TXBrush* brush) override;
  // This setter and the three other one-line selection setters after it change the attribute and
  // nothing else, so a set that is already showing needs its range repainted by the caller.
  void Set_Selection_Foreground_Mode(int32_t n, TSelection_Mode mode) override { Set(n).Foreground_Mode = mode; }
  void Set_Selection_Background_Mode(int32_t n, TSelection_Mode mode) override { Set(n).Background_Mode = mode; }
  void Set_Selection_Temporary(int32_t n, bool on) override { Set(n).Temporary = on; }
  void Set_Selection_Foreground_Color(int32_t n, uint32_t colour) override { Set(n).Foreground_Color = colour; }
  void Set_Selection_End(int32_t n, int32_t position) override;
  void Set_Selection_Start(int32_t n, int32_t position) override;
  bool BOB(int32_t paragraph, int32_t line, int32_t column) override;
  bool Is_In_Leading_Codes(int32_t paragraph, int32_t line, int32_t column) override;
  int32_t Caret_X(int32_t paragraph, int32_t line, int32_t column) override;
  void Line_From_Top(int32_t& lines, int32_t& paragraph) override;
  void Delete(int32_t start, int32_t end) override;
  bool EOB(int32_t paragraph, int32_t line, int32_t column) override;
  bool Is_On_Last_Item(int32_t paragraph, int32_t line, int32_t column) override;
  int32_t First_Visible_Offset(int32_t paragraph) override;
  int32_t Next_Visible_Offset(int32_t paragraph, int32_t offset) override;
  int Object_At(int32_t position, TObject_Data& data) override;
  void Read_Text(int32_t position, uint8_t* buffer, int32_t& count) override;
  void Refresh_Objects() override;
  int32_t Line_Direction(int32_t paragraph, int32_t line) override;
  int32_t Line_End_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Height(int32_t paragraph, int32_t line) override;
  int32_t Line_Full_Height(int32_t paragraph, int32_t line) override;
  int32_t Line_Length(int32_t paragraph, int32_t line) override;
  int32_t Line_Begin_Position(int32_t paragraph, int32_t line) override;
  int32_t Offset_X(int32_t paragraph, int32_t line, int32_t column, int32_t direction) override;
  int32_t Line_Of(int32_t position) override;
  int32_t Visible_Line_Count() override;
  int32_t Lines_In_Paragraph(int32_t paragraph) override;
  int32_t Line_Home_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Left_Position(int32_t paragraph, int32_t line) override;
  int32_t Offset_At(int32_t paragraph, int32_t line, int32_t column) override;
  int32_t Line_Right_Position(int32_t paragraph, int32_t line) override;
  int32_t Line_Far_Right_Position(int32_t paragraph, int32_t line) override;
  TObject_Data Find_Object_Value(int type, int32_t position) override;
  bool Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) override;
  int32_t Next_Caret_Position(int32_t position) override;
  // The same answer as Next_Caret_Position. The interface declares both as pure virtual, so
  // removing this one would leave TDisplay abstract and impossible to create.
  int32_t Next_Caret_Position_2(int32_t position) override { return Next_Caret_Position(position); }
  int32_t Object_Position(int type, TObject_Data data) override;
  int32_t Offset_At_X(int32_t paragraph, int32_t line, int32_t x) override;
  int32_t Column_Of(int32_t position) override;
  void Column_At_X(int32_t paragraph, int32_t line, int32_t x, int32_t& start, int32_t& end) override;
  // Takes the high half unsigned and then reads it as a signed 16-bit number. 0x00020005 gives 2,
  // and -1 gives 0xFFFF and so -1 again: no position yields no paragraph. Without the narrowing to
  // 16 bits, -1 would come out as paragraph 65535. This signed reading is also why indices must
  // stop at 32767.
  int32_t Paragraph_With_Position(int32_t position) const override { return int32_t(int16_t(uint32_t(position) >> 16)); }
  int32_t Paragraph_With_ID(const uint8_t id[8]) override;
  int32_t Paragraph_With_Line(int32_t n) override;
  bool Is_Beyond_Line_Content(int32_t paragraph, int32_t line, int32_t column) override;
  TObject_Data Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) override;
  bool Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low,
                         int32_t high) override;
  int32_t Prior_Caret_Position(int32_t position) override;
  int32_t Prior_Caret_Position_2(int32_t position) override { return Prior_Caret_Position(position); }
  int32_t Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) override;
  bool Is_In_Same_Block(int32_t start, int32_t end) override;
  void Set_Selection(int32_t n, int32_t start, int32_t end) override;
  int32_t Size() override;
  bool Is_Right_To_Left_At(int32_t position) override;
  int32_t Text_Length() override;
  int32_t Buffer_Offset_Of_Text(int32_t n) override;
  void View_Bitmap(int32_t position) override;

  // ---- Building content ----
  void Add_Text(const char* text, int32_t length);
  // Starts a paragraph in the style (nullptr: none) with the key pair; answers the insertion
  // paragraph, -1 when passed to an open block. A 32769th paragraph raises "Too Many Paragraphs".
  int32_t Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2] = nullptr);
  // Opens a block that takes the paragraphs added from here on, until End_Block closes it;
  // meanwhile Add_Paragraph answers -1 instead of an index, so its result must not be packed into
  // a position. Each Start_Block needs its End_Block, or later content lands in the block.
  void Start_Block(TDisplay_Sizing width_mode, int32_t width_value, TDisplay_Sizing height_mode, int32_t height_value);
  void End_Block(bool flag);
  // The appenders without an argument pass 0 as data, because the type of the code says
  // everything. As they all go through Add_Object_Code, a rule that is to hold for every such code
  // belongs there and not in these lines.
  void Add_Bitmap_Fixed() { Add_Object_Code(OT_Bitmap_Fixed, 0); }
  void Add_Bitmap_Font() { Add_Object_Code(OT_Bitmap_Font, 0); }
  void Add_Bitmap_Stretch() { Add_Object_Code(OT_Bitmap_Stretch, 0); }
  void Add_Bitmap_Variable() { Add_Object_Code(OT_Bitmap_Variable, 0); }
  void Add_BL() { Add_Object_Code(OT_BL, 0); }
  void Add_Blink_Begin() { Add_Object_Code(OT_Blink_Begin, 0); }
  void Add_Blink_End() { Add_Object_Code(OT_Blink_End, 0); }
  void Add_Break() { Add_Object_Code(OT_Break, 0); }
  void Add_Direction(int32_t direction);
  void Add_EOL() { Add_Object_Code(OT_EOL, 0); }
  void Add_False_Visible() { Add_Object_Code(OT_False_Visible, 0); }
  void Add_Horizontal_Line() { Add_Object_Code(OT_Horizontal_Line, 0); }
  void Add_Hyphen() { Add_Object_Code(OT_Hyphen, 0); }
  void Add_Normal_Text() { Add_Object_Code(OT_Normal_Text, 0); }
  void Add_SubScript() { Add_Object_Code(OT_SubScript, 0); }
  void Add_SuperScript() { Add_Object_Code(OT_SuperScript, 0); }
  void Add_Tab() { Add_Object_Code(OT_Tab, 0); }
  // Writes the alignment into the content as a code, with the enumerator itself as the data.
  // Set_Alignment and Set_Paragraph_Alignment are separate calls that take a setting for the
  // display or for one paragraph by index.
  void Add_Alignment(TAlignment alignment) { Add_Object_Code(OT_Alignment, alignment); }
  void Add_Background(foundation::TXBrush* brush);
  void Add_Bitmap(foundation::TXBitmap* bitmap);
  void Add_Comment_Start(int32_t value, const std::string& text);
  // Carries the number but no text, unlike Add_Comment_Start. The number is thus the only thing
  // that can tie an end to its start, so pass the same one to both.
  void Add_Comment_End(int32_t value) { Add_Object_Code(OT_Comment_End, value); }
  void Add_Control(TDisplay_Object* control);
  // The begin and end codes are two independent objects in the content, and nothing in these calls
  // checks that they pair up. The caller must add an end with the same decoration for each begin.
  void Add_Decoration_Begin(TDecoration decoration) { Add_Object_Code(OT_Decoration_Begin, decoration); }
  void Add_Decoration_End(TDecoration decoration) { Add_Object_Code(OT_Decoration_End, decoration); }
  void Add_Font(foundation::TXFont* font);
  // The colour is converted to the general data type of object codes; code that reads it back has
  // to convert it to uint32_t again before using it as a colour.
  void Add_Foreground(uint32_t colour) { Add_Object_Code(OT_Foreground, TObject_Data(colour)); }
  void Add_Indent(int32_t value, TIndent_Type type);
  void Add_New_Alignment(TAlignment alignment) { Add_Object_Code(OT_New_Alignment, alignment); }
  void Add_Strikethrough_Begin(int32_t value) { Add_Object_Code(OT_Strikethrough_Begin, value); }
  void Add_Strikethrough_End(int32_t value) { Add_Object_Code(OT_Strikethrough_End, value); }
  void Add_Tag(const TTag& tag);
  void Add_Embedding(TEmbedding_Type type, const std::string& text);
  void Add_Page(int32_t page) { Add_Object_Code(OT_Page, page); }

  // ---- Paragraphs ----
  int32_t Paragraph_Count() const { return int32_t(paragraphs_.size()); }
  // The display keeps ownership: do not delete the result, and do not use it after the paragraph
  // is deleted or the display cleared. Adding other paragraphs does not move it, since the list
  // holds pointers and not the objects themselves.
  TParagraph* Paragraph(int32_t index) const;
  // A position contains the index of its paragraph, so a position kept by a caller across a
  // deletion can come to name a different paragraph. Fetch or adjust such positions afterwards.
  void Delete_Paragraph(int32_t index);
  void Merge_Paragraphs(int32_t a, int32_t b);
  void Clear();
  void Clear_All();
  TAlignment Paragraph_Alignment(int32_t index) const;
  void Set_Paragraph_Alignment(int32_t index, TAlignment alignment);
  // The parameter is really a bare pointer: the 2 is not checked by the compiler, so the caller
  // must supply room for two numbers.
  void Paragraph_Key(int32_t index, int32_t key[2]) const;
  void Set_Paragraph_Key(int32_t index, const int32_t key[2]);
  int32_t Paragraph_Direction(int32_t index) const;
  int32_t Paragraph_Size(int32_t index) const;
  int32_t Paragraph_Height(int32_t index) const;
  // For paragraph 3 this is 0x0003FFFF, 262143: greater than any position with a smaller offset in
  // paragraph 3 and one less than the start of paragraph 4, 262144. That makes it fit to close a
  // range without knowing the length. It is not a real offset, and for index -1 it would equal -1,
  // no position.
  int32_t Paragraph_End_Marker(int32_t index) const { return Make_Position(index, 0xFFFF); }
  int32_t Paragraph_Changed_Rows(int32_t index) const;
  bool Is_Soft_Line_End(int32_t paragraph, int32_t line);
  void Delete_Objects_Of_Type(int type);
  int32_t Text_Position(int32_t n);

  // ---- Insertion, focus, settings ----
  int32_t Insertion_Point() const { return Make_Position(paragraph_, insertion_offset_); }
  // The counterpart of Insertion_Point, which packs paragraph_ and insertion_offset_ into one
  // value. A caller can read the point, add content elsewhere and set it back, provided that the
  // paragraph indices have not shifted in between.
  void Set_Insertion_Point(int32_t position);
  int32_t Focus_Position();
  void Set_Focus(int32_t position);
  void Set_Alignment(TAlignment alignment);
  TAlignment Alignment() const { return alignment_; }
  void Set_Background(foundation::TXBrush* brush);
  foundation::TXBrush* Background() const { return background_brush_; }
  void Set_Deferred_Font(bool on) { deferred_font_ = on; }
  void Set_Fill_EOL(bool on) { fill_eol_ = on; }
  void Set_No_Wrap(bool on);
  bool No_Wrap() const { return no_wrap_; }
  // Only stores the offset. The caller has to have the window repainted for the shift to show.
  void Set_Horizontal_Offset(int32_t offset) { horizontal_offset_ = offset; }
  void Set_Margin(int32_t margin);
  void Set_Modified(bool on);
  bool Modified() const { return modified_; }
  void Set_Prevent_Scrolling(bool on) { prevent_scrolling_ = on; }
  void Set_Center_Tag(const TTag& tag);
  // The tag and the switch are kept apart, and the switch starts off, so setting a tag does not by
  // itself turn centring on.
  void Enable_Center_Tag(bool on);
  void Set_Clip_Whole_Lines(bool on) { clip_whole_lines_ = on; }
  // Only stores the flag, as its two neighbours for whole lines do; set them before painting
  // begins, because nothing here repaints what has been drawn already.
  void Set_Printing(bool on) { printing_ = on; }
  void Set_Print_Whole_Lines(bool on) { print_whole_lines_ = on; }

  // ---- Selection sets ----
  int32_t Allocate_Selection(int32_t from);
  // Ends what Allocate_Selection began. A set that is never released stays marked as handed out,
  // so each caller that allocates one must also release it, and must not use the number
  // afterwards.
  void Release_Selection(int32_t n);
  void Clear_Selection(int32_t n);
  bool Selection_Visible(int32_t n) { return Set(n).Visible; }

  // ---- Tags, text and objects ----
  int32_t Tag_Position(const TTag& tag);
  int32_t Tag_Position_From(const TTag& tag, int32_t position);
  // Another name for Tag_Position; the two cannot give different answers unless the content
  // changes in between.
  int32_t Find_Tag(const TTag& tag) { return Tag_Position(tag); }
  // There is no return value: the result comes back only through the two references. Keep a copy
  // of the starting position if it is still needed after the call.
  void Next_Tag(int32_t& position, TTag& tag);
  void Prior_Tag(int32_t limit, int32_t& position, TTag& tag);
  // Flags: 1 backwards, 2 case-sensitive, 4 anywhere, 8 select the hit in selection set 0.
  int32_t Find_Text(const std::string& text, int32_t start, int32_t flags, int32_t end);
  bool Range_Has_Text(int32_t start, int32_t end);
  bool Only_Codes_Between(int32_t a, int32_t b);
  int32_t Tag_Line_Position(int32_t position);
  foundation::TXBitmap* Bitmap_At_Position(int32_t position);

  // ---- Geometry and scrolling ----
  int32_t Top_Paragraph() const { return top_paragraph_; }
  // Counts from 1 within the top paragraph, not from the start of the display, so it names a line
  // only together with Top_Paragraph. Top_Line_Number is the separate call for a number that does
  // not depend on a paragraph.
  int32_t Top_Line() const { return top_line_; }
  int32_t Top_Pixel() const { return top_pixel_; }
  void Set_Top_Line(int32_t line);
  void Set_Top_Paragraph(int32_t index);
  void Set_Top_Pixel(int32_t pixels);
  int32_t Top_Line_Number();
  // The last line at least partly visible, its paragraph and its bottom y.
  int32_t Bottom_Line(int32_t& pixels, int32_t& paragraph);
  bool Display_Full();
  int32_t Line_Y(int32_t paragraph, int32_t line);
  int32_t Line_X(int32_t paragraph, int32_t line, int32_t offset);
  int32_t Position_At(int32_t x, int32_t y);
  void Scroll_Pixels(int32_t dy);
  // Shares its name with the setter of the region's upper edge; the number of arguments alone
  // decides which one is called. This one takes a line and the y it belongs to, so leaving out two
  // arguments does not fail to compile but moves the region instead.
  void Set_Top(int32_t paragraph, int32_t line, int32_t y);
  void Scroll_To(int32_t paragraph, int32_t line);
  void GoTo_Top();
  void GoTo_Bottom();
  bool Line_Down();
  bool Line_Up();
  bool Page_Down();
  bool Page_Up();
  bool Paragraph_Down();
  bool Paragraph_Up();
  void Fill();
  void Repaint_Range(int32_t from, int32_t to);
  void Repaint_Paragraph(int32_t index);
  void Re_Wrap(bool reformat);
  int32_t Set_Width_Sizing(TDisplay_Sizing mode, int32_t value);
  int32_t Set_Height_Sizing(TDisplay_Sizing mode, int32_t value);
  int32_t Content_Height(int32_t from_paragraph = -1);
  int32_t Content_Width();
  // The widest line of the paragraphs as they are laid out now, wrapped at their present width:
  // what a horizontal scroll bar has to reach (Content_Width is their width unwrapped).
  int32_t Widest_Line();
  void Add_Blink_Rect(const platform::ui::Rect& rect);
  // Paints the visible paragraphs on the canvas (window coordinates).
  void Paint(platform::ui::DeviceContext& dc);
  void Release_Layouts();
  TScroll_Reason Scroll_Reason() const { return scroll_reason_; }
  void Set_Scroll_Reason(TScroll_Reason reason) { scroll_reason_ = reason; }

  // ---- As a block inside a paragraph ----
  int32_t Width_Sizing_Mode() const { return width_sizing_mode_; }
  int32_t Width_Sizing_Value() const { return width_sizing_value_; }
  // The enumeration comes back as a plain number, as it does for the width mode. To pass it on to
  // Set_Height_Sizing or Start_Block it has to be cast to TDisplay_Sizing, since C++ does not
  // convert back by itself.
  int32_t Height_Sizing_Mode() const { return height_sizing_mode_; }
  int32_t Height_Sizing_Value() const { return height_sizing_value_; }
  // The width that the percentage modes count from, set by the paragraph that holds the block.
  void Set_Reference_Width(int32_t width);
  int32_t Lines_Total();
  int32_t Line_Height_Of(int32_t line);
  int32_t Line_Advance_Of(int32_t line);
  void Paint_Block(platform::ui::DeviceContext& dc, int32_t left, int32_t top, const platform::ui::Rect& clip,
                   const std::vector<TPaint_Selection>& selections, int32_t position, TParagraph& holder);
  // The display's content as one run of logical offsets (paragraph after paragraph).
  int32_t Text_Position_Of_Offset(int32_t offset);
  // These offsets run through all paragraphs and are not packed positions. The two look alike in
  // the first paragraph, where offset 5 and position 5 are the same number, so a mix-up shows only
  // from the second paragraph on. Text_Position_Of_Offset is the way from one to the other.
  int32_t Line_Of_Text_Offset(int32_t offset);
  int32_t Text_Offset_Of_Object(int32_t index);
  int32_t First_Visible_Text_Offset();
  int32_t Text_Offset_Of_Character(int32_t n);
  int Object_At_Text_Offset(int32_t offset, TObject_Data& data);
  bool Find_Object_In_Text(int type, int32_t low, int32_t high, int32_t& offset);
  std::string Plain_Text();

  // ---- Events ----
  std::function<void(bool starting)> On_Paint_Notification;
  // The events are empty until someone assigns them, and calling an empty std::function throws
  // std::bad_function_call. Each place that raises one must test it first.
  std::function<void()> On_Before_GoTo_Bottom;
  std::function<void()> On_Before_GoTo_Top;
  // Asked for more content: 0 after the end, 1 before the start.
  std::function<void(int32_t where)> On_Need_Content;
  std::function<void()> On_Focus_Changed;
  std::function<void()> On_Modified;
  // The sender is passed along so that one handler can serve several displays.
  std::function<void(TDisplay& sender, const TTag& tag)> On_Tag_Deletion;
  // Hands over only the number of the set. The handler reads the new place through
  // Selection_Start, or Selection_End for the event after it.
  std::function<void(int32_t set)> On_Selection_Start_Moved;
  std::function<void(int32_t set)> On_Selection_End_Moved;
  std::function<void()> On_Scrolled;

  TObject_Manager* Object_Manager() const { return manager_; }
  // A reference to the live list, not a copy: adding a rectangle while going through it may move
  // the elements and invalidate the iteration.
  const std::vector<platform::ui::Rect>& Blink_Rects() const { return blink_rects_; }

 private:
  // The one-line selection accessors all pass through here. Use the reference at once, as they do,
  // and do not keep it while sets are being added: a growing vector moves its elements.
  TSelection_Info& Set(int32_t n);
  // For changes that make the measurements kept below out of date. A method that alters the
  // content, the width or the top of the view and leaves the caches valid would let later calls
  // answer with old numbers.
  void Drop_Caches();
  void Mark_Modified();
  void Add_Object_Code(TObject_Type type, TObject_Data data);
  // The caller owns the new paragraph until it moves it into paragraphs_; if something throws
  // before that, the unique pointer frees it.
  std::unique_ptr<TParagraph> New_Paragraph();
  void Wire(TParagraph& paragraph);
  void Clamp_Top_Line();
  void Recompute_Visible(TSelection_Info& set);
  void Scrolled(TScroll_Reason reason);
  bool Ask_For_Content(int32_t where);
  int32_t Wrap_Width() const;
  // Steps (paragraph, line) one line down or up; false at the end of the content.
  bool Next_Line(int32_t& paragraph, int32_t& line);
  bool Prior_Line(int32_t& paragraph, int32_t& line);
  bool Is_Last_Line(int32_t paragraph, int32_t line);
  // Skips paragraphs without lines; false when none is left.
  bool Normalise_Line(int32_t& paragraph, int32_t& line);
  int32_t View_Distance(int32_t p1, int32_t l1, int32_t x1, int32_t p2, int32_t l2, int32_t x2);
  // The clip is passed by value, so it can be narrowed while painting without changing the
  // caller's rectangle.
  void Paint_Paragraphs(platform::ui::DeviceContext& dc, platform::ui::Rect clip, int32_t left, int32_t top);

  int32_t height_ = 0, left_ = 0, top_ = 0, width_ = 105;
  TDisplay_Owner* owner_ = nullptr;
  TDisplay* parent_ = nullptr;
  intptr_t tag_ = 0;
  uint32_t blink_colour_1_ = 0, blink_colour_2_ = 0;
  TSelection_Mode blink_mode_1_ = SELECTION_Ignore, blink_mode_2_ = SELECTION_Ignore;
  bool user_flag_1_ = false, user_flag_2_ = false, force_fill_ = false;
  bool ignore_indentation_ = false, ignore_margins_ = false, repaint_suspended_ = false;
  int32_t insertion_offset_ = 0;
  TDisplay* insertion_block_ = nullptr;
  int32_t paragraph_ = 0;
  // Kept as two numbers and not as a packed position. The paragraph starts at -1, so the 0 beside
  // it does not yet stand for a focus at the first character.
  int32_t focus_point_ = 0, focus_paragraph_ = -1;
  std::vector<TSelection_Info> selections_;
  // A cached value below counts only while its flag is true. All four flags start false, so the
  // zeros the values start with are never to be taken as measured results.
  bool bottom_cache_valid_ = false, position_cache_valid_ = false, size_cache_valid_ = false,
       top_number_cache_valid_ = false;
  int32_t cached_size_ = 0;
  int32_t cached_bottom_line_ = 0, cached_bottom_paragraph_ = 0, cached_bottom_pixels_ = 0;
  // An answer for a point is good for that x and y only, so both are kept with it; a lookup has to
  // compare them as well as the flag.
  int32_t cached_position_x_ = 0, cached_position_y_ = 0, cached_position_ = 0;
  int32_t cached_lines_above_ = 0;
  TTag center_tag_{};
  bool enable_center_tag_ = false;
  bool clip_whole_lines_ = false, printing_ = false, print_whole_lines_ = false;
  int32_t horizontal_offset_ = 0;
  bool modified_ = false;
  // Has no initialiser, so the constructor must set it. The display does not own the manager,
  // which has to stay alive as long as the display uses it.
  TObject_Manager* manager_;
  bool prevent_scrolling_ = false;
  // No initialiser here either: a constructor that forgot it would leave an indeterminate value.
  int32_t serial_;
  int32_t top_line_ = 1, top_paragraph_ = 0, top_pixel_ = 0;
  TAlignment alignment_ = ALIGN_Default;
  foundation::TXBrush* background_brush_ = nullptr;
  bool deferred_font_ = false, fill_eol_ = true, no_wrap_ = false;
  bool blink_state_ = false;
  std::vector<platform::ui::Rect> blink_rects_;
  int32_t margin_ = 0;
  // Owns the paragraphs, and the place in the vector is the index used in positions. Unique
  // pointers keep each paragraph at a fixed address when the vector grows, so pointers from
  // Paragraph survive additions.
  std::vector<std::unique_ptr<TParagraph>> paragraphs_;
  int32_t reference_width_ = 0;
  bool clearing_ = false, destroying_ = false;
  TScroll_Reason scroll_reason_ = SCROLL_None;
  // Each mode is read together with its value below, so the two must be changed as a pair; a value
  // left over from another mode would be taken in the wrong sense.
  TDisplay_Sizing height_sizing_mode_ = DISPLAY_Default, width_sizing_mode_ = DISPLAY_Default;
  int32_t height_sizing_value_ = 0, width_sizing_value_ = 0;
};

}  // namespace display
