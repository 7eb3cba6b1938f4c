#pragma once
// A note's text types kept through its editing. The engine marks where a text type begins (an
// embedding with the type's name) but ends it only by a change of style, so an editor filled from
// a rendered note holds no end, and written back as source every text type would run on to the end
// of its paragraph. Two filters close the circle:
//
// TText_Type_Ends stands between the engine and the editor's render interface while a note is put
// into the editor for editing. It remembers the style in force when a text type begins and adds an
// end embedding (ET_END_TEXT_TYPE) where the style falls back to it (or to the style of a type
// further out, closing every type in between). A type that begins before any text of its paragraph
// has no style before it: it ends at the first change away from its own style that does not follow
// the tag that begins a link (a link inside the type shows in a style of its own and comes back).
//
// TText_Type_Balance stands before the source writer: it drops an end that closes no type of its
// paragraph (the begin deleted with the words it stood before, or a range that starts inside a
// type), which the compiler would refuse. A type that begins or ends straight after a link's text
// closes the link first (the words' tag does that in rendered text), and the blanks that ended the
// link's text go between the link and the type's tag instead of into the link.
#include <cstdint>
#include <string>
#include <vector>

#include "app_display/forwarding_render_interface.h"

namespace app_script {

class TText_Type_Ends final : public display::TForwarding_Render_Interface {
 public:
  explicit TText_Type_Ends(display::TRender_Interface* target) : TForwarding_Render_Interface(target) {}

  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_paragraph() override;
  void add_embedding(Tembedding_id id, char* text) override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void set_style(const Tcharacter_style_api* style) override;

  // The look of a character style, as far as it shows.
  struct TLook {
    uint32_t Flags = 0, Background = 0, Foreground = 0, Script = 0, Underline = 0;
    int32_t Bold = 0, Italic = 0, Point_Size = 0;
    bool Strike = false;
    std::string Font_Name;
    bool operator==(const TLook& other) const;
    bool operator!=(const TLook& other) const { return !(*this == other); }
  };

 private:
  struct TLevel {
    bool Outer_Known = false, Own_Known = false;
    TLook Outer, Own;
  };
  void forget_paragraph();

  std::vector<TLevel> open_;
  bool have_current_ = false;
  TLook current_;
  bool after_tag_ = false;
  bool in_link_ = false;
};

class TText_Type_Balance final : public display::TForwarding_Render_Interface {
 public:
  explicit TText_Type_Balance(display::TRender_Interface* target) : TForwarding_Render_Interface(target) {}

  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_paragraph() override;
  void add_embedding(Tembedding_id id, char* text) override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;

 private:
  void give_held_blanks();
  void close_link();

  int32_t open_ = 0;
  bool in_link_ = false;
  int32_t held_blanks_ = 0;
};

}  // namespace app_script
