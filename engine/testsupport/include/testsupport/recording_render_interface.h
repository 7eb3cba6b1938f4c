#pragma once
// A render interface that records every call as one JSON object on a line of its own: "op" names
// the operation, the other members its arguments (and the result of get_version). Text arrives
// as UTF-8: runs in the font "VLDR Greek" or "VLDR Hebrew" are read through that layout, all other
// text as Windows-1252. This is the --json form of engine_probe and the form of the render goldens.
#include <cstdint>
#include <string>

#include "charsets/charsets.h"
#include "engine_render/render_interface.h"

class Trecording_render_interface : public Trender_interface_api {
 public:
  // The version that get_version answers (embeddings from 1 on, pages from 2 on).
  explicit Trecording_render_interface(int32_t version = 2) : version_(version) {}

  // Every call so far, one JSON line each.
  const std::string& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  void add_alignment(Talignment alignment) override;
  void add_bitmap_index(int32_t index, uint32_t reference_work_id) override;
  void add_break() override;
  TUEC add_eol() override;
  void add_horizontal_line() override;
  void add_hot_spot(const tagRECT* rect, const Tuint_array_api_base* topics) override;
  void add_hyphen() override;
  TUEC add_tab() override;
  void add_tag(Ttag tag) override;
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api* style) override;
  void end_blink() override;
  void end_block(bool flag) override;
  void end_paragraph() override;
  void end_strikethrough(int32_t value) override;
  int32_t get_version() override;
  void render_complete() override;
  void set_alignment(Talignment alignment) override;
  void set_background_color(uint32_t colour) override;
  void set_center_tag(Ttag tag) override;
  void set_color(uint32_t colour) override;
  void set_direction(int32_t direction) override;
  void set_scale(int32_t x, int32_t y) override;
  void set_style(const Tcharacter_style_api* style) override;
  void start_blink() override;
  void start_block(const Tnested_block_style* style) override;
  void start_strikethrough(int32_t value) override;
  void add_embedding(Tembedding_id id, char* value) override;
  void add_page(int32_t page) override;
  void add_chapter_heading(char* text) override;

  // The text of stored bytes in a font, as UTF-8.
  static std::string utf8_of(const std::string& font, const std::string& bytes);
  // A JSON string literal of UTF-8 text.
  static std::string quoted(const std::string& utf8);

 private:
  void line(const std::string& op, const std::string& members = "");

  int32_t version_;
  std::string font_;
  std::string lines_;
};
