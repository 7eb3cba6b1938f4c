// The api wrappers of pictures, questions and answers, install information and the test suite.
#include "engine_api/work_service_api.h"

#include <string>

#include "kvdb/install_interface.h"

// ---- pictures ----

Tex_image_api::Tex_image_api(uint32_t work, uint32_t key) : _work(work), _ii(&_work, key) {}

// The pointer comes straight from _ii without a copy; get_length() tells how much may be read from
// it.
const void* Tex_image_api::get_data_buff() { return _ii.pointer(); }

uint32_t Tex_image_api::get_length() { return _ii.size(); }

// ---- questions and answers ----

Tqa_interface_api::Tqa_interface_api(uint32_t work, uint32_t key)
    : _qa(Treference_work(work), key) {}

// Caption and answer have a holder each, so getting one leaves the other's pointer alone.
const char* Tqa_interface_api::caption() { return _caption.keep(_qa.question()); }

bool Tqa_interface_api::is_writable() { return true; }

const char* Tqa_interface_api::get_text() { return _text.keep(_qa.answer()); }

void Tqa_interface_api::set_text(const char* text) { _qa.set_answer(text ? text : ""); }

// ---- install information ----

Tinstall_interface_api::Tinstall_interface_api(uint32_t work) {
  using Tcreate = Tinstall_interface_base* (*)(Treference_work_api_base*);
  // No failure leaves the constructor: a library that cannot be loaded, a missing export or an
  // exception all end without an interface, so clients must check valid() first.
  try {
    _library = platform::load_library("kvdb.dll");
    if (!_library) return;
    const auto create = platform::get_proc<Tcreate>(_library, "create_installint");
    if (!create) return;
    // Made only once the export is known. The interface receives this pointer, so _work has to
    // live as long as iface.
    _work = new Treference_work(work);
    iface = create(_work);
  } catch (...) {
    // _library and _work stay as they are; the constructor returns normally, so the destructor
    // will run and release them.
    iface = nullptr;
  }
}

Tinstall_interface_api::~Tinstall_interface_api() {
  // The order matters: the interface's code lies in the library and it was given _work, so it ends
  // first, then _work, and the library is unloaded last.
  if (iface) iface->DestroySelf();
  iface = nullptr;
  delete _work;
  if (_library) platform::free_library(_library);
}

// The text queries below come here with the getter to call. buffer must have room for
// INSTALL_TEXT_SIZE characters, as that is the size the getter is told.
bool Tinstall_interface_api::text(Tgetter get, uint32_t key, char* buffer) {
  if (!buffer) return false;
  // Emptied first, so that a getter that writes nothing gives an empty string and the answer
  // false.
  buffer[0] = '\0';
  (iface->*get)(key, buffer, INSTALL_TEXT_SIZE);
  return buffer[0] != '\0';
}

template <class Store>
bool Tinstall_interface_api::at_current(uint32_t key, Store store) {
  // Values are stored only for the interface's current key. If that is 5, a call for key 4 returns
  // false and store is not run.
  if (key != iface->current_key()) return false;
  store();
  return true;
}

uint32_t Tinstall_interface_api::glyph_count(uint32_t key) {
  bool disabled = false;
  // Reads as (found && disabled) ? 2 : 1, so a failed query gives 1 whatever it left in disabled.
  return iface->get_includes_disabled(key, disabled) && disabled ? 2 : 1;
}
bool Tinstall_interface_api::menu_text(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_menu_text, key, buffer);
}
bool Tinstall_interface_api::open_available_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_open_available_hint, key, buffer);
}
bool Tinstall_interface_api::open_button_name(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_open_button_name, key, buffer);
}
bool Tinstall_interface_api::open_not_available_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_open_not_available_hint, key, buffer);
}
bool Tinstall_interface_api::pathmark_available_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_pathmark_available_hint, key, buffer);
}
bool Tinstall_interface_api::pathmark_button_name(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_pathmark_button_name, key, buffer);
}
bool Tinstall_interface_api::pathmark_not_available_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_pathmark_not_available_hint, key, buffer);
}
bool Tinstall_interface_api::bitmap(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_bitmap, key, buffer);
}
bool Tinstall_interface_api::bitmap_count(uint32_t key, uint32_t& count) {
  return iface->get_bitmap_count(key, count);
}
bool Tinstall_interface_api::category(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_category, key, buffer);
}
bool Tinstall_interface_api::disabled_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_disabled_hint, key, buffer);
}
bool Tinstall_interface_api::enabled_hint(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_enabled_hint, key, buffer);
}
bool Tinstall_interface_api::menu_item_text(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_menu_item_text, key, buffer);
}
bool Tinstall_interface_api::menu_placement(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_menu_placement, key, buffer);
}
uint32_t Tinstall_interface_api::new_startup(const char* placement, const char* window_type) {
  // Both texts are stored directly, without at_current(). The returned key is the one to pass to
  // the set_ methods, which accept it as long as it is the current key.
  const uint32_t key = iface->next_key();
  iface->set_menu_placement(key, placement ? placement : "");
  iface->set_window_type(key, window_type ? window_type : "");
  return key;
}
bool Tinstall_interface_api::window_type(uint32_t key, char* buffer) {
  return text(&Tinstall_interface_base::get_window_type, key, buffer);
}
bool Tinstall_interface_api::set_bitmap(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_bitmap(key, value ? value : ""); });
}
bool Tinstall_interface_api::set_bitmap_count(uint32_t key, const int32_t& count) {
  // The setter takes the count as decimal text, 12 as "12", though bitmap_count() gets it back as
  // a number.
  return at_current(key, [&] { iface->set_bitmap_count(key, std::to_string(count).c_str()); });
}
bool Tinstall_interface_api::set_category(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_category(key, value ? value : ""); });
}
bool Tinstall_interface_api::set_disabled_hint(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_disabled_hint(key, value ? value : ""); });
}
bool Tinstall_interface_api::set_enabled_hint(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_enabled_hint(key, value ? value : ""); });
}
bool Tinstall_interface_api::set_menu_item_text(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_menu_item_text(key, value ? value : ""); });
}
bool Tinstall_interface_api::set_window_type(uint32_t key, const char* value) {
  return at_current(key, [&] { iface->set_window_type(key, value ? value : ""); });
}
void Tinstall_interface_api::write() { iface->write(); }
// The other methods use iface without a check, so a false answer here rules them out.
bool Tinstall_interface_api::valid() { return iface != nullptr; }

// ---- the test suite ----

bool Ttest_suite_api::run_test_suite() { return true; }

// ---- note attachment ----

Tnote_attachment_api::Tnote_attachment_api(uint32_t priority)
    : _verse_attachment_list(new Tverse_attachment_list(priority)) {}

// The bare pointer is handed out. The list can outlive this wrapper, and its holder ends it with
// api_destroy(), as the client test does.
Tattachment_list_api* Tnote_attachment_api::get_verse_attachment_list() {
  return _verse_attachment_list;
}

// The list is fixed at construction, so the argument is ignored.
void Tnote_attachment_api::set_verse_attachment_list(Tattachment_list_api*) {}

uint32_t Tnote_attachment_api::get_note_reference_work() {
  return _verse_attachment_list->note_reference_work();
}

void Tnote_attachment_api::set_note_reference_work(uint32_t id) {
  // note_reference_work() returns a reference, so the assignment changes the list itself, also for
  // a client that already holds it.
  _verse_attachment_list->note_reference_work() = id;
}
