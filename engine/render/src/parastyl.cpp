// Paragraph styles.
#include "engine_render/parastyl.h"

#include "engine_render/style_settings.h"

namespace {

// The text buffers that text_type and instance_name hand out, shared by every paragraph style.
std::string& text_type_buffer() {
  static std::string buffer;
  return buffer;
}
std::string& instance_name_buffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

bool Tparagraph_style::get_tabs(Ttab_set_base* out) const {
  if (_tabs.valid && out) out->set(&_tabs.value);
  return _tabs.valid;
}

bool Tparagraph_style::get_text_type(const char** out) const {
  if (_text_type.valid && out) *out = text_type();
  return _text_type.valid;
}

void Tparagraph_style::set_tabs(const Ttab_set_base* value) {
  _tabs.value.set(value);
  _tabs.valid = true;
}

Tparagraph_style_base& Tparagraph_style::operator+=(const Tparagraph_style_base& base) {
  const Tparagraph_style& o = style_of(base);
  _alignment += o._alignment;
  _direction += o._direction;
  _first += o._first;
  _margin_left += o._margin_left;
  _margin_right += o._margin_right;
  _margin_top += o._margin_top;
  _margin_bottom += o._margin_bottom;
  _margin_units += o._margin_units;
  _tabs += o._tabs;
  _text_type += o._text_type;
  return *this;
}

void Tparagraph_style::set(const Tparagraph_style_base& base) {
  const Tparagraph_style& o = style_of(base);
  if (&o == this) return;
  _alignment = o._alignment;
  _direction = o._direction;
  _first = o._first;
  _margin_left = o._margin_left;
  _margin_right = o._margin_right;
  _margin_top = o._margin_top;
  _margin_bottom = o._margin_bottom;
  _margin_units = o._margin_units;
  _tabs = o._tabs;
  _text_type = o._text_type;
  _instance_name = o._instance_name;
}

void Tparagraph_style::set_over(const Tparagraph_style_base& base) {
  const Tparagraph_style& o = style_of(base);
  _alignment.set_over(o._alignment);
  _direction.set_over(o._direction);
  _first.set_over(o._first);
  _margin_left.set_over(o._margin_left);
  _margin_right.set_over(o._margin_right);
  _margin_top.set_over(o._margin_top);
  _margin_bottom.set_over(o._margin_bottom);
  _margin_units.set_over(o._margin_units);
  _tabs.set_over(o._tabs);
  _text_type.set_over(o._text_type);
}

void Tparagraph_style::reset() {
  _alignment.reset();
  _direction.reset();
  _first.reset();
  _margin_left.reset();
  _margin_right.reset();
  _margin_top.reset();
  _margin_bottom.reset();
  _margin_units.reset();
  _tabs.reset();
  _text_type.reset();
}

uint32_t Tparagraph_style::load(const Tblob_base* blob, uint32_t position) {
  return load_style_record(blob, position, _alignment, _direction, _first, _margin_left,
                           _margin_right, _margin_top, _margin_bottom, _margin_units, _tabs,
                           _text_type);
}

TUEC Tparagraph_style::store(Tblob_base** blob) const {
  if (!*blob) *blob = _create_blob(0, 1024);
  if (!*blob) return {FACILITY_BLOB, BLOB_MEMORY_FAILURE};
  return store_style_record(*blob, _alignment, _direction, _first, _margin_left, _margin_right,
                            _margin_top, _margin_bottom, _margin_units, _tabs, _text_type);
}

void Tparagraph_style::set_default() {
  Tpersistent_data_manager_base* pdm = style_settings();
  Towned_blob record(pdm ? pdm->default_paragraph_style() : nullptr);
  Tsettings_record in(record.get());
  _alignment.set(static_cast<Talignment>(in.number()));
  _direction.set(static_cast<Ttext_direction>(in.number()));
  _first.set(in.number());
  _margin_left.set(in.number());
  _margin_right.set(in.number());
  _margin_top.set(in.number());
  _margin_bottom.set(in.number());
  _tabs.valid = in.flag();
  _text_type.set(in.text());
  Tblob_base* stored = nullptr;
  store(&stored);
  Towned_blob owner(stored);
  if (stored) load(stored, 0);
}

// The undefined style is the default style. The stored "Undefined Paragraph Style" value would
// only serve as the blob the default style is written into and loaded back from: storing empties
// it first, so its contents never reach the style. It is therefore not fetched; that fetch was a
// settings-store query for every undefined style run, and nothing another program stores there
// can change the result.
void Tparagraph_style::set_undefined() { set_default(); }

const char* Tparagraph_style::instance_name() const {
  instance_name_buffer() = _instance_name;
  return instance_name_buffer().c_str();
}

const char* Tparagraph_style::text_type() const {
  text_type_buffer() = _text_type.value;
  return text_type_buffer().c_str();
}
