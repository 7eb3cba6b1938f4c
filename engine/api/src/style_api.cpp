// The api wrappers of character styles, paragraph styles and tab sets.
#include "engine_api/style_api.h"

uint32_t Tcharacter_style_api::background() const {
  // The style's background() is not a const method although the colour is just read here; the cast
  // makes the call possible from a const method.
  return const_cast<Tcharacter_style&>(_character_style).background()->rgb();
}

uint32_t Tcharacter_style_api::foreground() const {
  return const_cast<Tcharacter_style&>(_character_style).foreground()->rgb();
}

void Tparagraph_style_api::set_alignment(uint32_t value) {
  const auto v = static_cast<Talignment>(value);
  // The setter takes a pointer, so the converted value needs a local with an address.
  _paragraph_style.set_alignment(&v);
}

void Tparagraph_style_api::set_text_direction(uint32_t value) {
  const auto v = static_cast<Ttext_direction>(value);
  _paragraph_style.set_direction(&v);
}

void Tparagraph_style_api::set_margin_units(uint32_t value) {
  const auto v = static_cast<Tmargin_units>(value);
  _paragraph_style.set_margin_units(&v);
}

Ttab_set_api* Tparagraph_style_api::get_tab_set() const {
  // Each call makes a new object, which the caller has to release.
  return new Ttab_set_api(_paragraph_style.tab_set());
}

void Tparagraph_style_api::set_tab_set(const Ttab_set_api* tabs) {
  const Ttab_set copy(tabs->tab_set_value());
  _paragraph_style.set_tabs(&copy);
}
