#include "app_display/virtual_editor_render_interface.h"

#include "app_display/iterator.h"

namespace display {

TVirtual_Editor_Render_Interface::TVirtual_Editor_Render_Interface(TEditor* editor, TGeneric_Iterator* source)
    : TGeneric_Render_Interface(editor), source_(source) {}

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
