#pragma once
// The render interface: the renderer never draws, it calls back an interface that the caller
// supplies, one call per paragraph, style change, text run and marker. The 30 operations keep
// their fixed order, which every implementation (in the engine and in the programs) shares
// through this one declaration. The engine never destroys an interface: the caller owns it and
// lends it for one render.
#include <cstdint>
#include <cstring>

#include "engine_api/tag.h"
#include "engine_api/tapi.h"
#include "engine_kvcomp/embedding_ids.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"
#include "platform/export.h"

class Tcharacter_style_api;
class Tparagraph_style_api;
class Tuint_array_api_base;

enum Talignment : uint32_t {
  ALIGN_Default = 0,
  ALIGN_Left = 1,
  ALIGN_Right = 2,
  ALIGN_Center = 3,
  ALIGN_Full = 4,
};

enum Ttext_direction : uint32_t {
  Left_To_Right = 0,
  Right_To_Left = 1,
};

enum Tdisplayer_mode : uint32_t {
  DISPLAY_Default = 0,
  DISPLAY_Percentage = 1,
  DISPLAY_Fixed = 2,
  DISPLAY_Locked = 3,
  DISPLAY_Maximized = 4,
  DISPLAY_Fixed_Percentage = 5,
};

struct Tnested_block_mode {
  Tdisplayer_mode mode;
  int32_t value;
};

// The size of a table cell: width first, then height.
struct Tnested_block_style {
  Tnested_block_mode width;
  Tnested_block_mode height;
};

// A rectangle as the Windows API lays it out.
struct tagRECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The 30 operations in their fixed order. Operations the renderer never sends are part of the
// contract all the same; add_chapter_heading has a default body that sends the heading as text.
class ENGINE_INTERFACE Trender_interface_api {
 public:
  virtual void add_alignment(Talignment alignment) = 0;
  virtual void add_bitmap_index(int32_t index, uint32_t reference_work_id) = 0;
  virtual void add_break() = 0;
  virtual TUEC add_eol() = 0;
  virtual void add_horizontal_line() = 0;
  // The topic array lives only for the call: an interface copies what it keeps.
  virtual void add_hot_spot(const tagRECT* rect, const Tuint_array_api_base* topics) = 0;
  virtual void add_hyphen() = 0;
  virtual TUEC add_tab() = 0;
  virtual void add_tag(Ttag tag) = 0;
  virtual TUEC add_text(char* text, uint32_t length) = 0;
  // The style lives only for the call.
  virtual void begin_paragraph(const Tparagraph_style_api* style) = 0;
  virtual void end_blink() = 0;
  virtual void end_block(bool flag) = 0;
  virtual void end_paragraph() = 0;
  virtual void end_strikethrough(int32_t value) = 0;
  virtual int32_t get_version() = 0;
  virtual void render_complete() = 0;
  virtual void set_alignment(Talignment alignment) = 0;
  virtual void set_background_color(uint32_t colour) = 0;
  virtual void set_center_tag(Ttag tag) = 0;
  virtual void set_color(uint32_t colour) = 0;
  virtual void set_direction(int32_t direction) = 0;
  virtual void set_scale(int32_t x, int32_t y) = 0;
  // The complete current character style; it lives only for the call.
  virtual void set_style(const Tcharacter_style_api* style) = 0;
  virtual void start_blink() = 0;
  virtual void start_block(const Tnested_block_style* style) = 0;
  virtual void start_strikethrough(int32_t value) = 0;
  virtual void add_embedding(Tembedding_id id, char* value) = 0;
  virtual void add_page(int32_t page) = 0;
  // Defined here, so that a client that implements the interface needs nothing of the engine's.
  virtual void add_chapter_heading(char* text) {
    add_text(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
  }

 protected:
  Trender_interface_api() = default;
  Trender_interface_api(const Trender_interface_api&) = default;
  Trender_interface_api& operator=(const Trender_interface_api&) = default;
  ~Trender_interface_api() = default;
};

// The engine's own interface: collects the plain text of a render in a blob it borrows. Tabs and
// line ends become one blank each; every other marker is dropped; chapter headings arrive as
// text through the default body.
class Ttext_render_interface : public Trender_interface_api {
 public:
  explicit Ttext_render_interface(Tblob_base* blob) : blob(blob) {}

  void add_alignment(Talignment) override {}
  void add_bitmap_index(int32_t, uint32_t) override {}
  void add_break() override {}
  TUEC add_eol() override { return add_char(' '); }
  void add_horizontal_line() override {}
  void add_hot_spot(const tagRECT*, const Tuint_array_api_base*) override {}
  void add_hyphen() override {}
  TUEC add_tab() override { return add_char(' '); }
  void add_tag(Ttag) override {}
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api*) override {}
  void end_blink() override {}
  void end_block(bool) override {}
  void end_paragraph() override {}
  void end_strikethrough(int32_t) override {}
  int32_t get_version() override { return 2; }
  void render_complete() override {}
  void set_alignment(Talignment) override {}
  void set_background_color(uint32_t) override {}
  void set_center_tag(Ttag) override {}
  void set_color(uint32_t) override {}
  void set_direction(int32_t) override {}
  void set_scale(int32_t, int32_t) override {}
  void set_style(const Tcharacter_style_api*) override {}
  void start_blink() override {}
  void start_block(const Tnested_block_style*) override {}
  void start_strikethrough(int32_t) override {}
  void add_embedding(Tembedding_id, char*) override {}
  void add_page(int32_t) override {}

 private:
  TUEC add_char(char c);

  Tblob_base* blob;
};
