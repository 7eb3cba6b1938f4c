#include "app_display/virtual_editor_render_interface.h"

#include <QFont>
#include <cstdint>

#include "app_display/display.h"
#include "app_display/editor.h"
#include "app_display/iterator.h"
#include "app_display/object_types.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"

namespace display {

TVirtual_Editor_Render_Interface::TVirtual_Editor_Render_Interface(TEditor* editor, TGeneric_Iterator* source)
    : TGeneric_Render_Interface(editor), source_(source), editor_(editor) {}

void TVirtual_Editor_Render_Interface::begin_paragraph(const Tparagraph_style_api* style) {
  int32_t pair[2] = {0, 0};
  if (source_) {
    const Titerator_position at = source_->Get_Position();
    pair[0] = at.index;
    pair[1] = int32_t(at.key);
  }
  Set_Paragraph_Key(pair);
  TGeneric_Render_Interface::begin_paragraph(style);
}

void TVirtual_Editor_Render_Interface::add_tag(Ttag tag) {
  last_tag_ = tag;
  TGeneric_Render_Interface::add_tag(tag);
  if (tag.type == TAG_POPUP) Add_Popup_Marker();
}

void TVirtual_Editor_Render_Interface::Add_Popup_Marker() {
  // The font in force at the insertion point: the last font object at or before it, else the
  // program's default font.
  TDisplay& display = editor_->Display();
  int32_t at = display.Insertion_Point();
  TObject_Data data = 0;
  foundation::TXFont* in_force = nullptr;
  if (display.Find_Prior_Object(OT_Font, 0, at, data, INT32_MIN, INT32_MAX))
    in_force = reinterpret_cast<foundation::TXFont*>(data);
  foundation::TXFont* restored = in_force ? in_force : new foundation::TXFont;
  auto* marker = new foundation::TXFont;
  QFont description = restored->Font().description();
  QFont symbol;
  symbol.setFamily(QString::fromLatin1(POPUP_MARKER_FONT));
  if (description.pixelSize() > 0)
    symbol.setPixelSize(description.pixelSize());
  else
    symbol.setPointSizeF(description.pointSizeF());
  marker->Font().set_description(symbol);
  char glyph[] = {POPUP_MARKER_GLYPH, 0};
  if (platform::ui::font_has_glyph(marker->Font().handle(), uint8_t(POPUP_MARKER_GLYPH))) {
    Set_Font(marker);
    add_text(glyph, 1);
    Set_Font(restored);
  } else {
    // No installed font draws the symbol: a plain marker in the font in force, so the line keeps
    // the surrounding text's height.
    delete marker;
    if (!in_force) delete restored;
    char plain[] = {POPUP_MARKER_PLAIN, 0};
    add_text(plain, 1);
  }
  char blank[] = " ";
  add_text(blank, 1);
}

void TVirtual_Editor_Render_Interface::Add_Bitmap(foundation::TXBitmap* bitmap) {
  if (last_tag_.type != TAG_ANNOTATIONS) {
    Ttag tag = last_tag_;
    tag.type = TAG_BITMAP;
    add_tag(tag);
  }
  TGeneric_Render_Interface::Add_Bitmap(bitmap);
}

void TVirtual_Editor_Render_Interface::Set_Script(int32_t script) {
  if (script >= 0 && script <= 2) TGeneric_Render_Interface::Set_Script(script);
}

void TVirtual_Editor_Render_Interface::Soft_EOL() {
  throw EVirtual_Editor("TVirtual_Editor_Render_Interface.Soft_EOL called");
}

}  // namespace display
