#pragma once
// A rendered key turned back into the tagged text of the reference-work compiler: the render
// interface receives the calls a display would and appends to one string the compiler's text
// tags ("<PARAGRAPH:", "<TAB>", "<NL>", "<BIBLE:", "<BEGIN_HYPERTEXT>", "<IMAGE=" and the rest)
// and the text between them, every "<" of the text doubled. Commands that copy a passage as
// source markup, or show a key's markup, render the key through it and take the string.
//
// Links: a link tag makes its link pending; the text that follows becomes the link's shown
// text, and the link is written when the paragraph ends or another kind of link begins:
// "<NAME:label>" when the label and the shown text agree (a Bible link's label is its shown
// text), else "<BEGIN_HYPERTEXT><NAME:label>shown<END_HYPERTEXT>"; blanks that lead the shown
// text go before the link, and a link whose shown text is only blanks writes nothing.
//
// The image tag: "<IMAGE=/RW=\"FULL NAME\"/WIDTH=w/HEIGHT=h/BITSPIXEL=32/LENGTH=n BYTES>", the
// bytes being the picture's pixels at 32 bits (blue, green, red, 0), bottom row first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_display/render_interface.h"
#include "app_display/small_renderers.h"

namespace display {

class TKavrel_Render_Interface : public TRender_Interface {
 public:
  // The work being rendered (a catalogue index) and what resolves its tags (see
  // small_renderers.h); without a resolver a tag names its own work and value with no kind,
  // and link tags write nothing.
  explicit TKavrel_Render_Interface(int32_t work, TTag_Resolver resolver = nullptr);
  ~TKavrel_Render_Interface() override;

  const std::string& Get_Text() const { return output_; }
  // Frees the image and empties the output.
  void Clear();
  // The key of the last key tag (popup lists).
  int32_t Popup_Key() const { return popup_key_; }
  // Renders the popup a TAG_POPUP tag names, for the key, into the render interface given (the
  // source editor's data source does it); without it popups write nothing.
  std::function<void(int32_t key, const Ttag& tag, TRender_Interface& into)> Popup_Renderer;

  void add_break() override;
  TUEC add_eol() override;
  void add_horizontal_line() override;
  void add_hot_spot(const tagRECT* rectangle, const Tuint_array_api_base* values) override;
  TUEC add_tab() override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_paragraph() override;
  void end_block(bool flag) override;
  void start_block(const Tnested_block_style* style) override;
  void render_complete() override;
  void set_direction(int32_t right_to_left) override;
  void set_scale(int32_t x, int32_t y) override;
  void add_page(int32_t index) override;
  void add_embedding(Tembedding_id type, char* text) override;
  void Add_Bitmap(foundation::TXBitmap* bitmap) override;
  void Add_Bitmap_Handle(platform::ui::GdiHandle bitmap) override;

  // The link kinds, in the order they are looked at.
  enum TLink_Kind { LINK_BIBLE, LINK_TOPIC, LINK_STRONGS, LINK_PHOTO, LINK_OUTLINE, LINK_DATE_RANGE,
                    LINK_LOCATION, LINK_LAUNCH, LINK_COUNT };

 protected:
  // What the interface reads from the catalogue and the engine (tests give their own).
  virtual std::string Reference_Text(int32_t work, uint8_t kind, int32_t key);
  virtual std::string Work_Full_Name(int32_t work);
  virtual std::string Name_Table_Entry(int32_t work, uint32_t section, int32_t index, bool& has_table);
  virtual std::string Date_Text(int32_t work, int32_t key);
  virtual std::string Question_Text(int32_t work, uint32_t value);
  virtual std::string Symbol_Text(int32_t work, uint32_t value);
  virtual bool Reads_As_Bible_Reference(const std::string& line);

 private:
  struct TLink {
    bool pending = false;
    // A program launch has had text (whose leading blanks went before it).
    bool text_seen = false;
    std::string label, shown;
  };
  void close_table();
  void flush_links();
  void append_text(const std::string& text);
  void write_image(platform::ui::GdiHandle bitmap);
  std::string work_prefix(int32_t work);

  std::string output_;
  std::unique_ptr<foundation::TXBitmap, void (*)(foundation::TXBitmap*)> image_;
  TTag_Resolver resolver_;
  int32_t popup_key_ = 0;
  bool in_cell_ = false;
  bool table_open_ = false;
  int32_t last_embedding_ = -1;
  TLink links_[LINK_COUNT];
};

}  // namespace display
