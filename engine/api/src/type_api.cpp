// The api wrappers of paragraph types and text types.
#include "engine_api/type_api.h"

namespace {

// Whether the attribute is set: the style's getter answers it, the value goes to scratch.
template <class Type, class Style, class Value>
bool is_set(const Type& style, bool (Style::*get)(Value*) const) {
  // The getter wants somewhere to put the value, so it gets a zeroed local that is then dropped.
  // Style is a parameter of its own because the getters are named through the style class, while
  // the object passed is a Tparagraph_type or Ttext_type.
  Value scratch{};
  return (style.*get)(&scratch);
}

// The style's colour as an RGB value, or the automatic colour when it equals the system colour.
uint32_t rgb_or_automatic(Tcolor_base* colour, Tcolor_base* (Tcolor_base::*system)()) {
  // No colour at all also reads as automatic.
  if (!colour) return Ttext_type_api::AUTOMATIC_COLOUR;
  // The system colour is chosen by a member pointer, so one helper serves the background
  // (Tcolor_Window) and the foreground (Tcolor_WindowText).
  Tcolor_base* reference = (colour->*system)();
  // The colours are compared by value: one set explicitly to the system colour reads as automatic
  // too. If no system colour is obtained, the RGB value is returned.
  if (reference && *colour == *reference) return Ttext_type_api::AUTOMATIC_COLOUR;
  return colour->rgb();
}

// Stores an RGB value through a colour object made for the call.
template <class Set>
void with_colour(uint32_t rgb, Set set) {
  // The setters of Ttext_type take a colour object, not a number. If none can be made, set is not
  // called and the attribute stays as it was.
  Tcolor_base* colour = _create_color_uint(rgb);
  if (!colour) return;
  set(colour);
  // The colour ends here, right after the call, so set must not keep the pointer.
  colour->DestroySelf();
}

}  // namespace

// ---- paragraph types ----

Tparagraph_type_api::Tparagraph_type_api(uint32_t work, const char* name, bool resolve)
    : _paragraph_type(Treference_work(work), name ? name : "", resolve) {}

uint32_t Tparagraph_type_api::get_alignment() { return _paragraph_type.alignment(); }
// Setters run their edit inside changed(), which hands the lambda the type to work on; an edit
// made directly on _paragraph_type would bypass it. The number is cast to the enumeration without
// a range check.
void Tparagraph_type_api::set_alignment(uint32_t value) {
  changed([&](Tparagraph_type& t) {
    // set_alignment() takes a pointer, so the converted value needs a local to point at.
    const auto v = static_cast<Talignment>(value);
    t.set_alignment(&v);
  });
}
// This relies on based_on_name() returning a reference to a stored string: the text of a temporary
// would be gone on return.
const char* Tparagraph_type_api::get_based_on() { return _paragraph_type.based_on_name().c_str(); }
void Tparagraph_type_api::set_based_on(const char* name) {
  // A null name is stored as an empty one.
  changed([&](Tparagraph_type& t) { t.set_based_on(name ? name : ""); });
}
// The api's indent is the attribute that the type calls "first"; set_indent(), indent_set() and
// reset_indent() go to it as well.
uint32_t Tparagraph_type_api::get_indent() { return _paragraph_type.first(); }
void Tparagraph_type_api::set_indent(uint32_t value) {
  changed([&](Tparagraph_type& t) { t.set_first(&value); });
}
// Margins pass through as plain numbers; nothing here converts them when the margin units change.
uint32_t Tparagraph_type_api::get_margin_left() { return _paragraph_type.margin_left(); }
void Tparagraph_type_api::set_margin_left(uint32_t value) {
  changed([&](Tparagraph_type& t) { t.set_margin_left(&value); });
}
uint32_t Tparagraph_type_api::get_margin_right() { return _paragraph_type.margin_right(); }
void Tparagraph_type_api::set_margin_right(uint32_t value) {
  changed([&](Tparagraph_type& t) { t.set_margin_right(&value); });
}
uint32_t Tparagraph_type_api::get_margin_top() { return _paragraph_type.margin_top(); }
void Tparagraph_type_api::set_margin_top(uint32_t value) {
  changed([&](Tparagraph_type& t) { t.set_margin_top(&value); });
}
uint32_t Tparagraph_type_api::get_margin_bottom() { return _paragraph_type.margin_bottom(); }
void Tparagraph_type_api::set_margin_bottom(uint32_t value) {
  changed([&](Tparagraph_type& t) { t.set_margin_bottom(&value); });
}
uint32_t Tparagraph_type_api::get_margin_units() { return _paragraph_type.margin_units(); }
void Tparagraph_type_api::set_margin_units(uint32_t value) {
  changed([&](Tparagraph_type& t) {
    const auto v = static_cast<Tmargin_units>(value);
    t.set_margin_units(&v);
  });
}
// Every call allocates a new wrapper that nothing here keeps, so the caller has to end it.
Ttab_set_api* Tparagraph_type_api::get_tab_set() {
  return new Ttab_set_api(_paragraph_type.tab_set());
}
void Tparagraph_type_api::set_tab_set(const Ttab_set_api* tabs) {
  // tabs must not be null. Its value is copied before the edit starts, so the lambda works on a
  // tab set of its own.
  const Ttab_set copy(tabs->tab_set_value());
  changed([&](Tparagraph_type& t) { t.set_tabs(&copy); });
}
uint32_t Tparagraph_type_api::get_text_direction() { return _paragraph_type.direction(); }
void Tparagraph_type_api::set_text_direction(uint32_t value) {
  changed([&](Tparagraph_type& t) {
    const auto v = static_cast<Ttext_direction>(value);
    t.set_direction(&v);
  });
}
const char* Tparagraph_type_api::get_text_type() { return _paragraph_type.text_type_name().c_str(); }
void Tparagraph_type_api::set_text_type(const char* name) {
  // Unlike set_based_on(), this passes a null name on unchanged.
  changed([&](Tparagraph_type& t) { t.set_text_type(name); });
}
void Tparagraph_type_api::add_normal() { _paragraph_type.set_normal(); }
// other is dereferenced, so it must not be null.
void Tparagraph_type_api::assign(const Tparagraph_type_api* other) {
  // The type's own assign hands the result to the cache.
  _paragraph_type.assign(other->_paragraph_type);
}
const char* Tparagraph_type_api::name() { return _paragraph_type.name().c_str(); }
// The plain getters return a value whether or not the attribute is set, so a client needs these
// queries to tell the two cases apart.
bool Tparagraph_type_api::alignment_set() { return is_set(_paragraph_type, &Tparagraph_style::get_alignment); }
bool Tparagraph_type_api::indent_set() { return is_set(_paragraph_type, &Tparagraph_style::get_first); }
bool Tparagraph_type_api::margin_left_set() { return is_set(_paragraph_type, &Tparagraph_style::get_margin_left); }
bool Tparagraph_type_api::margin_right_set() { return is_set(_paragraph_type, &Tparagraph_style::get_margin_right); }
bool Tparagraph_type_api::margin_top_set() { return is_set(_paragraph_type, &Tparagraph_style::get_margin_top); }
bool Tparagraph_type_api::margin_bottom_set() { return is_set(_paragraph_type, &Tparagraph_style::get_margin_bottom); }
bool Tparagraph_type_api::margin_units_set() { return is_set(_paragraph_type, &Tparagraph_style::get_margin_units); }
bool Tparagraph_type_api::tabs_set() { return _paragraph_type.tabs_set(); }
bool Tparagraph_type_api::text_direction_set() { return is_set(_paragraph_type, &Tparagraph_style::get_direction); }
// The name written to scratch is dropped; only the getter's answer counts.
bool Tparagraph_type_api::text_type_set() {
  const char* scratch = nullptr;
  return _paragraph_type.get_text_type(&scratch);
}
// The paragraph resets pass false and run inside changed(), while the text type's resets below are
// called directly and with no argument.
void Tparagraph_type_api::reset_alignment() { changed([](Tparagraph_type& t) { t.reset_alignment(false); }); }
void Tparagraph_type_api::reset_indent() { changed([](Tparagraph_type& t) { t.reset_first(false); }); }
void Tparagraph_type_api::reset_margin_left() { changed([](Tparagraph_type& t) { t.reset_margin_left(false); }); }
void Tparagraph_type_api::reset_margin_right() { changed([](Tparagraph_type& t) { t.reset_margin_right(false); }); }
void Tparagraph_type_api::reset_margin_top() { changed([](Tparagraph_type& t) { t.reset_margin_top(false); }); }
void Tparagraph_type_api::reset_margin_bottom() { changed([](Tparagraph_type& t) { t.reset_margin_bottom(false); }); }
void Tparagraph_type_api::reset_margin_units() { changed([](Tparagraph_type& t) { t.reset_margin_units(false); }); }
void Tparagraph_type_api::reset_tabs() { changed([](Tparagraph_type& t) { t.reset_tabs(false); }); }
void Tparagraph_type_api::reset_text_direction() { changed([](Tparagraph_type& t) { t.reset_direction(false); }); }
void Tparagraph_type_api::reset_text_type() { changed([](Tparagraph_type& t) { t.reset_text_type(false); }); }

// ---- text types ----

Ttext_type_api::Ttext_type_api(uint32_t work, const char* name, bool resolve)
    : _text_type(Treference_work(work), name ? name : "", resolve) {}

// An automatic background is the window colour, so that is the one compared; get_foreground()
// compares with the window text colour.
uint32_t Ttext_type_api::get_background() {
  return rgb_or_automatic(_text_type.background(), &Tcolor_base::Tcolor_Window);
}
void Ttext_type_api::set_background(uint32_t rgb) {
  // The outer lambda edits the type, the inner one receives the temporary colour, which has ended
  // again before changed() gets control back.
  changed([&](Ttext_type& t) { with_colour(rgb, [&](Tcolor_base* c) { t.set_background(c); }); });
}
bool Ttext_type_api::get_bold() { return _text_type.bold(); }
// The setter takes a pointer; value is a by-value parameter, so its address is good for the length
// of the call.
void Ttext_type_api::set_bold(bool value) { changed([&](Ttext_type& t) { t.set_bold(&value); }); }
const char* Ttext_type_api::get_font_name() { return _text_type.font(); }
void Ttext_type_api::set_font_name(const char* name) {
  changed([&](Ttext_type& t) { t.set_font(name); });
}
uint32_t Ttext_type_api::get_foreground() {
  return rgb_or_automatic(_text_type.foreground(), &Tcolor_base::Tcolor_WindowText);
}
void Ttext_type_api::set_foreground(uint32_t rgb) {
  changed([&](Ttext_type& t) { with_colour(rgb, [&](Tcolor_base* c) { t.set_foreground(c); }); });
}
bool Ttext_type_api::get_italic() { return _text_type.italic(); }
void Ttext_type_api::set_italic(bool value) { changed([&](Ttext_type& t) { t.set_italic(&value); }); }
int32_t Ttext_type_api::get_point_size() { return _text_type.size(); }
void Ttext_type_api::set_point_size(int32_t value) {
  changed([&](Ttext_type& t) { t.set_size(&value); });
}
uint32_t Ttext_type_api::get_script() { return _text_type.script(); }
void Ttext_type_api::set_script(uint32_t value) {
  changed([&](Ttext_type& t) {
    // As with the alignment, the cast lets numbers outside the enumeration through.
    const auto v = static_cast<Tscript_type>(value);
    t.set_script(&v);
  });
}
bool Ttext_type_api::get_strikethru() { return _text_type.strikethru(); }
void Ttext_type_api::set_strikethru(bool value) {
  changed([&](Ttext_type& t) { t.set_strikethru(&value); });
}
uint32_t Ttext_type_api::get_underline() { return _text_type.underline(); }
void Ttext_type_api::set_underline(uint32_t value) {
  changed([&](Ttext_type& t) {
    const auto v = static_cast<Tunderline>(value);
    t.set_underline(&v);
  });
}
const char* Ttext_type_api::get_based_on() { return _text_type.based_on_name().c_str(); }
void Ttext_type_api::set_based_on(const char* name) {
  changed([&](Ttext_type& t) { t.set_based_on(name ? name : ""); });
}
void Ttext_type_api::add_normal() { _text_type.set_normal(); }
void Ttext_type_api::assign(const Ttext_type_api* other) { _text_type.assign(other->_text_type); }
bool Ttext_type_api::background_set() {
  // get_background() fills an existing colour object, so is_set() with its plain zeroed value
  // cannot serve; a default colour is made as scratch.
  Tcolor_base* scratch = _create_color_default();
  // The && keeps the getter from being called with null. If no scratch colour could be made, the
  // attribute reads as not set.
  const bool set = scratch && _text_type.get_background(scratch);
  if (scratch) scratch->DestroySelf();
  return set;
}
bool Ttext_type_api::bold_set() { return is_set(_text_type, &Tcharacter_style::get_bold); }
bool Ttext_type_api::font_set() {
  const char* scratch = nullptr;
  return _text_type.get_font(&scratch);
}
bool Ttext_type_api::foreground_set() {
  Tcolor_base* scratch = _create_color_default();
  // Same steps as in background_set(): the answer is kept in a local, because scratch has to end
  // before the return.
  const bool set = scratch && _text_type.get_foreground(scratch);
  if (scratch) scratch->DestroySelf();
  return set;
}
bool Ttext_type_api::italic_set() { return is_set(_text_type, &Tcharacter_style::get_italic); }
bool Ttext_type_api::point_size_set() { return is_set(_text_type, &Tcharacter_style::get_size); }
bool Ttext_type_api::script_set() { return is_set(_text_type, &Tcharacter_style::get_script); }
bool Ttext_type_api::strike_set() { return is_set(_text_type, &Tcharacter_style::get_strikethru); }
bool Ttext_type_api::underline_set() { return is_set(_text_type, &Tcharacter_style::get_underline); }
void Ttext_type_api::background_reset() { _text_type.reset_background(); }
void Ttext_type_api::bold_reset() { _text_type.reset_bold(); }
void Ttext_type_api::font_reset() { _text_type.reset_font(); }
void Ttext_type_api::foreground_reset() { _text_type.reset_foreground(); }
void Ttext_type_api::italic_reset() { _text_type.reset_italic(); }
void Ttext_type_api::point_size_reset() { _text_type.reset_size(); }
void Ttext_type_api::script_reset() { _text_type.reset_script(); }
void Ttext_type_api::strikethru_reset() { _text_type.reset_strikethru(); }
void Ttext_type_api::underline_reset() { _text_type.reset_underline(); }
uint32_t Ttext_type_api::flags() { return _text_type.flags(); }
// changed() passes the lambda's result on, so the caller learns what the type answered; set_flag()
// and toggle_flag() work the same way.
bool Ttext_type_api::set_all_flags(uint32_t value) {
  return changed([&](Ttext_type& t) { return t.set_all_flags(value); });
}
// The range of index is left to the type; no check is made here.
bool Ttext_type_api::flag_is_set(int32_t index) { return _text_type.flag_is_set(index); }
bool Ttext_type_api::set_flag(int32_t index, bool value) {
  return changed([&](Ttext_type& t) { return t.set_flag(index, value); });
}
bool Ttext_type_api::toggle_flag(int32_t index) {
  return changed([&](Ttext_type& t) { return t.toggle_flag(index); });
}
