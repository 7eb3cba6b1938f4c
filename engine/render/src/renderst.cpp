// The render stream.
#include "engine_render/renderst.h"

#include "engine_api/exceptions.h"
#include "engine_api/style_api.h"
#include "engine_kvcomp/adapters.h"
#include "kvutil/intset.h"

// textbldr() may give null; throwing here lets the other methods use _text_builder without a test.
Trender_stream::Trender_stream() : _text_builder(textbldr()) {
  if (!_text_builder) throw Xfatal("The render stream cannot make its text builder");
}

// The text builder is released through its own DestroySelf, not with delete.
Trender_stream::~Trender_stream() { _text_builder->DestroySelf(); }

// Text still in the builder is dropped, not sent, so a caller that wants it must flush first, as
// join_paragraphs does. Marking the style as changed makes the next text send its style again.
void Trender_stream::reset() {
  _style_builder.reset();
  _text_builder->reset();
  _style_changes = true;
}

// Sends only what is already text in the builder; a space that is still pending stays pending,
// unlike in _flush_all.
void Trender_stream::_flush() {
  if (_text_builder->size() != 0) flush();
}

// The style goes out before the text it applies to. With no text nothing is sent, so several style
// changes in a row cost one set_style with the last of them.
void Trender_stream::flush() {
  if (_text_builder->size() == 0) return;
  _render_style_changes();
  if (_interface)
    _interface->add_text(const_cast<char*>(_text_builder->to_pchar()), _text_builder->size());
  // Cleared even without an interface, so that unsent text does not pile up.
  _text_builder->clear();
}

// Turns a pending space into text first, so that it lands before the tab, line end or other item
// the caller adds next.
void Trender_stream::_flush_all() {
  _text_builder->add_pending_space();
  _flush();
}

void Trender_stream::_render_style_changes() {
  if (!_style_changes) return;
  _style_changes = false;
  if (!_interface) return;
  const Tcharacter_style_api style(_style_builder.current());
  _interface->set_style(&style);
}

void Trender_stream::add_tab() {
  _flush_all();
  if (_interface) _interface->add_tab();
}

void Trender_stream::add_eol() {
  _flush_all();
  if (_interface) _interface->add_eol();
}

void Trender_stream::add_horizontal_line() {
  _flush_all();
  if (_interface) _interface->add_horizontal_line();
}

void Trender_stream::set_alignment(Talignment alignment) {
  _flush_all();
  if (_interface) _interface->set_alignment(alignment);
}

void Trender_stream::set_direction(Ttext_direction direction) {
  _flush_all();
  if (_interface) _interface->set_direction(direction);
}

void Trender_stream::set_scale(uint32_t x, uint32_t y) {
  _flush_all();
  if (_interface) _interface->set_scale(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void Trender_stream::add_bitmap(uint32_t index, uint32_t work_id) {
  _flush_all();
  if (_interface) _interface->add_bitmap_index(static_cast<int32_t>(index), work_id);
}

// The topics are copied into an array that lives only until the interface's call returns. Null
// topics give an empty array, not a null one.
void Trender_stream::add_hot_spot(const tagRECT* rect, Tnumeric_array_base* topics) {
  _flush_all();
  if (!_interface) return;
  Tuint_array_api_base* copy = _create_ua_api(0, 16);
  if (!copy) return;
  if (topics)
    for (uint32_t i = 0, n = topics->count(); i < n; ++i) copy->append((*topics)[i]);
  _interface->add_hot_spot(rect, copy);
  copy->api_destroy();
}

void Trender_stream::add_tag(const Ttag* tag) {
  _flush();
  if (_interface) _interface->add_tag(*tag);
}

// The version is tested before the flush, so for an interface that cannot take embeddings the text
// around one stays in a single run.
void Trender_stream::add_embedding(Tembedding_id id, const std::string& value) {
  if (!_interface || _interface->get_version() <= 0) return;
  _flush_all();
  _interface->add_embedding(id, const_cast<char*>(value.c_str()));
}

void Trender_stream::add_page(int32_t page) {
  if (!_interface || _interface->get_version() < 2) return;
  _flush_all();
  _interface->add_page(page);
}

void Trender_stream::add_chapter_heading(char* text) {
  if (_interface) _interface->add_chapter_heading(text);
}

void Trender_stream::start_block(int32_t width) {
  const Tnested_block_style style{{DISPLAY_Fixed_Percentage, width}, {DISPLAY_Maximized, 1}};
  if (_interface) _interface->start_block(&style);
}

void Trender_stream::end_block(bool flag) {
  if (_interface) _interface->end_block(flag);
}

void Trender_stream::begin_paragraph(const Tparagraph_style_api* style) {
  _flush_all();
  if (_interface) {
    const Tparagraph_style_api copy(style ? style->paragraph_style_value() : Tparagraph_style());
    _interface->begin_paragraph(&copy);
  }
  // Makes the first text of the paragraph send its character style, even if that style has not
  // changed.
  _style_changes = true;
}

void Trender_stream::end_paragraph() {
  _flush_all();
  // _flush_all sends a style only along with text; this call also gives a changed style to a
  // paragraph that has none.
  _render_style_changes();
  if (_interface) _interface->end_paragraph();
}

void Trender_stream::join_paragraphs() {
  add_infix(' ');
  _flush_all();
  reset();
}

void Trender_stream::set_initial(const Tcharacter_style& type) {
  _style_builder.reset();
  _style_builder.set_initial(type);
}

void Trender_stream::begin_text_type(const Tcharacter_style& type, uint32_t priority) {
  // Text gathered so far belongs to the old style, so it must go out before the builder's style
  // changes.
  _flush_all();
  _style_builder.begin(type, priority);
  _style_changes = true;
}

void Trender_stream::end_text_type(uint32_t priority) {
  // A pending space is not forced out in the style that ends here.
  _flush();
  _style_builder.end(priority);
  _style_changes = true;
}
