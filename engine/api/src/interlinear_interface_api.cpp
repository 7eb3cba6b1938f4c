// The api wrapper of the interlinear view.
#include "engine_api/interlinear_interface_api.h"

// The five numbers go on in the same order to the wrapped interface object, which holds the view's
// state; the methods below forward to it. All five share one type, so the compiler cannot catch
// two swapped arguments.
Tinterlinear_interface_api::Tinterlinear_interface_api(uint32_t interlinear,
                                                       uint32_t transliterated, uint32_t strongs,
                                                       uint32_t alternate_strongs,
                                                       uint32_t parsings)
    : interface(interlinear, transliterated, strongs, alternate_strongs, parsings) {}

// Hands out the plain id instead of the object behind it, as source, target and parsings do, so
// API callers deal in numbers only.
uint32_t Tinterlinear_interface_api::interlinear() { return interface.interlinear().id(); }
bool Tinterlinear_interface_api::reverse_mapping() { return interface.reverse_mapping(); }
bool Tinterlinear_interface_api::reverse_source() { return interface.reverse_source(); }
bool Tinterlinear_interface_api::reverse_target() { return interface.reverse_target(); }
uint32_t Tinterlinear_interface_api::segment_count() { return interface.segment_count(); }
uint32_t Tinterlinear_interface_api::source() { return interface.source().id(); }
uint32_t Tinterlinear_interface_api::target() { return interface.target().id(); }
// Unwraps the verse to its bare key, the same form that set_verse takes.
uint32_t Tinterlinear_interface_api::verse() { return interface.verse().key; }
// The pointer is only passed on: this wrapper neither keeps a copy of its own nor deletes it.
void Tinterlinear_interface_api::set_render_interface(Trender_interface_api* ri) {
  interface.set_render_interface(ri);
}
void Tinterlinear_interface_api::set_reverse_mapping(bool flag) { interface.set_reverse_mapping(flag); }
void Tinterlinear_interface_api::set_reverse_source(bool flag) { interface.set_reverse_source(flag); }
void Tinterlinear_interface_api::set_reverse_target(bool flag) { interface.set_reverse_target(flag); }
void Tinterlinear_interface_api::set_show_9999_numbers(bool flag) {
  interface.set_show_9999_numbers(flag);
}
// Wraps the bare key in a Tbible_verse first. The bool is the wrapped object's own answer, passed
// back unchanged.
bool Tinterlinear_interface_api::set_verse(uint32_t verse_key) {
  return interface.set_verse(Tbible_verse(verse_key));
}
bool Tinterlinear_interface_api::show_9999_numbers() { return interface.show_9999_numbers(); }
// The segment number goes through as given, here and in the other render calls, so any range rule
// is applied by the wrapped object. Nothing is returned to the caller.
void Tinterlinear_interface_api::render_source(uint32_t segment) { interface.render_source(segment); }
void Tinterlinear_interface_api::render_target(uint32_t segment) { interface.render_target(segment); }
void Tinterlinear_interface_api::render_alternate_strongs(uint32_t segment) {
  interface.render_alternate_strongs(segment);
}
void Tinterlinear_interface_api::render_strongs(uint32_t segment) { interface.render_strongs(segment); }
void Tinterlinear_interface_api::render_transliterated(uint32_t segment) {
  interface.render_transliterated(segment);
}
// Parsings have a reverse flag of their own, apart from those for mapping, source and target.
bool Tinterlinear_interface_api::reverse_parsings() { return interface.reverse_parsings(); }
void Tinterlinear_interface_api::set_reverse_parsings(bool flag) {
  interface.set_reverse_parsings(flag);
}
void Tinterlinear_interface_api::render_parsings(uint32_t segment) {
  interface.render_parsings(segment);
}
// Asks the wrapped object instead of storing the constructor's argument here, so the value has a
// single holder.
uint32_t Tinterlinear_interface_api::parsings() { return interface.parsings().id(); }
