/*
 * Wraps an editor from Create_Editor in a Qt panel, passing calls down to it and its events up to
 * the handlers set on the wrapper. The constructor ties the resources, observer and customizer to
 * the editor, and the destructor unties each before freeing it. Plain text is given CR LF line
 * breaks on the way in. Measuring and printing reach past the editor to its display, and do
 * without when there is none.
 */
#include "app_display/vldr_editor.h"

#include <QFocusEvent>
#include <QPainter>
#include <QResizeEvent>
#include <climits>

#include "app_display/buffer_render_interface.h"
#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/editor_face.h"
#include "app_display/editor_interface.h"
#include "app_display/program_message_delivery.h"
#include "app_display/vldr_editor_hooks.h"
#include "app_display/vldr_render_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "platform/ui/device_context.h"

namespace display {

namespace {

// The text with each line break as the editor reads one (CR LF): a lone LF counts as one too.
std::string with_line_breaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR is added only where none stands before the LF, so "a", LF, "b" gains one while text
    // already in CR LF form passes unchanged. A lone CR is copied as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The display behind an editor made by Create_Editor; nullptr for another kind.
TDisplay* display_of(TAbstract_Editor* editor) {
  auto* face = dynamic_cast<TEditor_Interface*>(editor);
  return face && face->Editor() ? &face->Editor()->Display() : nullptr;
}

}  // namespace

// ---- Resources and observer ----

QWidget* TVLDR_Editor_Resources::Parent_Window() { return Owner; }

void TVLDR_Editor_Observer::Caret_Movement(TAbstract_Editor*) {
  // The handler receives the wrapper, not the inner editor. Each call in this class first tests
  // Owner, which the wrapper's destructor clears, so no event reaches a wrapper being destroyed.
  if (Owner && Owner->On_Caret_Movement) Owner->On_Caret_Movement(Owner);
}
void TVLDR_Editor_Observer::Command(TAbstract_Editor*, int32_t command) {
  if (Owner && Owner->On_Command) Owner->On_Command(Owner, command);
}
void TVLDR_Editor_Observer::Key_Down(TAbstract_Editor*, uint16_t& key, uint8_t shift) {
  if (Owner && Owner->On_Key_Down) Owner->On_Key_Down(Owner, key, uint8_t(shift & 0xFF));
}
void TVLDR_Editor_Observer::Processed_Key_Down(TAbstract_Editor*, uint16_t& key, uint8_t shift) {
  if (Owner && Owner->On_Processed_Key_Down) Owner->On_Processed_Key_Down(Owner, key, uint8_t(shift & 0xFF));
}
void TVLDR_Editor_Observer::View_Caret(TAbstract_Editor*) {
  if (Owner && Owner->On_View_Caret) Owner->On_View_Caret(Owner);
}
void TVLDR_Editor_Observer::Click(TAbstract_Editor*, int32_t value) {
  if (Owner && Owner->On_Click) Owner->On_Click(Owner, value);
}
void TVLDR_Editor_Observer::Defocus(TAbstract_Editor*) {
  if (Owner && Owner->On_Defocus) Owner->On_Defocus(Owner);
}
void TVLDR_Editor_Observer::Delete(TAbstract_Editor*, int32_t first, int32_t last) {
  if (Owner && Owner->On_Delete) Owner->On_Delete(Owner, first, last);
}
void TVLDR_Editor_Observer::Double_Click(TAbstract_Editor*, int32_t value) {
  if (Owner && Owner->On_Double_Click) Owner->On_Double_Click(Owner, value);
}
void TVLDR_Editor_Observer::Focus(TAbstract_Editor*) {
  if (Owner && Owner->On_Focus) Owner->On_Focus(Owner);
}
void TVLDR_Editor_Observer::Scroll(TAbstract_Editor*) {
  if (Owner && Owner->On_Scroll) Owner->On_Scroll(Owner);
}
void TVLDR_Editor_Observer::Selection_Change(TAbstract_Editor*, int32_t index) {
  if (Owner && Owner->On_Selection_Change) Owner->On_Selection_Change(Owner, index);
}
void TVLDR_Editor_Observer::Bottom(TAbstract_Editor*) {
  if (Owner && Owner->On_Bottom) Owner->On_Bottom(Owner);
}
void TVLDR_Editor_Observer::Data_Request(TAbstract_Editor*, int32_t value) {
  if (Owner && Owner->On_Data_Request) Owner->On_Data_Request(Owner, value);
}
void TVLDR_Editor_Observer::Tag_Delete(TAbstract_Editor*, const TTag& tag) {
  if (Owner && Owner->On_Tag_Delete) Owner->On_Tag_Delete(Owner, tag);
}
void TVLDR_Editor_Observer::Top(TAbstract_Editor*) {
  if (Owner && Owner->On_Top) Owner->On_Top(Owner);
}

// ---- The wrapper ----

TVLDR_Editor::TVLDR_Editor(QWidget* owner) : TTransparent_Panel(owner) {
  setFocusPolicy(Qt::StrongFocus);
  // The wrapper owns this raw pointer and frees it with Delete_Object. The helpers below are
  // handed to the editor as plain pointers, so they must live until the editor has been told to
  // drop them.
  editor_ = Create_Editor();
  resources_ = std::make_unique<TVLDR_Editor_Resources>();
  editor_->Set_Resources(resources_.get());
  resources_->Owner = this;
  observer_ = std::make_unique<TVLDR_Editor_Observer>();
  editor_->Set_Observer(observer_.get());
  observer_->Owner = this;
  customizer_ = std::make_unique<TVLDR_Customizer>();
  editor_->Set_Customizer(customizer_.get());
  render_interface_ = std::make_unique<TVLDR_Render_Interface>(editor_, nullptr);
  // The editor lives in the wrapper's window from the start, at the wrapper's size.
  editor_->Set_Parent_Window(this);
  Place_Editor();
  app_core::Editor_Control_List().Add(this);
}

TVLDR_Editor::~TVLDR_Editor() {
  // Set first, so that focus changes and program messages arriving during the teardown no longer
  // touch the editor.
  destroying_ = true;
  observer_->Owner = nullptr;
  // Each link is cut in the editor before the object behind it is freed; the other order would
  // leave the editor holding a dead pointer.
  editor_->Set_Observer(nullptr);
  observer_.reset();
  editor_->Set_Customizer(nullptr);
  customizer_.reset();
  editor_->Set_Resources(nullptr);
  resources_.reset();
  // The editor's window goes with the editor, not with the wrapper's children.
  editor_->Set_Parent_Window(nullptr);
  Delete_Object(editor_);
  editor_ = nullptr;
  render_interface_.reset();
  // The list may already be gone when a late editor is destroyed, so its existence is asked first.
  if (app_core::Editor_Control_List_Exists()) app_core::Editor_Control_List().Remove(this);
}

void TVLDR_Editor::Place_Editor() {
  // The editor fills the whole wrapper. The constructor and each resize come through here, so the
  // two sizes stay equal.
  if (editor_) editor_->Set_Bounds(0, 0, width(), height());
}

void TVLDR_Editor::resizeEvent(QResizeEvent* event) {
  TTransparent_Panel::resizeEvent(event);
  Place_Editor();
}

void TVLDR_Editor::focusInEvent(QFocusEvent* event) {
  TTransparent_Panel::focusInEvent(event);
  // The panel takes the focus only to hand it on to the editor inside.
  if (!destroying_ && editor_) editor_->Take_Focus();
}

bool TVLDR_Editor::event(QEvent* event) {
  if (auto* message = dynamic_cast<TProgram_Message_Event*>(event)) {
    // During teardown the message counts as handled, with its result left untouched.
    if (destroying_ || !editor_) return true;
    switch (message->Index) {
      case vldr_message::Query_Can_Align_Text: message->Result = -1; break;
      case vldr_message::Query_Text_Alignment: message->Result = intptr_t(Get_Alignment()); break;
      case vldr_message::Set_Alignment: Set_Alignment(TAlignment(message->Parameter)); break;
      // The display keeps no flag of its own for a paragraph: no paragraph answers for the focus.
      case vldr_message::Broadcast_Focus_Change: message->Result = 0; break;
      // Messages not answered here go on to the panel, as do ordinary Qt events.
      default: return TTransparent_Panel::event(event);
    }
    return true;
  }
  return TTransparent_Panel::event(event);
}

TAlignment TVLDR_Editor::Get_Alignment() { return editor_->Get_Alignment(); }
void TVLDR_Editor::Set_Alignment(TAlignment alignment) { editor_->Set_Alignment(alignment); }
void TVLDR_Editor::Get_Margins(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
  editor_->Get_Margins(left, top, right, bottom);
}
int32_t TVLDR_Editor::Get_Top_Margin() { return editor_->Get_Top_Margin(); }
int32_t TVLDR_Editor::Get_Bottom_Margin() { return editor_->Get_Bottom_Margin(); }
bool TVLDR_Editor::Is_Read_Only() { return editor_->Get_Read_Only(); }
void TVLDR_Editor::Show_Scroll_Bars(bool on) { editor_->Set_Scroll_Bars(on); }
void TVLDR_Editor::Set_Key_Translator(TKey_Translator* translator) { editor_->Set_Translator(translator); }

void TVLDR_Editor::Set_Editor_Visible(bool visible) {
  setVisible(visible);
  // The inner editor is shown or hidden along with the panel only while it has a parent window.
  if (editor_->Get_Parent_Window()) editor_->Set_Visible(visible);
}

void TVLDR_Editor::Load_Text(const std::string& text) {
  // The old text is replaced, then the caret and the view go back to the start.
  editor_->Set_Text(with_line_breaks(text).c_str());
  editor_->Set_Caret_Position(0);
  editor_->Show_Top();
}

void TVLDR_Editor::Add_Plain_Text(const std::string& text) {
  // After what is there: a paragraph per line, the first one new.
  const int32_t count = editor_->Paragraph_Count();
  // If the last paragraph holds "ab", adding "cd" sends a line break first and "cd" becomes a new
  // paragraph. An empty last paragraph is filled instead, so no blank line appears between.
  const bool after_text = count > 0 && Paragraph_Has_Content(count - 1);
  if (count > 0) editor_->Set_Insertion_Point(editor_->Paragraph_End_Position(count - 1));
  editor_->Append_Text(((after_text ? "\r\n" : "") + with_line_breaks(text)).c_str());
}
void TVLDR_Editor::Add_Text(const char* text, int32_t length) { editor_->Add_Text(text, length); }
void TVLDR_Editor::Add_EOL() { editor_->Add_EOL(); }
void TVLDR_Editor::Set_Direction(int32_t direction) { editor_->Set_Direction(direction); }

std::string TVLDR_Editor::Get_Text() {
  const char* text = editor_->Get_Text();
  // A null text becomes an empty string, since std::string must not be built from null.
  return text ? text : "";
}

// Renders just this paragraph into a buffer and strips the line breaks at its end. A number out of
// range gives an empty string.
std::string TVLDR_Editor::Get_Paragraph_Text(int32_t paragraph, bool plain) {
  if (paragraph < 0 || paragraph >= Paragraph_Count()) return std::string();
  TBuffer_Render_Interface ri;
  ri.Plain = plain;
  editor_->Render(&ri, editor_->Paragraph_Start_Position(paragraph), editor_->Paragraph_End_Position(paragraph), false,
                  false);
  std::string text = ri.Get_Text();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

int32_t TVLDR_Editor::Paragraph_Count() { return editor_->Paragraph_Count(); }

bool TVLDR_Editor::Paragraph_Has_Content(int32_t paragraph) {
  // A paragraph out of range counts as having no content, so callers need not check the number
  // first.
  if (paragraph < 0 || paragraph >= Paragraph_Count()) return false;
  return editor_->Paragraph_Length(paragraph) > 0;
}

void TVLDR_Editor::Reset_View() {
  editor_->Clear();
  editor_->Show_Top();
  update();
}

void TVLDR_Editor::Set_Top_Position(int32_t paragraph, int32_t line, int32_t offset) {
  editor_->Set_Top(paragraph, line, offset);
}

// Returns the last line that is wholly in view, with its paragraph and the pixels down to its
// foot. Lines count from 1, and 0 means there is no such line.
int32_t TVLDR_Editor::Last_Visible_Line(int32_t& pixels, int32_t& paragraph) {
  TDisplay* display = display_of(editor_);
  pixels = 0;
  paragraph = 0;
  if (!display || display->Paragraph_Count() == 0) return 0;
  int32_t line = display->Bottom_Line(pixels, paragraph);
  if (line <= 0) return 0;
  const int32_t view = display->Height();
  if (pixels <= view) return line;
  // The bottom line is cut by the foot of the view: the line before it is the last whole one.
  pixels -= display->Line_Height(paragraph, line);
  if (line > 1) return line - 1;
  if (paragraph == display->Top_Paragraph()) return 0;
  --paragraph;
  return std::max(display->Lines_In_Paragraph(paragraph), 1);
}

int32_t TVLDR_Editor::Paragraph_Line_Count(int32_t paragraph) { return editor_->Lines_In_Paragraph(paragraph); }

int32_t TVLDR_Editor::Content_Height() {
  TDisplay* display = display_of(editor_);
  // The height is counted from the top paragraph, less the pixels of it already scrolled off, so
  // it covers what is left from the top of the view down.
  return display ? display->Content_Height(display->Top_Paragraph()) - display->Top_Pixel() : 0;
}

bool TVLDR_Editor::Fits_In_View() {
  TDisplay* display = display_of(editor_);
  // Without a display there is nothing to overflow, so the answer is true.
  return !display || Content_Height() <= display->Height();
}

void TVLDR_Editor::Paint_To_Printer(QPainter& painter, bool option) {
  TDisplay* display = display_of(editor_);
  // Nothing is drawn unless the painter has been started on a device.
  if (!display || !painter.isActive()) return;
  platform::ui::DeviceContext dc(&painter);
  const QPaintDevice* device = painter.device();
  // The view was laid out in screen pixels: its text is made at the screen's resolution and the
  // mapping enlarges it to the printer's, so that each run fills the room it was laid out in.
  dc.set_isotropic_mapping({width(), height()}, {device->width(), device->height()},
                           platform::ui::DeviceContext().pixels_per_inch_y());
  // The same display also draws the screen, so both printing flags are set only around this paint
  // and cleared after it.
  display->Set_Printing(option);
  display->Set_Print_Whole_Lines(true);
  display->Paint(dc);
  display->Set_Printing(false);
  display->Set_Print_Whole_Lines(false);
}

void TVLDR_Editor::Get_Current_Tag(TTag& tag, int32_t& position) {
  position = editor_->Get_Caret_Position();
  // Get_Tag works on a copy, so position still holds the caret whatever the call does to its
  // argument.
  int32_t at = position;
  editor_->Get_Tag(0, at, tag);
}

bool TVLDR_Editor::Execute_Command(int32_t command, int32_t& result) { return editor_->Execute_Command(command, result); }

int32_t TVLDR_Editor::Render_Range(TRender_Interface* ri, int32_t from, int32_t to, bool flag) {
  return editor_->Render(ri, from, to, flag, false);
}

void TVLDR_Editor::Set_Member_Blink_State(bool on) { editor_->Set_Blink_State(on); }

}  // namespace display
