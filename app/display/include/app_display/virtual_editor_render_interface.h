#pragma once
// The render interface through which a virtual editor's data source writes one position into the
// inner editor. Everything passes on to the editor as with the generic render interface; what it
// adds is the paragraph position: every paragraph it begins is given the data source's position
// at that moment (index in the first half of the paragraph's key pair, key in the second), which
// is how the virtual editor knows where each loaded paragraph came from. A data source that
// renders several paragraphs for one key gives each its own index.
//
// It also remembers the last tag it was given, and puts a bitmap tag carrying that tag's value in
// front of every bitmap (unless the bitmap follows an annotations tag), so that a picture can be
// traced to its key. After a popup tag it adds a marker the reader can click: the page glyph of
// the symbol font "WingDings" (byte "3", drawn through the font's table in data/fonts with an
// installed font that has it) at the height of the surrounding text, or a plain "*" in the
// surrounding font when no installed font has the glyph; then one blank.
#include <cstdint>
#include <stdexcept>

#include "app_display/generic_render_interface.h"
#include "engine_navigate/iterator_position.h"

namespace display {

class TEditor;
class TGeneric_Iterator;

class EVirtual_Editor : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TVirtual_Editor_Render_Interface : public TGeneric_Render_Interface {
 public:
  // The popup marker: the symbol font, its byte, and the plain character used without it.
  static constexpr const char* POPUP_MARKER_FONT = "WingDings";
  static constexpr char POPUP_MARKER_GLYPH = '3';
  static constexpr char POPUP_MARKER_PLAIN = '*';

  TVirtual_Editor_Render_Interface(TEditor* editor, TGeneric_Iterator* source);

  TGeneric_Iterator* Source() const { return source_; }
  void Set_Source(TGeneric_Iterator* source) { source_ = source; }
  const Ttag& Last_Tag() const { return last_tag_; }

  // The source's position, then the generic paragraph start with it as the paragraph's key pair.
  void begin_paragraph(const Tparagraph_style_api* style) override;
  // Keeps the tag as the last tag, then passes it on; a popup tag is followed by its marker and a
  // blank.
  void add_tag(Ttag tag) override;
  // A bitmap tag with the last tag's value, offset and work first (not after an annotations tag).
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  // 0, 1 and 2 as the generic interface; any other value changes nothing.
  void Set_Script(int32_t script) override;
  // No data source of a virtual editor asks for a soft line end: raises EVirtual_Editor
  // "TVirtual_Editor_Render_Interface.Soft_EOL called".
  void Soft_EOL() override;

 private:
  void Add_Popup_Marker();
  TGeneric_Iterator* source_;
  TEditor* editor_;
  Ttag last_tag_{};
};

// The position a paragraph's key pair holds (index, key).
inline Titerator_position Position_Of_Key_Pair(const int32_t pair[2]) {
  return Titerator_position(uint32_t(pair[1]), pair[0]);
}

}  // namespace display
