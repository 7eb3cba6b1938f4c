#pragma once
// The render stream: stands between the renderer and the caller's render interface. Words and
// punctuation gather in a text builder and leave as whole text runs; the current character style
// (the style builder's) is sent lazily, once before the first run after a change; markers first
// flush the gathered text, so that text and markers reach the interface in document order.
//
// Flushing comes in two strengths: _flush_all first writes a blank owed after the last word,
// _flush leaves it owed, so that it goes out at the start of the next run. Tags and the end of a
// text type use _flush: a tag arrives before the blank after the word it follows, and the blank
// after a styled word goes out in the next (unstyled) run.
#include <cstdint>
#include <string>

#include "engine_kvcomp/embedding_ids.h"
#include "engine_kvcomp/textbldr.h"
#include "engine_render/charstyl.h"
#include "engine_render/render_interface.h"
#include "engine_render/stylebld.h"
#include "kvutil/numarray.h"
#include "kvutil/words.h"

class Tparagraph_style_api;

class Trender_stream {
 public:
  Trender_stream();
  ~Trender_stream();
  Trender_stream(const Trender_stream&) = delete;
  Trender_stream& operator=(const Trender_stream&) = delete;

  // Borrowed until the next set_interface.
  void set_interface(Trender_interface_api* ri) { _interface = ri; }
  Trender_interface_api* interface() const { return _interface; }
  // The style builder and the text builder start afresh; the style counts as changed.
  void reset();

  // Gathered text (the text builder's operations; its results are ignored).
  void add_word(const char* text) { _text_builder->add_word(text); }
  void add_text(const char* text) { _text_builder->add_text(text); }
  void add_infix(char c) { _text_builder->add_infix(c); }
  void add_prefix(char c) { _text_builder->add_prefix(c); }
  void add_standalone(char c) { _text_builder->add_standalone(c); }
  void add_suffix(char c) { _text_builder->add_suffix(c); }
  void set_word_mode(Tword_mode mode) { _text_builder->set_word_mode(mode); }

  // Sends the gathered text, if any, after a pending style change.
  void flush();

  // Markers: each first flushes everything (the owed blank included).
  void add_tab();
  void add_eol();
  void add_horizontal_line();
  void set_alignment(Talignment alignment);
  void set_direction(Ttext_direction direction);
  void set_scale(uint32_t x, uint32_t y);
  void add_bitmap(uint32_t index, uint32_t work_id);
  // The interface receives a copy of the topics, destroyed after the call.
  void add_hot_spot(const tagRECT* rect, Tnumeric_array_base* topics);
  // Flushes without the owed blank.
  void add_tag(const Ttag* tag);
  // Only for an interface of version 1 and up; otherwise nothing, not even a flush.
  void add_embedding(Tembedding_id id, const std::string& value);
  // Only for an interface of version 2 and up; otherwise nothing, not even a flush.
  void add_page(int32_t page);
  // Directly, without flushing.
  void add_chapter_heading(char* text);
  void start_block(int32_t width);
  void end_block(bool flag);

  // The interface receives a copy of the style for the call; the style counts as changed.
  void begin_paragraph(const Tparagraph_style_api* style);
  void end_paragraph();
  // The next paragraph goes on after one blank, without a paragraph end, with the style builder
  // back at the default.
  void join_paragraphs();
  // The paragraph's initial style (its text type's character style).
  void set_initial(const Tcharacter_style& type);
  void begin_text_type(const Tcharacter_style& type, uint32_t priority);
  // Flushes without the owed blank, then closes the priority.
  void end_text_type(uint32_t priority);

  const Tstyle_builder& style_builder() const { return _style_builder; }
  bool style_changes() const { return _style_changes; }

 private:
  void _flush();
  void _flush_all();
  void _render_style_changes();

  Trender_interface_api* _interface = nullptr;
  Tstyle_builder _style_builder;
  bool _style_changes = false;
  Ttext_builder_base* _text_builder;
};
