/*
 * Passes the calls of a render interface on to an editor, so that whatever renders through that
 * interface ends up in the editor's display. Most calls go to the editor's own interface object,
 * while backgrounds and fonts go straight to its display. Bitmaps, brushes and fonts travel in
 * counted holders, and a plain handle is first put into a new holder. editor_ is used without a
 * test, so it has to be set before the first call.
 */
#include "app_display/generic_render_interface.h"

#include "app_display/editor.h"
#include "app_display/editor_interface.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display {

namespace {

// Takes over a holder the operation received: attached while the editor adds it, so that one
// nobody else holds is freed afterwards and the display's reference stays.
template <class Holder, class Add>
void Pass_On(Holder* holder, Add add) {
  if (!holder) return;
  // Suppose a holder arrives with a count of 0: it goes to 1 here, to 2 if the editor keeps it,
  // and back to 1 at Detach. If the editor doesn't keep it, Detach brings it to 0.
  holder->Attach();
  add(holder);
  holder->Detach();
}

}  // namespace

void TGeneric_Render_Interface::add_break() { editor_->Interface()->Add_Break(); }
TUEC TGeneric_Render_Interface::add_eol() {
  editor_->Interface()->Add_EOL();
  // The result is {0, 0} whatever the editor did, so callers can't read success from it; add_tab
  // and add_text answer alike.
  return {0, 0};
}
void TGeneric_Render_Interface::add_horizontal_line() { editor_->Interface()->Add_Horizontal_Line(); }
void TGeneric_Render_Interface::add_hyphen() { editor_->Interface()->Add_Hyphen(); }
TUEC TGeneric_Render_Interface::add_tab() {
  editor_->Interface()->Add_Tab();
  return {0, 0};
}
void TGeneric_Render_Interface::add_tag(Ttag tag) { editor_->Interface()->Add_Tag(tag); }
TUEC TGeneric_Render_Interface::add_text(char* text, uint32_t length) {
  // An all-ones length is turned into the editor's -1 explicitly, while other lengths are passed
  // on as counts.
  editor_->Interface()->Add_Text(text, length == uint32_t(-1) ? -1 : int32_t(length));
  return {0, 0};
}
void TGeneric_Render_Interface::begin_paragraph(const Tparagraph_style_api* style) {
  // paragraph_key_ is read at this moment, so it must hold the right key before the paragraph
  // begins; a later change affects just the paragraphs that follow.
  editor_->Interface()->Add_Paragraph(style, paragraph_key_);
}
void TGeneric_Render_Interface::end_blink() { editor_->Interface()->End_Blink(); }
void TGeneric_Render_Interface::end_block(bool flag) { editor_->Interface()->End_Block(flag); }
void TGeneric_Render_Interface::end_strikethrough(int32_t value) { editor_->Interface()->End_Strikethrough(value); }
void TGeneric_Render_Interface::set_color(uint32_t colour) { editor_->Interface()->Add_Foreground(colour); }
void TGeneric_Render_Interface::set_direction(int32_t direction) { editor_->Interface()->Set_Direction(direction); }
void TGeneric_Render_Interface::start_blink() { editor_->Interface()->Start_Blink(); }
void TGeneric_Render_Interface::start_block(const Tnested_block_style* style) {
  // The editor takes the style by reference, so a null pointer can't be passed on and no block is
  // started for it.
  if (style) editor_->Interface()->Start_Block(*style);
}
void TGeneric_Render_Interface::start_strikethrough(int32_t value) { editor_->Interface()->Start_Strikethrough(value); }
void TGeneric_Render_Interface::add_page(int32_t page) { editor_->Interface()->Add_Page(page); }

void TGeneric_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  Pass_On(bitmap, [&](foundation::TXBitmap* b) { editor_->Interface()->Add_Bitmap(b); });
}
void TGeneric_Render_Interface::Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) {
  // A zero handle is ignored. Otherwise the new holder belongs to nobody until Add_Bitmap attaches
  // it, which is why it must go through there and not directly to the editor.
  if (bitmap) Add_Bitmap(new foundation::TXBitmap(bitmap));
}
void TGeneric_Render_Interface::Add_Indent(int32_t value, int32_t type) {
  // The number is cast unchecked, so it must be one of TIndent_Type's values; the decoration calls
  // treat TDecoration the same way.
  editor_->Interface()->Add_Indent(value, TIndent_Type(type));
}
void TGeneric_Render_Interface::Add_Object(TDisplay_Object* object) { editor_->Interface()->Add_Object(object); }
void TGeneric_Render_Interface::End_Decoration(int32_t decoration) {
  editor_->Interface()->End_Decoration(TDecoration(decoration));
}
void TGeneric_Render_Interface::Set_Background(foundation::TXBrush* brush) {
  // This goes to the display and not to Interface(), as Set_Font does too.
  Pass_On(brush, [&](foundation::TXBrush* b) { editor_->Display().Add_Background(b); });
}
void TGeneric_Render_Interface::Set_Background_Handle(platform::ui::GdiHandle brush) {
  if (brush) Set_Background(new foundation::TXBrush(brush));
}
void TGeneric_Render_Interface::Set_Bitmap_Fixed() { editor_->Interface()->Set_Bitmap_Fixed(); }
void TGeneric_Render_Interface::Set_Bitmap_Font() { editor_->Interface()->Set_Bitmap_Font(); }
void TGeneric_Render_Interface::Set_Bitmap_Stretch() { editor_->Interface()->Set_Bitmap_Stretch(); }
void TGeneric_Render_Interface::Set_Bitmap_Variable() { editor_->Interface()->Set_Bitmap_Variable(); }
void TGeneric_Render_Interface::Set_Font(foundation::TXFont* font) {
  Pass_On(font, [&](foundation::TXFont* f) { editor_->Display().Add_Font(f); });
}
void TGeneric_Render_Interface::Set_Font_Handle(platform::ui::GdiHandle font) {
  // The new holder's font takes the handle's description; the handle was handed over and goes.
  if (!font) return;
  auto* holder = new foundation::TXFont;
  // The description must be read before delete_object, since afterwards the handle names no font.
  // From here on the caller must not use the handle.
  holder->Font().set_description(platform::ui::font_of(font));
  platform::ui::delete_object(font);
  Set_Font(holder);
}
void TGeneric_Render_Interface::Set_Script(int32_t script) {
  // The three accepted values are 0 for normal text, 1 for subscript and 2 for superscript.
  // Another number throws EEditor before anything reaches the editor.
  switch (script) {
    case 0: editor_->Interface()->Add_Normal_Text(); break;
    case 1: editor_->Interface()->Add_SubScript(); break;
    case 2: editor_->Interface()->Add_SuperScript(); break;
    default: throw EEditor("Invalid Script type passed to render interface");
  }
}
void TGeneric_Render_Interface::Start_Decoration(int32_t decoration) {
  editor_->Interface()->Start_Decoration(TDecoration(decoration));
}

}  // namespace display
