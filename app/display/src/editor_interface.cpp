/*
 * Forwards an outside caller's requests to one TEditor and to the TDisplay inside it, adding
 * argument checks, holder conversions and caret updates where a plain call would not do. Content,
 * layout and scrolling go to the display, while the caret, selection records and option flags live
 * in the editor, so some setters write to both. Text places travel as packed 32-bit positions with
 * the paragraph in the high 16 bits and a byte offset in the low 16. Returned C strings point into
 * buffers owned by the interface and hold until a later call refills the same buffer. Bad
 * selection numbers and states are reported by throwing EEditor in the strict calls, and by false,
 * 0 or -1 in the query calls.
 */
#include "app_display/editor_interface.h"

#include <QPaintDevice>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "app_display/display_object.h"
#include "app_display/display_window.h"
#include "app_display/editor.h"
#include "app_display/editor_debug_iterator.h"
#include "app_display/generic_render_interface.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/device_context.h"
#include "platform/ui/drawing.h"

namespace display {

namespace {

// A brush holder of its own made after the brush's logical description: solid keeps its colour,
// hollow becomes the clear brush, hatched keeps its hatch style.
foundation::TXBrush* Brush_Like(foundation::TShared_Handle* source) {
  platform::ui::BrushInfo info;
  // A null source and a handle whose description cannot be read both give null.
  // Set_Background_Brush turns that into an exception, while Add_Background_Handle lets Hand_Over
  // drop it quietly.
  if (!source || !platform::ui::brush_info(source->Handle(), info)) return nullptr;
  platform::ui::GdiHandle made = nullptr;
  switch (info.style) {
    case platform::ui::BS_NULL: made = platform::ui::stock_object(platform::ui::NULL_BRUSH); break;
    case platform::ui::BS_HATCHED: made = platform::ui::create_hatch_brush(info.hatch, info.colour); break;
    // Any style other than hollow and hatched ends up here as well, reduced to a solid brush in
    // the colour the description reports.
    default: made = platform::ui::create_solid_brush(info.colour); break;
  }
  return made ? new foundation::TXBrush(made) : nullptr;
}

// The paragraph of a display position (the high 16 bits, sign-extended).
int32_t Paragraph_Of(int32_t position) { return int32_t(int16_t(uint32_t(position) >> 16)); }

// Hands a holder the interface made to the display, whose reference is then the last one.
template <class Holder, class Add>
void Hand_Over(Holder* holder, Add add) {
  // Accepting null here lets callers pass the result of a failed conversion straight in; add is
  // then not called.
  if (!holder) return;
  // The reference taken here keeps the holder alive while add runs. Giving it up before add would
  // leave the display with a holder that nobody had kept.
  holder->Attach();
  add(holder);
  holder->Detach();
}

}  // namespace

// The editor made here belongs to the interface, and the back link set in the body lets the editor
// reach the interface that owns it. blink_style_ is separate storage that the interface owns
// whichever constructor ran.
TEditor_Interface::TEditor_Interface() : editor_(new TEditor), owns_(true), blink_style_(new TSelection_Record) {
  editor_->Set_Owning_Interface(this);
}

// Wraps an existing editor. With owns false the editor's back link is left alone and the
// destructor will not delete it, so the editor must outlive its use through this object. A null
// editor gets through construction, but the methods that follow dereference editor_ without
// testing it.
TEditor_Interface::TEditor_Interface(TEditor* editor, bool owns)
    : editor_(editor), owns_(owns), blink_style_(new TSelection_Record) {
  if (owns && editor_) editor_->Set_Owning_Interface(this);
}

TEditor_Interface::~TEditor_Interface() {
  if (owns_ && editor_) {
    // The back link is cleared before the delete, so that the editor's own teardown does not find
    // an interface that is itself being destroyed.
    editor_->Set_Owning_Interface(nullptr);
    delete editor_;
  }
  delete blink_style_;
}

TAlignment TEditor_Interface::Get_Alignment() { return editor_->Display().Alignment(); }
bool TEditor_Interface::Get_Scroll_Bars() { return editor_->Scroll_Bars(); }
foundation::TXBrush* TEditor_Interface::Get_Background_Brush() { return editor_->Display().Background(); }
// The answer comes from the record kept by Set_Blink_Style rather than from the display, which
// receives just the modes and colours taken out of it.
void TEditor_Interface::Get_Blink_Style(TSelection_Record& style) { style = *blink_style_; }
// Margin sides are numbered 0 left, 1 top, 2 right and 3 bottom, both here and in Set_Margin_Side.
int32_t TEditor_Interface::Get_Bottom_Margin() { return editor_->Margin(3); }
bool TEditor_Interface::Get_Caret_Enabled() { return editor_->Caret_Enabled(); }
int32_t TEditor_Interface::Get_Caret_Line() { return editor_->Caret_Line(); }
int32_t TEditor_Interface::Get_Caret_Line_Start() {
  // Lines within a paragraph count from 1, so a caret line of 0 or less is read as the first line.
  // The same clamp appears wherever the caret line is handed to the display.
  return editor_->Display().Line_Begin_Position(editor_->Caret_Paragraph(), std::max(editor_->Caret_Line(), 1));
}
int32_t TEditor_Interface::Get_Caret_Paragraph() { return editor_->Caret_Paragraph(); }
int32_t TEditor_Interface::Get_Caret_Position() { return editor_->Caret_Position(); }
bool TEditor_Interface::Get_Caret_Wrap() { return editor_->Caret_Wrap; }
TEditor_Customizer* TEditor_Interface::Get_Customizer() { return editor_->Customizer; }
bool TEditor_Interface::Get_Deferred_Font_Update() { return editor_->Deferred_Font_Update; }
int32_t TEditor_Interface::Get_Display_Cursor() { return int32_t(editor_->Panel().cursor().shape()); }
bool TEditor_Interface::Get_Whole_Lines_Only() { return editor_->Whole_Lines_Only; }
int32_t TEditor_Interface::Get_Margin() { return editor_->Inner_Margin; }
bool TEditor_Interface::Get_Focus_Enabled() { return editor_->Focus_Enabled; }
int32_t TEditor_Interface::Get_Focus_Position() { return editor_->Display().Focus_Position(); }
bool TEditor_Interface::Get_Force_Fill() { return editor_->Display().Force_Fill(); }
int32_t TEditor_Interface::Get_Panel_Height() { return editor_->Panel().height(); }
int32_t TEditor_Interface::Get_Left_Margin() { return editor_->Margin(0); }
bool TEditor_Interface::Get_Fill_EOL() { return editor_->Fill_EOL; }
// The text is copied into line_text_ because a pointer into a temporary string would dangle on
// return. The next call overwrites it, so a caller that needs two lines at once must copy the
// first.
const char* TEditor_Interface::Get_Line_Text(int32_t line) {
  line_text_ = editor_->Line_Text(line);
  return line_text_.c_str();
}
TWindows_Logger* TEditor_Interface::Get_Logger() { return editor_->Logger; }
void TEditor_Interface::Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  left = editor_->Margin(0);
  top = editor_->Margin(1);
  right = editor_->Margin(2);
  bottom = editor_->Margin(3);
}
bool TEditor_Interface::Get_Modified() { return editor_->Display().Modified(); }
bool TEditor_Interface::Get_No_Wrap() { return editor_->Display().No_Wrap(); }
TEditor_Observer* TEditor_Interface::Get_Observer() { return editor_->Observer; }
TAlignment TEditor_Interface::Get_Paragraph_Alignment(int32_t paragraph) {
  return editor_->Display().Paragraph_Alignment(paragraph);
}
// The paragraph number comes back unchanged whatever the display finds; the key itself is
// delivered through the array.
int32_t TEditor_Interface::Get_Paragraph_Key(int32_t paragraph, int32_t key[2]) {
  editor_->Display().Paragraph_Key(paragraph, key);
  return paragraph;
}
bool TEditor_Interface::Get_Paragraph_Margins(int32_t paragraph, platform::ui::Rect& margins) {
  TParagraph* p = editor_->Display().Paragraph(paragraph);
  // For a paragraph the display does not have, the result is false and the caller's rectangle
  // keeps its former content.
  if (!p) return false;
  margins = {p->Margins()[0], p->Margins()[1], p->Margins()[2], p->Margins()[3]};
  return true;
}
const char* TEditor_Interface::Get_Paragraph_Style_Name(int32_t paragraph) {
  TParagraph* p = editor_->Display().Paragraph(paragraph);
  // An unknown paragraph gives an empty string rather than a null pointer.
  style_name_ = p ? p->Style_Name : std::string();
  return style_name_.c_str();
}
const char* TEditor_Interface::Get_Paragraph_Tab_Set(int32_t paragraph) {
  TParagraph* p = editor_->Display().Paragraph(paragraph);
  // This shares style_name_ with Get_Paragraph_Style_Name, so calling either one replaces the text
  // returned by the other. Copy the first result before asking for the second.
  style_name_ = p ? p->Tab_Set_Name : std::string();
  return style_name_.c_str();
}
QWidget* TEditor_Interface::Get_Parent_Window() { return editor_->parentWidget(); }
bool TEditor_Interface::Get_Repaint_Suspended() { return editor_->Display().Repaint_Suspended(); }
int32_t TEditor_Interface::Get_Insertion_Point() { return editor_->Display().Insertion_Point(); }
bool TEditor_Interface::Get_Prevent_Scrolling() { return editor_->Prevent_Scrolling; }
bool TEditor_Interface::Get_Read_Only() { return editor_->Read_Only; }
TEditor_Resources* TEditor_Interface::Get_Resources() { return editor_->Resources; }
int32_t TEditor_Interface::Get_Right_Margin() { return editor_->Margin(2); }
int32_t TEditor_Interface::Get_Scroll_Reason() { return editor_->Display().Scroll_Reason(); }
const char* TEditor_Interface::Get_Selection_Text(int32_t selection, bool plain) {
  // The text goes into a buffer of its own, so the pointer stays good across calls for line text,
  // style names or the whole text, but not across another call of this method.
  selection_text_ = editor_->Selection_Text(selection, plain);
  return selection_text_.c_str();
}
void TEditor_Interface::Get_Selection(int32_t selection, TSelection_Record& record) {
  // A record is read from the editor's list alone, so the display's count does not matter here,
  // unlike in Check_Set.
  if (selection < 0 || selection >= editor_->Selection_Count())
    throw EEditor("Selection get index out of range: " + std::to_string(selection));
  record = editor_->Selection(selection);
}

namespace {
// Selections live in two lists, the editor's records and the display's ranges, which can differ in
// length. Calls that read or write a range must have the index in both; with 3 records and 2
// ranges, index 2 throws.
void Check_Set(TEditor& editor, int32_t selection) {
  if (selection < 0 || selection >= editor.Selection_Count() || selection >= editor.Display().Selection_Count())
    throw EEditor("Selection set index out of range: " + std::to_string(selection));
}
}  // namespace

int32_t TEditor_Interface::Get_Selection_End(int32_t selection) {
  Check_Set(*editor_, selection);
  return editor_->Display().Selection_End(selection);
}
int32_t TEditor_Interface::Get_Selection_Start(int32_t selection) {
  Check_Set(*editor_, selection);
  return editor_->Display().Selection_Start(selection);
}
bool TEditor_Interface::Get_Selection_Temporary(int32_t selection) {
  Check_Set(*editor_, selection);
  return editor_->Display().Selection_Temporary(selection);
}
bool TEditor_Interface::Get_Show_Errors() { return editor_->Show_Errors; }
const char* TEditor_Interface::Get_Text() {
  // Each call rebuilds the whole text and stores it in all_text_, which makes it costly on a large
  // document and ends the life of the previously returned pointer.
  all_text_ = editor_->Get_Text();
  return all_text_.c_str();
}
int32_t TEditor_Interface::Get_Top_Margin() { return editor_->Margin(1); }
TKey_Translator* TEditor_Interface::Get_Translator() { return editor_->Translator(); }
bool TEditor_Interface::Get_User_Modified() { return editor_->User_Modified; }
bool TEditor_Interface::Get_Visible() { return editor_->isVisible(); }

void TEditor_Interface::Set_Alignment(TAlignment alignment) {
  editor_->Display().Set_Alignment(alignment);
  // A new alignment shifts lines sideways, so the caret has to be placed again after the display
  // has taken the setting.
  editor_->Update_Caret();
}
bool TEditor_Interface::Set_Scroll_Bars(bool on) { return editor_->Set_Scroll_Bars(on); }
// The caller's holder is not passed on: a new one is made after its description and handed over,
// so the caller keeps its own. Both failures throw before the display is touched, leaving the old
// background in place.
void TEditor_Interface::Set_Background_Brush(foundation::TShared_Handle* brush) {
  if (!brush) throw EEditor("Invalid background");
  foundation::TXBrush* made = Brush_Like(brush);
  if (!made) throw EEditor("Invalid background");
  Hand_Over(made, [&](foundation::TXBrush* b) { editor_->Display().Set_Background(b); });
  // The editor and its panel are separate widgets, and both are asked to repaint. update()
  // schedules the painting and does not paint at once.
  editor_->update();
  editor_->Panel().update();
}
void TEditor_Interface::Set_Blink_State(bool on) { editor_->Display().Set_Blink_State(on); }
void TEditor_Interface::Set_Blink_Style(const TSelection_Record& style) {
  // Both modes are tested before anything is stored, so a refused style leaves the kept record and
  // the display as they were.
  if (style.Background_Mode > 2 || style.Foreground_Mode > 2) throw EEditor("Invalid alignment");
  *blink_style_ = style;
  editor_->Display().Set_Blink_Mode_1(TSelection_Mode(style.Background_Mode));
  editor_->Display().Set_Blink_Mode_2(TSelection_Mode(style.Foreground_Mode));
  editor_->Display().Set_Blink_Colour_2(style.Foreground_Color);
  // The brush goes to the display as its colour.
  platform::ui::BrushInfo brush;
  // With no brush, or one whose description cannot be read, the display keeps its earlier first
  // blink colour, while the modes and the second colour have already changed.
  if (style.Brush && platform::ui::brush_info(style.Brush->Handle(), brush)) editor_->Display().Set_Blink_Colour_1(brush.colour);
}
void TEditor_Interface::Set_Bottom_Margin(int32_t margin) { editor_->Set_Margin_Side(3, margin); }
void TEditor_Interface::Set_Caret_Enabled(int32_t on) {
  // The state arrives as an integer and just 0 and 1 are accepted; other values throw instead of
  // counting as true. Set_Caret_Wrap and Set_Repaint_Suspended follow the same rule.
  if (on != 0 && on != 1) throw EEditor("Invalid caret enabled state");
  editor_->Set_Caret_Enabled(on == 1);
}
// Stores the number directly in the editor, with no range check and no call to Update_Caret.
// Set_Caret_Position goes through the editor's own method instead.
void TEditor_Interface::Set_Caret_Line(int32_t line) { editor_->caret_line_ = line; }
// Moves the caret to a place counted from the start of its current line. The packed start position
// takes the offset by plain addition: paragraph 2 with a line starting at offset 40 is 0x00020028,
// and offset 5 gives 0x0002002D.
void TEditor_Interface::Set_Caret_Offset_In_Line(int32_t offset) {
  // The lowest value allowed is -1, which names the position just before the start of the line.
  if (offset < -1) throw EEditor("Invalid caret offset-in-line");
  // A negative caret paragraph means there is no line to count from, so the request is dropped
  // without an error.
  if (editor_->caret_paragraph_ < 0) return;
  const int32_t start = Get_Caret_Line_Start();
  editor_->Display().Set_Focus(start + offset);
  // The focus must be set first, because the editor now reads its caret back from the display. The
  // paragraph, line and position used in the next statement are therefore the updated ones.
  editor_->Take_Caret_From_Display();
  // Recomputes the stored horizontal pixel from the caret's new offset, so that it no longer
  // describes the place the caret has left.
  editor_->Logical_X_Pixel = editor_->Display().Line_X(editor_->caret_paragraph_, std::max(editor_->caret_line_, 1),
                                                       TDisplay::Position_Offset(editor_->Caret_Position()));
}
// Like Set_Caret_Line, this changes the field alone; the caret's position and its place on the
// screen are not recomputed here.
void TEditor_Interface::Set_Caret_Paragraph(int32_t paragraph) { editor_->caret_paragraph_ = paragraph; }
void TEditor_Interface::Set_Caret_Position(int32_t position) { editor_->Set_Caret_Position(position); }
void TEditor_Interface::Set_Caret_Width(int32_t width) { editor_->Set_Caret_Width(width); }
void TEditor_Interface::Set_Caret_Wrap(int32_t on) {
  if (on != 0 && on != 1) throw EEditor("Invalid caret-wrap state");
  editor_->Caret_Wrap = on == 1;
}
void TEditor_Interface::Set_Customizer(TEditor_Customizer* customizer) { editor_->Customizer = customizer; }
void TEditor_Interface::Set_Deferred_Font_Update(bool on) {
  // An unchanged setting returns early and so spares the display call and the repaint.
  if (on == editor_->Deferred_Font_Update) return;
  editor_->Deferred_Font_Update = on;
  editor_->Display().Set_Deferred_Font(on);
  editor_->Panel().update();
}
// The number is taken as a Qt::CursorShape without a range check; Get_Display_Cursor returns the
// same numbering.
void TEditor_Interface::Set_Display_Cursor(int32_t cursor) { editor_->Panel().setCursor(Qt::CursorShape(cursor)); }
// The setting is kept twice: the getter reads the editor's copy and the display works from its
// own. Changing one alone would make them disagree. Set_Margin, Set_Fill_EOL and
// Set_Prevent_Scrolling write to both places for the same reason.
void TEditor_Interface::Set_Whole_Lines_Only(bool on) {
  editor_->Whole_Lines_Only = on;
  editor_->Display().Set_Clip_Whole_Lines(on);
}
void TEditor_Interface::Set_Margin(int32_t margin) {
  editor_->Inner_Margin = margin;
  editor_->Display().Set_Margin(margin);
}
void TEditor_Interface::Set_Force_Fill(bool on) { editor_->Display().Set_Force_Fill(on); }
void TEditor_Interface::Set_Focus_Enabled(bool on) { editor_->Focus_Enabled = on; }
void TEditor_Interface::Set_Caret_And_Insertion(int32_t position) { editor_->Set_Caret_And_Insertion(position); }
void TEditor_Interface::Set_Panel_Height(int32_t height) {
  // The panel widget and the display each hold a height, and both must follow. The width stays as
  // it is.
  editor_->Panel().resize(editor_->Panel().width(), height);
  editor_->Display().Set_Height(height);
}
void TEditor_Interface::Set_Left_Margin(int32_t margin) { editor_->Set_Margin_Side(0, margin); }
void TEditor_Interface::Set_Fill_EOL(bool on) {
  editor_->Fill_EOL = on;
  editor_->Display().Set_Fill_EOL(on);
}
// A null text is treated as empty, since building a std::string from a null pointer is undefined.
// The other setters that take text from the caller do the same.
void TEditor_Interface::Set_Line_Text(int32_t line, const char* text) { editor_->Set_Line_Text(line, text ? text : ""); }
void TEditor_Interface::Set_Logger(TWindows_Logger* logger) { editor_->Logger = logger; }
void TEditor_Interface::Set_Margins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  editor_->Store_Margins(left, top, right, bottom);
}
void TEditor_Interface::Set_Modified(bool on) { editor_->Display().Set_Modified(on); }
void TEditor_Interface::Set_No_Wrap(bool on) { editor_->Display().Set_No_Wrap(on); }
void TEditor_Interface::Set_Observer(TEditor_Observer* observer) { editor_->Observer = observer; }
void TEditor_Interface::Set_Paragraph_Alignment(int32_t paragraph, TAlignment alignment) {
  editor_->Display().Set_Paragraph_Alignment(paragraph, alignment);
}
void TEditor_Interface::Set_Paragraph_Key(int32_t paragraph, const int32_t key[2]) {
  editor_->Display().Set_Paragraph_Key(paragraph, key);
}
void TEditor_Interface::Set_Paragraph_Margins(int32_t paragraph, const platform::ui::Rect& margins) {
  // An unknown paragraph is skipped silently; the setters for style name and tab set behave alike.
  if (TParagraph* p = editor_->Display().Paragraph(paragraph))
    p->Set_Margins(margins.left, margins.top, margins.right, margins.bottom);
}
void TEditor_Interface::Set_Paragraph_Style_Name(int32_t paragraph, const char* name) {
  if (TParagraph* p = editor_->Display().Paragraph(paragraph)) p->Style_Name = name ? name : "";
}
void TEditor_Interface::Set_Paragraph_Tab_Set(int32_t paragraph, const char* name) {
  if (TParagraph* p = editor_->Display().Paragraph(paragraph)) p->Tab_Set_Name = name ? name : "";
}
void TEditor_Interface::Set_Parent_Window(QWidget* parent) {
  editor_->setParent(parent);
  // Qt hides a widget when its parent changes, so it has to be shown again. With a null parent it
  // stays hidden, as showing it would open a window of its own.
  if (parent) editor_->show();
}
void TEditor_Interface::Set_Repaint_Suspended(int32_t on) {
  if (on != 0 && on != 1) throw EEditor("Invalid pause state");
  editor_->Display().Set_Repaint_Suspended(on == 1);
}
void TEditor_Interface::Set_Insertion_Point(int32_t position) { editor_->Display().Set_Insertion_Point(position); }
void TEditor_Interface::Set_Prevent_Scrolling(bool on) {
  editor_->Prevent_Scrolling = on;
  editor_->Display().Set_Prevent_Scrolling(on);
}
void TEditor_Interface::Set_Read_Only(bool on) { editor_->Read_Only = on; }
void TEditor_Interface::Set_Resources(TEditor_Resources* resources) {
  editor_->Resources = resources;
  // Without resources, or when they name no parent window, the present parent stays. No show()
  // follows here, so after a real change of parent the editor remains hidden until something shows
  // it.
  if (resources && resources->Parent_Window()) editor_->setParent(resources->Parent_Window());
}
void TEditor_Interface::Set_Right_Margin(int32_t margin) { editor_->Set_Margin_Side(2, margin); }
void TEditor_Interface::Set_Scroll_Reason(int32_t reason) {
  editor_->Display().Set_Scroll_Reason(TScroll_Reason(reason));
}
void TEditor_Interface::Set_Selection_Text(int32_t selection, const char* text) {
  editor_->Replace_Selection_Text(selection, text ? text : "");
}
void TEditor_Interface::Set_Selection(int32_t selection, const TSelection_Record& record) {
  editor_->Set_Selection(selection, record);
}
// Moves the end of a selection in the display and keeps the editor's record in step with it.
void TEditor_Interface::Set_Selection_End(int32_t selection, int32_t position) {
  Check_Set(*editor_, selection);
  editor_->Display().Set_Selection_End(selection, position);
  // The anchor is the fixed side of a selection: its start normally, its end when Reversed is set.
  // For a reversed selection from 10 to 20, moving the end to 25 moves the anchor to 25 as well;
  // without Reversed the anchor stays at 10.
  if (editor_->selections_[size_t(selection)].Reversed) editor_->selections_[size_t(selection)].Anchor = position;
  // The change is announced last, when the display's range and the editor's anchor already agree.
  editor_->Raise_Selection_Change(selection);
}
void TEditor_Interface::Set_Selection_Start(int32_t selection, int32_t position) {
  Check_Set(*editor_, selection);
  editor_->Display().Set_Selection_Start(selection, position);
  // The mirror case of Set_Selection_End: the start is the anchor unless the selection is
  // reversed, and then the anchor at the end must not be touched.
  if (!editor_->selections_[size_t(selection)].Reversed) editor_->selections_[size_t(selection)].Anchor = position;
  editor_->Raise_Selection_Change(selection);
}
void TEditor_Interface::Set_Show_Errors(bool on) { editor_->Show_Errors = on; }
void TEditor_Interface::Set_Text(const char* text) { editor_->Set_Text(text ? text : ""); }
void TEditor_Interface::Set_Top_Margin(int32_t margin) { editor_->Set_Margin_Side(1, margin); }
void TEditor_Interface::Set_Translator(TKey_Translator* translator) { editor_->Set_Translator(translator); }
void TEditor_Interface::Set_User_Modified(bool on) { editor_->User_Modified = on; }
void TEditor_Interface::Set_Visible(bool on) {
  // Without a parent the request is ignored, because making a parentless widget visible opens it
  // as a top-level window.
  if (editor_->parentWidget()) editor_->setVisible(on);
}
void TEditor_Interface::Set_Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  editor_->setGeometry(left, top, width, height);
}
void TEditor_Interface::Add_Alignment(TAlignment alignment) { editor_->Display().Add_Alignment(alignment); }
void TEditor_Interface::Add_Background_Handle(foundation::TShared_Handle* brush) {
  // A null or unreadable brush adds nothing and raises no error, in contrast to
  // Set_Background_Brush.
  Hand_Over(Brush_Like(brush), [&](foundation::TXBrush* b) { editor_->Display().Add_Background(b); });
}
// Adds the caller's own holder, not a copy. A null pointer, or a shared handle of another kind,
// fails the cast and is ignored.
void TEditor_Interface::Add_Bitmap(foundation::TShared_Handle* bitmap) {
  auto* holder = dynamic_cast<foundation::TXBitmap*>(bitmap);
  if (!holder) return;
  // The height of the caret's line is measured before the bitmap goes in, so that it can be
  // compared with the height afterwards.
  const int32_t height = editor_->Display().Line_Height(editor_->Caret_Paragraph(), std::max(editor_->Caret_Line(), 1));
  editor_->Display().Add_Bitmap(holder);
  // The caret is placed again just when the insertion point lies in its paragraph and its line has
  // changed height. For other additions this refresh is skipped.
  if (Paragraph_Of(editor_->Display().Insertion_Point()) == editor_->Caret_Paragraph() &&
      editor_->Display().Line_Height(editor_->Caret_Paragraph(), std::max(editor_->Caret_Line(), 1)) != height)
    editor_->Update_Caret();
}
void TEditor_Interface::Add_Break() { editor_->Display().Add_Break(); }
void TEditor_Interface::Add_Embedding(TEmbedding_Object* embedding) {
  // A null embedding is ignored; otherwise its type and text are passed on rather than the object
  // itself.
  if (embedding) editor_->Display().Add_Embedding(embedding->Type, embedding->Text);
}
void TEditor_Interface::Add_EOL() { editor_->Display().Add_EOL(); }
void TEditor_Interface::Add_False_Visible() { editor_->Display().Add_False_Visible(); }
// A TXFont is handed to the display as it is. Another kind of shared handle is wrapped in a new
// TXFont that uses it as its source, and null is ignored.
void TEditor_Interface::Add_Font(foundation::TShared_Handle* font) {
  if (auto* holder = dynamic_cast<foundation::TXFont*>(font)) {
    editor_->Display().Add_Font(holder);
    return;
  }
  if (!font) return;
  auto* made = new foundation::TXFont;
  made->Set_Source(font);
  Hand_Over(made, [&](foundation::TXFont* f) { editor_->Display().Add_Font(f); });
}
void TEditor_Interface::Add_Foreground(uint32_t colour) { editor_->Display().Add_Foreground(colour); }
void TEditor_Interface::Add_Horizontal_Line() { editor_->Display().Add_Horizontal_Line(); }
void TEditor_Interface::Add_Hyphen() { editor_->Display().Add_Hyphen(); }
void TEditor_Interface::Add_Indent(int32_t value, TIndent_Type type) { editor_->Display().Add_Indent(value, type); }
void TEditor_Interface::Add_Object(TDisplay_Object* object) {
  if (!object) return;
  // The object gets the panel as its parent before the display receives it, so it already belongs
  // to the widget that shows the text.
  object->Set_Parent(&editor_->Panel());
  editor_->Display().Add_Control(object);
}
void TEditor_Interface::Add_Page(int32_t page) { editor_->Display().Add_Page(page); }
// Adds a paragraph and returns the insertion point that results. The count and the insertion
// paragraph are read beforehand, because the addition may change both.
int32_t TEditor_Interface::Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2]) {
  const int32_t before = editor_->Display().Paragraph_Count();
  const int32_t insertion = Paragraph_Of(editor_->Display().Insertion_Point());
  editor_->Display().Add_Paragraph(style, key);
  // If a paragraph was really added, a selection end at or after the insertion paragraph has moved
  // down by one. Adding 0x10000 raises the paragraph and keeps the offset: with the insertion in
  // paragraph 2, 0x00030005 becomes 0x00040005.
  if (editor_->Display().Paragraph_Count() != before &&
      Paragraph_Of(editor_->selection_end_) >= insertion)
    editor_->selection_end_ += 0x10000;
  return editor_->Display().Insertion_Point();
}
void TEditor_Interface::Append_Text(const char* text) { editor_->Append_Text(text ? text : ""); }
void TEditor_Interface::Add_Normal_Text() { editor_->Display().Add_Normal_Text(); }
void TEditor_Interface::Add_SubScript() { editor_->Display().Add_SubScript(); }
void TEditor_Interface::Add_SuperScript() { editor_->Display().Add_SuperScript(); }
void TEditor_Interface::Add_Tab() { editor_->Display().Add_Tab(); }
void TEditor_Interface::Add_Tag(const TTag& tag) { editor_->Display().Add_Tag(tag); }
// Inserts bytes at the display's insertion point. A negative length means the text ends with a
// zero byte and is measured here; otherwise the buffer must hold at least length bytes.
void TEditor_Interface::Add_Text(const char* text, int32_t length) {
  if (!text) return;
  // With an explicit length, a zero byte among the given bytes throws, because a paragraph's
  // buffer uses zero bytes for things that are not counted as text, as Text_Length_Between shows.
  if (length < 0) length = int32_t(std::strlen(text));
  else if (std::memchr(text, 0, size_t(length))) throw EEditor("Null in buffer during Add_Text");
  TDisplay& d = editor_->Display();
  const int32_t line = std::max(editor_->Caret_Line(), 1);
  const int32_t height = d.Line_Height(editor_->Caret_Paragraph(), line);
  d.Add_Text(text, length);
  // The caret is refreshed when its own line has grown or shrunk, which the height taken before
  // the insertion reveals. Adding text without that effect leaves the caret alone.
  if (d.Line_Height(editor_->Caret_Paragraph(), line) != height) editor_->Update_Caret();
}
bool TEditor_Interface::In_Block() { return editor_->Nested_Blocks; }
// Answers false for an index outside either selection list instead of throwing. The range must be
// valid and non-empty and must hold text, so a selection that covers nothing but codes gives
// false.
bool TEditor_Interface::Selection_Has_Text(int32_t selection) {
  if (selection < 0 || selection >= editor_->Selection_Count() || selection >= editor_->Display().Selection_Count())
    return false;
  const int32_t start = editor_->Display().Selection_Start(selection), end = editor_->Display().Selection_End(selection);
  return start >= 0 && end > start && editor_->Display().Range_Has_Text(start, end);
}
TObject_Data TEditor_Interface::Object_At(int32_t position, int type) {
  return editor_->Display().Find_Object_Value(type, position);
}
void TEditor_Interface::Add_BL() { editor_->Display().Add_BL(); }
int32_t TEditor_Interface::Bottom_Line(int32_t& pixels, int32_t& paragraph) {
  return editor_->Display().Bottom_Line(pixels, paragraph);
}
void TEditor_Interface::View_Caret() { editor_->View_Caret(); }
void TEditor_Interface::Scroll_To(int32_t paragraph, int32_t line) { editor_->Display().Scroll_To(paragraph, line); }
void TEditor_Interface::End_Mouse_Selection(bool force_release) {
  // Selection 0 is the one the mouse works on, as Mouse_Selecting shows. It is ended first, and
  // then the panel's press state is either cancelled or reset.
  editor_->Terminate_Selection(0);
  if (force_release) editor_->Panel().Cancel_Press();
  else editor_->Panel().Reset_Press();
}
bool TEditor_Interface::Caret_Line_Down(int32_t count) { return editor_->Caret_Line_Down(count) > 0; }
bool TEditor_Interface::Caret_Fully_Visible() {
  TDisplay& d = editor_->Display();
  const int32_t line = std::max(editor_->Caret_Line(), 1);
  const int32_t y = d.Line_Y(editor_->Caret_Paragraph(), line);
  return y >= 0 && y != TDisplay::BELOW && y + d.Line_Height(editor_->Caret_Paragraph(), line) <= d.Height();
}
bool TEditor_Interface::Caret_Left(int32_t count) { return editor_->Caret_Left(count); }
bool TEditor_Interface::Caret_Left_Word(int32_t count) { return editor_->Caret_Left_Word(count); }
// The arguments of Page_Move are the direction, the count and whether to go by paragraphs instead
// of pages.
int32_t TEditor_Interface::Caret_Page_Down(int32_t count) { return editor_->Page_Move(true, count, false); }
int32_t TEditor_Interface::Caret_Page_Up(int32_t count) { return editor_->Page_Move(false, count, false); }
int32_t TEditor_Interface::Caret_Paragraph_Down(int32_t count) { return editor_->Page_Move(true, count, true); }
// Sends the paragraph command once per step instead of using Page_Move, as
// Caret_Previous_Paragraph does. It returns the number of steps that took effect, which is 0 for a
// count of 0 or less.
int32_t TEditor_Interface::Caret_Paragraph_Up(int32_t count) {
  int32_t moved = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The counter starts at 0 on each turn, so if it is still 0 after the command, the caret could
    // not move and the loop stops early.
    int32_t n = 0;
    editor_->Execute_Command(COMMAND_Caret_Paragraph_Up, n);
    if (n == 0) break;
    ++moved;
  }
  return moved;
}
int32_t TEditor_Interface::Caret_Previous_Paragraph(int32_t count) { return editor_->Page_Move(false, count, true); }
bool TEditor_Interface::Caret_Right(int32_t count) { return editor_->Caret_Right(count); }
bool TEditor_Interface::Caret_Right_Word(int32_t count) { return editor_->Caret_Right_Word(count); }
int32_t TEditor_Interface::Caret_Line_Up(int32_t count) { return editor_->Caret_Line_Up(count); }
bool TEditor_Interface::Caret_Visible() {
  const int32_t y = editor_->Display().Line_Y(editor_->Caret_Paragraph(), std::max(editor_->Caret_Line(), 1));
  // Partial visibility is enough here, unlike in Caret_Fully_Visible: in a display 100 high, a
  // line starting at y of 90 counts even if its lower part is cut off.
  return y != TDisplay::ABOVE && y != TDisplay::BELOW && y < editor_->Display().Height();
}
void TEditor_Interface::Add_New_Alignment(TAlignment alignment) { editor_->Display().Add_New_Alignment(alignment); }
// Counts the text bytes from start up to but not including end, within one paragraph. Positions in
// different paragraphs, or in a paragraph that does not exist, give 0.
int32_t TEditor_Interface::Text_Length_Between(int32_t start, int32_t end) {
  if (Paragraph_Of(start) != Paragraph_Of(end)) return 0;
  TParagraph* p = editor_->Display().Paragraph(Paragraph_Of(start));
  if (!p) return 0;
  int32_t count = 0;
  const TBuffer& b = p->Buffer();
  // The end is cut to the buffer size, and zero bytes are passed over. For the bytes A, 0, B, C
  // and offsets 0 to 4 the result is 3.
  for (int32_t i = TDisplay::Position_Offset(start); i < std::min(TDisplay::Position_Offset(end), b.Size()); ++i)
    if (b.Byte_At(i) != 0) ++count;
  return count;
}
void TEditor_Interface::Clear() {
  // Start_Block sets this flag, and it is dropped along with the content, so In_Block does not
  // report a block from text that is gone.
  editor_->Nested_Blocks = false;
  editor_->Clear();
}
void TEditor_Interface::Clear_Text() {
  editor_->Nested_Blocks = false;
  editor_->Clear_Text();
}
void TEditor_Interface::Kill_Selections() { editor_->Kill_Selections(); }
// Allocates a new iterator on each call and keeps no pointer to it, so disposing of it falls to
// the caller.
TDebug_Iterator* TEditor_Interface::Debug_Iterator() { return new TEditor_Debug_Iterator(*editor_); }
int32_t TEditor_Interface::New_Selection(int32_t first) {
  const int32_t n = editor_->Display().Allocate_Selection(first);
  // The editor's records must reach as far as the index the display has just handed out; otherwise
  // later calls with that index would fail the range checks. A negative index means nothing was
  // allocated, and it is returned as it is.
  if (n >= 0) editor_->Grow_Selections(n);
  return n;
}
void TEditor_Interface::Delete_Range(int32_t start, int32_t end) { editor_->Delete_Range(start, end); }
void TEditor_Interface::Delete(int32_t count) { editor_->Delete(count); }
void TEditor_Interface::Delete_Back(int32_t count) { editor_->Delete_Back(count); }
// Removes a whole paragraph and returns the position where it began, or -1 if there is no such
// paragraph.
int32_t TEditor_Interface::Delete_Paragraph(int32_t paragraph) {
  TDisplay& d = editor_->Display();
  if (paragraph < 0 || paragraph >= d.Paragraph_Count()) return -1;
  const int32_t start = TDisplay::Make_Position(paragraph, 0);
  // The end reported is the paragraph's last byte: paragraph 3 with 12 bytes gives 0x00030000 to
  // 0x0003000B. For an empty paragraph the maximum keeps the end equal to the start.
  const int32_t end = TDisplay::Make_Position(paragraph, std::max(d.Paragraph_Size(paragraph) - 1, 0));
  // The callback and then the observer hear of the deletion before it happens, while the positions
  // they receive still refer to the paragraph being removed.
  if (editor_->On_Delete) editor_->On_Delete(*editor_, start, end);
  if (editor_->Observer) editor_->Observer->Delete(editor_->Interface(), start, end);
  d.Delete_Paragraph(paragraph);
  editor_->Panel().update();
  return start;
}
bool TEditor_Interface::Display_Full() { return editor_->Display().Display_Full(); }
bool TEditor_Interface::Overflows() {
  return editor_->Display().Content_Height(editor_->Display().Top_Paragraph()) > editor_->Display().Height();
}
void TEditor_Interface::End_Blink() { editor_->Display().Add_Blink_End(); }
void TEditor_Interface::End_Block(bool flag) { editor_->Display().End_Block(flag); }
void TEditor_Interface::End_Comment(int32_t value) { editor_->Display().Add_Comment_End(value); }
void TEditor_Interface::End_Decoration(TDecoration decoration) { editor_->Display().Add_Decoration_End(decoration); }
int32_t TEditor_Interface::Next_Tag_Position(int32_t position) {
  const int32_t p = Paragraph_Of(position);
  int32_t at = position;
  TObject_Data data = 0;
  // The search is confined to the paragraph of the given position, since 0xFFFF is the highest
  // offset a packed position can carry. When no tag is found, the paragraph's end marker is
  // returned instead.
  if (editor_->Display().Find_Object(OT_Tag, at, data, position, TDisplay::Make_Position(p, 0xFFFF))) return at;
  return editor_->Display().Paragraph_End_Marker(p);
}
void TEditor_Interface::End_Paragraph() {}
void TEditor_Interface::End_Strikethrough(int32_t value) { editor_->Display().Add_Strikethrough_End(value); }
bool TEditor_Interface::Nothing_Between(int32_t a, int32_t b) {
  // Equal positions are settled without asking the display; otherwise the stretch may hold codes
  // but no text.
  return a == b || editor_->Display().Only_Codes_Between(a, b);
}
bool TEditor_Interface::Execute_Command(int32_t command, int32_t& count) {
  return editor_->Execute_Command(command, count);
}
// Moves a position back over codes that show no text, so that places which look the same to the
// user come out as one. A position in an unknown paragraph is returned unchanged.
int32_t TEditor_Interface::Normalize_Position(int32_t position) {
  TDisplay& d = editor_->Display();
  const int32_t p = Paragraph_Of(position);
  TParagraph* paragraph = d.Paragraph(p);
  if (!paragraph) return position;
  int32_t offset = TDisplay::Position_Offset(position);
  const TBuffer& b = paragraph->Buffer();
  // Steps back while the byte before is zero and the display finds no text there. For the bytes A,
  // B, 0, 0 where neither zero stands for text, offset 4 becomes 2. An offset beyond the buffer is
  // left as it is. Offset and position go down together because the buffer needs one and the
  // display the other.
  while (offset > 0 && offset <= b.Size() && b.Byte_At(offset - 1) == 0 && !d.Range_Has_Text(position - 1, position))
    --offset, --position;
  return TDisplay::Make_Position(p, offset);
}
int32_t TEditor_Interface::First_Visible_Offset(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= editor_->Display().Paragraph_Count()) return -1;
  return editor_->Display().First_Visible_Offset(paragraph);
}
void TEditor_Interface::Take_Focus() { editor_->setFocus(); }
void TEditor_Interface::Tag_Before_Caret(int32_t& distance, TTag& tag) {
  // The search begins one past the caret and goes back, with 0 as its limit, so it may leave the
  // caret's paragraph.
  int32_t position = editor_->Caret_Position() + 1;
  editor_->Display().Prior_Tag(0, position, tag);
  // The distance is a difference of packed positions: a caret at 0x00010014 and a tag at
  // 0x0001000F give 5, and each paragraph crossed adds 0x10000. A negative position, meaning no
  // tag, gives 0, which is also the distance of a tag right at the caret.
  distance = position >= 0 ? editor_->Caret_Position() - position : 0;
}
// Returns the word at or after a position and moves the position to the word's start. The pointer
// refers to word_text_ and holds until the next call; an unknown paragraph gives an empty word and
// leaves the position alone.
const char* TEditor_Interface::Word_At(int32_t& position) {
  word_text_.clear();
  TParagraph* p = editor_->Display().Paragraph(Paragraph_Of(position));
  if (!p) return word_text_.c_str();
  const TBuffer& b = p->Buffer();
  int32_t offset = TDisplay::Position_Offset(position);
  // A space, the no-break space (160) and a zero byte end a word, so a code in the middle of a
  // word splits it in two.
  auto delimiter = [&](int32_t i) { const uint8_t c = b.Byte_At(i); return c == ' ' || c == 160 || c == 0; };
  while (offset < b.Size() && delimiter(offset)) ++offset;
  // Delimiters at the position were skipped first, and the word now grows both ways. In "ab  cd",
  // offset 2 moves on to 4 and yields cd starting at 4; offset 5, inside the word, goes back to
  // the same start. If nothing but delimiters remain to the end, the word is empty.
  int32_t start = offset, end = offset;
  while (start > 0 && !delimiter(start - 1)) --start;
  while (end < b.Size() && !delimiter(end)) ++end;
  for (int32_t i = start; i < end; ++i) word_text_.push_back(char(b.Byte_At(i)));
  position = TDisplay::Make_Position(Paragraph_Of(position), start);
  return word_text_.c_str();
}
void TEditor_Interface::Caret_BOL() { editor_->Caret_BOL(); }
void TEditor_Interface::Goto_Bottom() { editor_->Goto_Bottom(); }
void TEditor_Interface::Caret_EOL() { editor_->Caret_EOL(); }
void TEditor_Interface::Goto_Top() { editor_->Goto_Top(); }
QWidget* TEditor_Interface::Get_Handle() { return editor_; }
void TEditor_Interface::Process_Key(uint16_t& key, uint8_t shift) { editor_->Process_Key(key, shift); }
uint8_t TEditor_Interface::Last_Command() { return editor_->Last_Command; }
uint8_t TEditor_Interface::Last_Builtin_Command() { return editor_->Last_Builtin_Command; }
int32_t TEditor_Interface::Line_Count() { return editor_->Line_Count(); }
// Scrolls one step at a time and stops when the display can go no further, so the result may be
// less than count and is 0 for a count of 0 or less. The other Scroll methods that loop work in
// the same way.
int32_t TEditor_Interface::Scroll_Line_Down(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Line_Down()) ++moved;
  return moved;
}
int32_t TEditor_Interface::Line_End_Position(int32_t paragraph, int32_t line) {
  return editor_->Display().Line_End_Position(paragraph, line);
}
int32_t TEditor_Interface::Line_Height(int32_t paragraph, int32_t line) {
  return editor_->Display().Line_Height(paragraph, line);
}
int32_t TEditor_Interface::Scroll_Line_Up(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Line_Up()) ++moved;
  return moved;
}
int32_t TEditor_Interface::Line_Position(int32_t paragraph, int32_t line) {
  // Asks which offset lies at x of 0 on the line, and passes a negative answer on as -1 rather
  // than packing it into a position.
  const int32_t offset = editor_->Display().Offset_At_X(paragraph, line, 0);
  return offset < 0 ? -1 : TDisplay::Make_Position(paragraph, offset);
}
int32_t TEditor_Interface::Line_Begin_Position(int32_t paragraph, int32_t line) {
  return editor_->Display().Line_Begin_Position(paragraph, line);
}
int32_t TEditor_Interface::Line_Of(int32_t position) { return editor_->Display().Line_Of(position); }
int32_t TEditor_Interface::Line_Y(int32_t paragraph, int32_t line) { return editor_->Display().Line_Y(paragraph, line); }
int32_t TEditor_Interface::Lines_In_Paragraph(int32_t paragraph) {
  return editor_->Display().Lines_In_Paragraph(paragraph);
}
int32_t TEditor_Interface::Load_File(const char* file_name) { return editor_->Load_File(file_name ? file_name : ""); }
int32_t TEditor_Interface::Content_Height(int32_t paragraph) { return editor_->Display().Content_Height(paragraph); }
int32_t TEditor_Interface::Content_Width() { return editor_->Display().Content_Width(); }
int32_t TEditor_Interface::Max_Width() { return editor_->Display().Content_Width(); }
int32_t TEditor_Interface::Mouse_Button() { return editor_->Panel().Mouse_Button(); }
TObject_Data TEditor_Interface::Find_Object_Value(int type, int32_t position) {
  return editor_->Display().Find_Object_Value(type, position);
}
bool TEditor_Interface::Find_Object(int type, int32_t& position, TObject_Data& data, int32_t low, int32_t high) {
  return editor_->Display().Find_Object(type, position, data, low, high);
}
void TEditor_Interface::Next_Tag(int32_t& position, TTag& tag) { editor_->Display().Next_Tag(position, tag); }
void TEditor_Interface::Begin_Paragraph() { editor_->Begin_Paragraph(); }
void TEditor_Interface::New_Paragraph() { editor_->New_Paragraph(); }
int32_t TEditor_Interface::Object_Position(int type, TObject_Data data) {
  return editor_->Display().Object_Position(type, data);
}
int32_t TEditor_Interface::Position_Of_Text_Index(int32_t index) {
  const int32_t position = editor_->Display().Text_Position(index);
  // An index the display cannot place falls back to 0, the start of the document, so a caller
  // cannot tell that case from a true position 0.
  return position < 0 ? 0 : position;
}
int32_t TEditor_Interface::Scroll_Page_Down(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Page_Down()) ++moved;
  return moved;
}
int32_t TEditor_Interface::Scroll_Page_Up(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Page_Up()) ++moved;
  return moved;
}
void TEditor_Interface::Print_On_Printer(bool printing) {
  TDisplay& d = editor_->Display();
  d.Set_Printing(printing);
  d.Set_Print_Whole_Lines(true);
  // repaint() paints before it returns, while the two printing settings are in force. update()
  // would paint later, after they had been reset. Qt does not paint a hidden widget, so the panel
  // must be visible for this to have an effect.
  editor_->Panel().repaint();
  // Both settings go back to false whatever they were before, and whatever value the caller
  // passed.
  d.Set_Printing(false);
  d.Set_Print_Whole_Lines(false);
}
int32_t TEditor_Interface::Paragraph_Count() { return editor_->Display().Paragraph_Count(); }
int32_t TEditor_Interface::Scroll_Paragraph_Down(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Paragraph_Down()) ++moved;
  return moved;
}
int32_t TEditor_Interface::Paragraph_End_Position(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= editor_->Display().Paragraph_Count()) return -1;
  // The offset equals the paragraph's size, so this is the place just after the last byte, one
  // further than the end Delete_Paragraph reports for a paragraph that is not empty.
  return TDisplay::Make_Position(paragraph, editor_->Display().Paragraph_Size(paragraph));
}
int32_t TEditor_Interface::Paragraph_Height(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= editor_->Display().Paragraph_Count()) return 0;
  return editor_->Display().Paragraph_Height(paragraph);
}
int32_t TEditor_Interface::Line_In_Paragraph(int32_t line) {
  const int32_t p = editor_->Display().Paragraph_With_Line(line);
  int32_t before = 0;
  for (int32_t i = 0; i < p; ++i) before += editor_->Display().Lines_In_Paragraph(i);
  return line - before;
}
int32_t TEditor_Interface::Position_Offset(int32_t position) { return TDisplay::Position_Offset(position); }
int32_t TEditor_Interface::Paragraph_Length(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= editor_->Display().Paragraph_Count()) return 0;
  return editor_->Display().Paragraph_Size(paragraph);
}
int32_t TEditor_Interface::Paragraph_Start_Position(int32_t paragraph) {
  if (paragraph < 0 || paragraph >= editor_->Display().Paragraph_Count()) return -1;
  return TDisplay::Make_Position(paragraph, 0);
}
int32_t TEditor_Interface::Scroll_Paragraph_Up(int32_t count) {
  int32_t moved = 0;
  while (moved < count && editor_->Display().Paragraph_Up()) ++moved;
  return moved;
}
int32_t TEditor_Interface::Paragraph_With_Position(int32_t position) { return Paragraph_Of(position); }
int32_t TEditor_Interface::Paragraph_With_ID(const uint8_t key[8]) { return editor_->Display().Paragraph_With_ID(key); }
int32_t TEditor_Interface::Paragraph_With_Line(int32_t line) { return editor_->Display().Paragraph_With_Line(line); }
int32_t TEditor_Interface::Position_At(int32_t x, int32_t y) { return editor_->Display().Position_At(x, y); }
void TEditor_Interface::Position_Caret(bool use_current_point) { editor_->Position_Caret(use_current_point); }
TObject_Data TEditor_Interface::Find_Prior_Object_Value(int type, int32_t limit, int32_t& position) {
  return editor_->Display().Find_Prior_Object_Value(type, limit, position);
}
bool TEditor_Interface::Find_Prior_Object(int type, int32_t limit, int32_t& position, TObject_Data& data, int32_t low,
                                          int32_t high) {
  return editor_->Display().Find_Prior_Object(type, limit, position, data, low, high);
}
int32_t TEditor_Interface::Scroll_Previous_Paragraph(int32_t count) { return Scroll_Paragraph_Up(count); }
int32_t TEditor_Interface::Prior_Caret_Position_2(int32_t position) {
  return editor_->Display().Prior_Caret_Position_2(position);
}
void TEditor_Interface::Get_Tag(int32_t limit, int32_t& position, TTag& tag) {
  // The tag is reset first, so nothing from an earlier search remains when there is no tag to
  // find. Find_Tag_Position relies on this to recognise a failed search by type 0.
  tag = TTag{};
  if (position < 0) return;
  editor_->Display().Prior_Tag(limit, position, tag);
}
// Walks back from tag to tag until one of the wanted type turns up, leaving it in tag and its
// place in position. The limit itself is still within range. The loop depends on the search moving
// position further back each time.
void TEditor_Interface::Find_Tag_Position(int32_t limit, int32_t type, TTag& tag, int32_t& position) {
  while (position >= limit && position >= 0) {
    Get_Tag(limit, position, tag);
    // A negative position, one before the limit, or type 0 means there are no more tags, and -1
    // reports the failure. A tag of another type passes this test and the walk goes on from there.
    if (position < 0 || position < limit || tag.type == Ttag_type(0)) {
      position = -1;
      return;
    }
    if (int32_t(tag.type) == type) return;
  }
  position = -1;
}
void TEditor_Interface::Type_Character(uint16_t character, int32_t count) { editor_->Type_Character(character, count); }
void TEditor_Interface::Print(platform::ui::DeviceContext& dc) {
  // The paint window's client area, corrected by how much finer the device is than the screen,
  // fills the page with its proportions kept.
  const TDisplay_Window& panel = editor_->Panel();
  const int32_t screen = platform::ui::DeviceContext().pixels_per_inch_x();
  // A panel 800 pixels wide on a 96 dpi screen comes to 800 * 600 / 96 = 5000 units for a 600 dpi
  // device. Multiplying before dividing keeps the precision in integers, and the maximum prevents
  // a division by zero.
  const platform::ui::Size window{panel.width() * dc.pixels_per_inch_x() / std::max(screen, 1),
                                  panel.height() * dc.pixels_per_inch_y() / std::max(screen, 1)};
  QPaintDevice* device = dc.device();
  // Without a device there is no page size to map onto, so the mapping stays as it is and the
  // painting still takes place.
  if (device) dc.set_isotropic_mapping(window, {device->width(), device->height()});
  editor_->Display().Paint(dc);
}
void TEditor_Interface::Invalidate_Panel() { editor_->Panel().update(); }
int32_t TEditor_Interface::Render(TRender_Interface* ri, int32_t start, int32_t end, bool flag_c, bool flag_d) {
  return editor_->Display().Render(ri, start, end, flag_c, flag_d);
}
TGeneric_Render_Interface* TEditor_Interface::Get_Render_Interface() { return &editor_->Render_Interface(); }
void TEditor_Interface::Update_Caret() { editor_->Update_Caret(); }
int32_t TEditor_Interface::Save_File(const char* file_name) { return editor_->Save_File(file_name ? file_name : ""); }
void TEditor_Interface::Auto_Scroll_Tick() { editor_->Auto_Scroll_Tick(); }
void TEditor_Interface::Show_Bottom() {
  editor_->Display().GoTo_Bottom();
  editor_->Panel().update();
}
void TEditor_Interface::Show_Top() {
  editor_->Display().GoTo_Top();
  editor_->Panel().update();
}
// Searches through the display and returns the position found, or a negative number. Flag 16 is
// acted on here and removed before the display sees it, while flag 8 is both passed on and used
// below.
int32_t TEditor_Interface::Find_Text(const char* text, int32_t start, int32_t flags, int32_t end) {
  const int32_t found = editor_->Display().Find_Text(text ? text : "", start, flags & ~16, end);
  if (found >= 0 && (flags & 16)) {
    // The caret goes just behind the match: a hit at 0x00010004 for "abc" puts it at 0x00010007.
    const int32_t after = found + int32_t(text ? std::strlen(text) : 0);
    editor_->Set_Caret_And_Insertion(after);
    editor_->setFocus();
    if (flags & 8) {
      // The list must reach record 0 before it is indexed. The record is then set up as a finished
      // forward selection, active, not reversed and not being dragged, anchored where the
      // display's selection 0 starts.
      editor_->Grow_Selections(0);
      TSelection_Record& s = editor_->selections_[0];
      s.Active = 1;
      s.Reversed = s.Dragging = 0;
      s.Anchor = editor_->Display().Selection_Start(0);
    }
  }
  return found;
}
void TEditor_Interface::Select(int32_t selection, int32_t anchor, int32_t end) { editor_->Select(selection, anchor, end); }
void TEditor_Interface::Select_Focused_Word(int32_t selection) {
  // The old selection is removed first, so the new one does not build on what was left of it.
  editor_->Kill_Selection(selection, true);
  int32_t position = editor_->Caret_Position();
  // Word_At also moves position back to the word's start, so it has to run before Select uses that
  // value. A word contains no zero bytes, so its length in characters equals the distance to its
  // end in the buffer.
  const std::string word = Word_At(position);
  editor_->Select(selection, position, position + int32_t(word.size()));
}
void TEditor_Interface::Select_Paragraph(int32_t selection, int32_t paragraph) {
  // The highest possible offset serves as the end, which saves looking up the paragraph's size.
  editor_->Select(selection, TDisplay::Make_Position(paragraph, 0), TDisplay::Make_Position(paragraph, 0xFFFF));
}
// An active record is enough, even with an empty range; failing that, the display's start and end
// must differ. A bad index gives false rather than an exception.
bool TEditor_Interface::Selection_Exists(int32_t selection) {
  if (selection < 0 || selection >= editor_->Selection_Count()) return false;
  if (editor_->Selection(selection).Active) return true;
  return selection < editor_->Display().Selection_Count() &&
         editor_->Display().Selection_Start(selection) != editor_->Display().Selection_End(selection);
}
int32_t TEditor_Interface::Selection_Count() { return editor_->Selection_Count(); }
int32_t TEditor_Interface::Selection_End_Paragraph(int32_t selection) {
  // The range is read through Get_Selection_End, so an invalid index throws here too.
  return Paragraph_Of(Get_Selection_End(selection));
}
bool TEditor_Interface::Mouse_Selecting() {
  // With no records there is nothing to look at, and fetching record 0 would be out of range.
  if (editor_->Selection_Count() == 0) return false;
  const TSelection_Record& s = editor_->Selection(0);
  // The three conditions must hold together: the selection is active, it is still being dragged,
  // and the mouse began it.
  return s.Active && s.Dragging && s.Mouse_Started;
}
int32_t TEditor_Interface::Selection_Start_Paragraph(int32_t selection) {
  return Paragraph_Of(Get_Selection_Start(selection));
}
void TEditor_Interface::Set_Bitmap_Fixed() { editor_->Display().Add_Bitmap_Fixed(); }
void TEditor_Interface::Set_Bitmap_Font() { editor_->Display().Add_Bitmap_Font(); }
void TEditor_Interface::Set_Bitmap_Variable() { editor_->Display().Add_Bitmap_Variable(); }
void TEditor_Interface::Set_Bitmap_Stretch() { editor_->Display().Add_Bitmap_Stretch(); }
void TEditor_Interface::Set_Center_Tag(const TTag& tag) { editor_->Display().Set_Center_Tag(tag); }
void TEditor_Interface::Set_Direction(int32_t direction) { editor_->Display().Add_Direction(direction); }
void TEditor_Interface::Set_Top(int32_t paragraph, int32_t line, int32_t pixels) {
  editor_->Display().Set_Top(paragraph, line, pixels);
  // Changing what is at the top moves the text under the caret, so the caret's place must be
  // worked out again afterwards.
  editor_->Update_Caret();
}
void TEditor_Interface::Set_Selection_Range(int32_t selection, int32_t anchor, int32_t end, bool notify) {
  editor_->Set_Selection_Range(selection, anchor, end, notify);
}
void TEditor_Interface::Start_Blink() { editor_->Display().Add_Blink_Begin(); }
void TEditor_Interface::Start_Block(const Tnested_block_style& block) {
  editor_->Display().Start_Block(block.width.mode, block.width.value, block.height.mode, block.height.value);
  editor_->Nested_Blocks = true;
}
void TEditor_Interface::Start_Comment(int32_t value, const char* text) {
  editor_->Display().Add_Comment_Start(value, text ? text : "");
}
void TEditor_Interface::Start_Decoration(TDecoration decoration) { editor_->Display().Add_Decoration_Begin(decoration); }
void TEditor_Interface::Start_Strikethrough(int32_t value) { editor_->Display().Add_Strikethrough_Begin(value); }
// Goes through key processing like a keystroke, so whatever the double-click key is bound to takes
// effect. The local variable is needed because Process_Key takes the key by reference and may
// change it.
void TEditor_Interface::Double_Click() {
  uint16_t key = KEY_Left_Double_Click;
  editor_->Process_Key(key, 0);
}
int32_t TEditor_Interface::Tag_Position(const TTag& tag) { return editor_->Display().Tag_Position(tag); }
int32_t TEditor_Interface::Tag_Position_From(const TTag& tag, int32_t position) {
  return editor_->Display().Tag_Position_From(tag, position);
}
int32_t TEditor_Interface::Tag_Position_At_Offset(const TTag& tag) {
  // By type and offset alone, whatever the tag's value: the first such tag the display holds.
  TDisplay& d = editor_->Display();
  // The lookup gives an index into the display's objects, not a place in the text; the loop below
  // turns it into a position.
  const int32_t index = d.Object_Manager()->Find_Tag_At_Offset(tag);
  if (index < 0) return -1;
  // Paragraphs are tried from the first on, and the first whose buffer refers to the object
  // supplies the position, so the cost grows with the document. If none refers to it, the result
  // is -1, the same as for an unknown tag.
  for (int32_t p = 0; p < d.Paragraph_Count(); ++p) {
    const int32_t offset = d.Paragraph(p)->Offset_Of_Object(index);
    if (offset >= 0) return TDisplay::Make_Position(p, offset);
  }
  return -1;
}
QWidget* TEditor_Interface::Get_Target_Window() { return editor_->target_window_.data(); }
int32_t TEditor_Interface::Top_Line() { return editor_->Display().Top_Line(); }
int32_t TEditor_Interface::Top_Paragraph() { return editor_->Display().Top_Paragraph(); }
int32_t TEditor_Interface::Top_Pixel() { return editor_->Display().Top_Pixel(); }
int32_t TEditor_Interface::Top_Line_Number() { return editor_->Display().Top_Line_Number(); }
void TEditor_Interface::View_Bitmap(int32_t position) { editor_->Display().View_Bitmap(position); }

}  // namespace display
