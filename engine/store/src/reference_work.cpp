/*
 * Gives callers a light handle on a reference work: the object holds an id, and the work behind it
 * is looked up in the global manager on each call. Most plain methods forward to that work, while
 * the api_ methods adapt them to caller buffers, C strings and wrapper objects. Full and short
 * names are known to the manager as well as stored in the work, so writes and deletes of those two
 * items pass through here to update both. Symbols and the dynamic calls go to a separate archive
 * companion, opened anew for each call.
 */
#include "engine_store/reference_work.h"

#include <cstring>
#include <memory>

#include "engine_api/exceptions.h"
#include "engine_api/string_table_api.h"
#include "engine_refs/text.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/general_data.h"
#include "engine_store/kar_interface.h"
#include "engine_store/record_values.h"
#include "engine_store/static_reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

namespace {

// Stands as both the full and the short name of the id UNQUALIFIED_REFERENCE_WORK.
constexpr const char* UNQUALIFIED_NAME = "UNQUALIFIED#";

// Turns an absent manager into an exception, so the forwarding methods need no null test of their
// own.
Treference_work_manager& manager() {
  if (!ReferenceWorkManager) throw Xout_of_bounds("Invalid id.");
  return *ReferenceWorkManager;
}

// The text of a blob or buffer that a caller writes as a name: up to its first zero.
std::string name_text(const void* data, uint32_t size) {
  // strnlen keeps the scan within size, so a name without a terminator is taken whole, while the
  // bytes "Abc", zero, "xyz" give "Abc".
  if (!data || size == 0) return {};
  const char* p = static_cast<const char*>(data);
  return std::string(p, strnlen(p, size));
}

}  // namespace

// The pointer is fetched for each call and not kept in the handle, so the manager alone decides
// which work an id stands for at that moment.
Tabstract_reference_work_base* Treference_work::r() const { return manager().get(_id); }

int32_t Treference_work::compare_keys(uint32_t s, uint32_t k1, uint32_t k2) const {
  return r()->compare_keys(s, k1, k2);
}
uint32_t Treference_work::data_size(uint32_t s, uint32_t k) const { return r()->data_size(s, k); }
uint32_t Treference_work::first_key(uint32_t s) const { return r()->first_key(s); }
uint32_t Treference_work::first_physical_key(uint32_t s) const {
  return r()->first_physical_key(s);
}
uint32_t Treference_work::last_key(uint32_t s) const { return r()->last_key(s); }
uint32_t Treference_work::last_physical_key(uint32_t s) const { return r()->last_physical_key(s); }
uint32_t Treference_work::next_key(uint32_t s, uint32_t k) const { return r()->next_key(s, k); }
uint32_t Treference_work::next_physical_key(uint32_t s, uint32_t k) const {
  return r()->next_physical_key(s, k);
}
uint32_t Treference_work::prior_key(uint32_t s, uint32_t k) const { return r()->prior_key(s, k); }
uint32_t Treference_work::prior_physical_key(uint32_t s, uint32_t k) const {
  return r()->prior_physical_key(s, k);
}
uint32_t Treference_work::index_to_key(uint32_t s, uint32_t i, uint32_t base) const {
  return r()->index_to_key(s, i, base);
}
int32_t Treference_work::key_to_index(uint32_t s, uint32_t k, uint32_t base) const {
  return r()->key_to_index(s, k, base);
}
uint32_t Treference_work::key_count(uint32_t s, uint32_t first, uint32_t last) const {
  return r()->key_count(s, first, last);
}
bool Treference_work::key_is_in_range(uint32_t s, uint32_t k, uint32_t first,
                                      uint32_t last) const {
  return r()->key_is_in_range(s, k, first, last);
}
bool Treference_work::has_data(uint32_t s, uint32_t k) const { return r()->has_data(s, k); }
bool Treference_work::has_section(uint32_t s) const { return r()->has_section(s); }
bool Treference_work::has_presearch_data() const { return r()->has_presearch_data(); }
bool Treference_work::read(uint32_t s, uint32_t k, Tblob_base* blob) const {
  return r()->read(s, k, blob);
}
bool Treference_work::read(uint32_t s, uint32_t k, void* buffer, uint32_t size) const {
  return r()->read(s, k, buffer, size);
}
bool Treference_work::read_only() const { return r()->read_only(); }
bool Treference_work::set_read_only(bool flag) const { return r()->set_read_only(flag); }
Tstrtable_base* Treference_work::string_table(uint32_t s) const { return r()->string_table(s); }
bool Treference_work::flush_string_tables() const { return r()->flush_string_tables(); }
void Treference_work::load_common_values() const { r()->load_common_values(); }
bool Treference_work::is_optimized() const { return r()->is_optimized(); }
void Treference_work::optimize(Tnumeric_array_base* codes) const { r()->optimize(codes); }
void Treference_work::deoptimize(Tnumeric_array_base* codes) const { r()->deoptimize(codes); }
void Treference_work::verse_range_index_list(uint32_t verse, Tnumeric_array_base* list) const {
  r()->verse_range_index_list(verse, list);
}
Tverse_range_array_base* Treference_work::verse_range_array() const {
  return r()->verse_range_array();
}
Tverse_range_base* Treference_work::key_to_verse_range(uint32_t key) const {
  return r()->key_to_verse_range(key);
}
uint32_t Treference_work::verse_range_to_index(Tverse_range_base* range) const {
  return r()->verse_range_to_index(range);
}
std::string Treference_work::file_name() const { return r()->file_name(); }
std::string Treference_work::group_name() const { return r()->group_name(); }
// Tests the manager pointer itself instead of calling manager(), so the answer is false, not an
// exception, when there is no manager. Ids are valid from 0 up to one less than the manager's
// count.
bool Treference_work::is_valid() const {
  return ReferenceWorkManager && _id < ReferenceWorkManager->count();
}
bool Treference_work::is_static() const { return manager().is_static_reference_work(_id); }

// Items 7 and 22 name the work in the manager: the manager learns a new name before the work
// stores it.
bool Treference_work::write(uint32_t s, uint32_t k, Tblob_base* blob) const {
  // Only these two general-data items concern the manager; a write to another item or section goes
  // straight to the work.
  if (s == SECTION_GENERAL_DATA && (k == GD_FULL_NAME || k == GD_SHORT_NAME)) {
    // A null or empty blob gives the manager an empty name.
    const std::string text =
        blob && blob->size() ? name_text(blob->pointer(0), blob->size()) : std::string();
    if (k == GD_FULL_NAME)
      manager().update_full_name(text.c_str(), _id);
    else
      manager().update_short_name(text.c_str(), _id);
  }
  // The result is that of the work's own write; the name update before it does not show in it.
  return r()->write(s, k, blob);
}

// Must keep the same name handling as the blob overload above, since set_item and the buffer form
// of api_write come through here.
bool Treference_work::write(uint32_t s, uint32_t k, const void* data, uint32_t size) const {
  if (s == SECTION_GENERAL_DATA && (k == GD_FULL_NAME || k == GD_SHORT_NAME)) {
    const std::string text = name_text(data, size);
    if (k == GD_FULL_NAME)
      manager().update_full_name(text.c_str(), _id);
    else
      manager().update_short_name(text.c_str(), _id);
  }
  return r()->write(s, k, data, size);
}

bool Treference_work::delete_key(uint32_t s, uint32_t k) const {
  // The manager's copy of the name is emptied before the item goes, so it does not go on listing a
  // name that the work no longer stores.
  if (s == SECTION_GENERAL_DATA && k == GD_FULL_NAME) manager().update_full_name("", _id);
  if (s == SECTION_GENERAL_DATA && k == GD_SHORT_NAME) manager().update_short_name("", _id);
  return r()->delete_key(s, k);
}

std::string Treference_work::full_name() const {
  // This id is answered before the manager is asked, so it has a name even when no manager exists.
  if (_id == UNQUALIFIED_REFERENCE_WORK) return UNQUALIFIED_NAME;
  return manager().full_name(_id);
}

std::string Treference_work::short_name() const {
  if (_id == UNQUALIFIED_REFERENCE_WORK) return UNQUALIFIED_NAME;
  return manager().short_name(_id);
}

// Adds the range and makes sure it has a commentary record. A null text is parsed as an empty one.
uint32_t Treference_work::api_add_verse_range(const char* text) {
  Tverse_range range(text ? std::string_view(text) : std::string_view());
  const uint32_t key = add_verse_range(&range);
  // A new range gets a one-byte blank as its commentary, because api_verse_range_as_text gives
  // text only for keys with data in this section. Commentary that is already there is left as it
  // is.
  if (!has_data(SECTION_VERSE_RANGE_COMMENTARY, key)) {
    const char blank = ' ';
    write(SECTION_VERSE_RANGE_COMMENTARY, key, &blank, 1);
  }
  return key;
}

// The stored bytes go to the buffer as read delivers them, not through copy_bounded as the names
// do. A text stored by set_item brings its own terminating zero.
bool Treference_work::api_author(char* buffer, uint32_t size) {
  return read(SECTION_GENERAL_DATA, GD_AUTHOR, buffer, size);
}

int32_t Treference_work::api_compare_keys(uint32_t s, uint32_t k1, uint32_t k2) {
  return compare_keys(s, k1, k2);
}
uint32_t Treference_work::api_data_size(uint32_t s, uint32_t k) { return data_size(s, k); }

// The archive companion is not available yet: it answers as a work without data.
// The archive companion of the work, for one call.
std::unique_ptr<Tkar_interface> Treference_work::companion() const {
  // The caller owns the object. In the one-line methods below it lives until the end of the return
  // expression, so each of those calls works on a fresh companion.
  return std::make_unique<Tkar_interface>(Tkar_interface::without_extension(file_name()));
}

uint32_t Treference_work::api_dynamic_data_size(uint32_t section, uint32_t key) {
  return companion()->data_size(section, key);
}

bool Treference_work::api_has_section_dynamic(uint32_t section) {
  return companion()->has_section(section);
}

bool Treference_work::api_read_dynamic(uint32_t section, uint32_t key, void* buffer,
                                       uint32_t size) {
  return companion()->read(section, key, buffer, size);
}

Tstring_table_api_base* Treference_work::api_string_table_dynamic(uint32_t section) {
  Tstrtable_base* table = companion()->string_table(section);
  return table ? new Tstring_table_api(table, false, can_sort_section(section)) : nullptr;
}

// Defines or redefines a symbol. The name's index in the SECTION_SYMBOL_NAMES table is the key of
// its definition in SECTION_SYMBOLS. The result says whether the name existed before the call, not
// whether the definition was written: the first definition of a name returns false, a later one
// true.
bool Treference_work::api_set_symbol(const char* name, const char* definition) {
  const std::string symbol = name ? name : "";
  const std::string value = definition ? definition : "";
  // One companion serves all the steps, so the index found or added and the write that uses it
  // belong to the same object.
  const std::unique_ptr<Tkar_interface> kar = companion();
  bool found = false;
  uint32_t index = NO_KEY;
  if (kar->has_section(SECTION_SYMBOL_NAMES)) {
    Tstrtable_base* names = kar->string_table(SECTION_SYMBOL_NAMES);
    index = names->index(symbol.c_str());
    found = names->has_index(index);
  }
  // Only an unknown name is added, and its index is then asked for again, as the earlier lookup
  // was made without it.
  if (!found && kar->string_table_add(SECTION_SYMBOL_NAMES, symbol.c_str()))
    index = kar->string_table(SECTION_SYMBOL_NAMES)->index(symbol.c_str());
  // The table is fetched again because the section may not have existed before the add. The
  // has_index test then guards the write, since after a failed add the index is still NO_KEY or
  // what the earlier lookup returned.
  Tstrtable_base* names = kar->string_table(SECTION_SYMBOL_NAMES);
  if (names && names->has_index(index))
    kar->write(SECTION_SYMBOLS, index, value.c_str(), uint32_t(value.size() + 1));
  return found;
}

// Goes through delete_key and not straight to the work, so deleting a name item also clears it in
// the manager.
bool Treference_work::api_delete_key(uint32_t s, uint32_t k) { return delete_key(s, k); }

void Treference_work::api_file_name(char* buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  const std::string name = file_name();
  // Clearing the whole buffer first is what terminates a name shorter than size, as the copy below
  // moves only the name's own bytes.
  std::memset(buffer, 0, size);
  std::memcpy(buffer, name.data(), std::min<size_t>(name.size(), size));
}

uint32_t Treference_work::api_first_key(uint32_t s) { return first_key(s); }

bool Treference_work::api_get_publisher_view() { return manager().get_publisher_view(_id); }

// Works in two steps: with a null buffer, size receives the length of the name without a
// terminating zero; with a buffer, size is read as its capacity. A null size does nothing.
void Treference_work::api_group_name(char* buffer, uint32_t* size) {
  if (!size) return;
  const std::string text = group_name();
  if (!buffer) {
    *size = uint32_t(text.size());
    return;
  }
  refs_text::copy_bounded(text, buffer, *size);
}

bool Treference_work::api_has_data(uint32_t s, uint32_t k) { return has_data(s, k); }
bool Treference_work::api_has_section(uint32_t s) { return has_section(s); }
uint32_t Treference_work::api_index_to_key(uint32_t s, uint32_t i, uint32_t base) {
  return index_to_key(s, i, base);
}
uint32_t Treference_work::api_key_count(uint32_t s, uint32_t first, uint32_t last) {
  return key_count(s, first, last);
}
int32_t Treference_work::api_key_to_index(uint32_t s, uint32_t k, uint32_t base) {
  return key_to_index(s, k, base);
}
uint32_t Treference_work::api_last_key(uint32_t s) { return last_key(s); }

// Returns 0 for a missing record, one shorter than four bytes or a failed read. The scale is
// stored little-endian: the bytes 50 C3 00 00 (hex) give 50000.
uint32_t Treference_work::api_map_scale(uint32_t key) {
  if (!has_data(SECTION_MAP_SCALE, key)) return 0;
  uint8_t word[4];
  if (data_size(SECTION_MAP_SCALE, key) < 4 || !read(SECTION_MAP_SCALE, key, word, 4)) return 0;
  return platform::get_le32(word);
}

// Gives the full name; api_short_name gives the other one.
void Treference_work::api_name(char* buffer, uint32_t size) { refs_text::copy_bounded(full_name(), buffer, size); }
uint32_t Treference_work::api_next_key(uint32_t s, uint32_t k) { return next_key(s, k); }
uint32_t Treference_work::api_prior_key(uint32_t s, uint32_t k) { return prior_key(s, k); }
bool Treference_work::api_read(uint32_t s, uint32_t k, void* buffer, uint32_t size) {
  return read(s, k, buffer, size);
}
bool Treference_work::api_read_only() { return read_only(); }

// Draws nothing when the stored codes cannot be read.
void Treference_work::api_render(uint32_t s, uint32_t k, Trender_interface_api* ri,
                                 bool view_source) {
  Tscoped_array codes;
  if (!read_stored_codes(*this, s, k, *codes.get())) return;
  // The renderer is handed the deoptimized codes, so this step has to come between the read and
  // the render call.
  deoptimize(codes.get());
  RecordRenderer->render_record(*this, codes.get(), ri, view_source);
}

namespace {

// Stores a text with its terminating zero as a general-data item.
void set_item(const Treference_work& work, uint32_t item, const char* text) {
  // A null text is stored as an empty one, a single zero byte, and "Abc" takes 4 bytes. Calling
  // the handle's write, not the stored work's, is what lets api_set_full_name and
  // api_set_short_name reach the manager.
  const std::string value = text ? text : "";
  work.write(SECTION_GENERAL_DATA, item, value.c_str(), uint32_t(value.size() + 1));
}

}  // namespace

void Treference_work::api_set_author(const char* text) { set_item(*this, GD_AUTHOR, text); }
void Treference_work::api_set_short_copyright(const char* text) {
  set_item(*this, GD_SHORT_COPYRIGHT, text);
}
void Treference_work::api_set_full_name(const char* text) { set_item(*this, GD_FULL_NAME, text); }
void Treference_work::api_set_short_name(const char* text) {
  set_item(*this, GD_SHORT_NAME, text);
}

// Handed to the manager under the work's id, where the setters above write a general-data item.
void Treference_work::api_set_publisher_view(bool flag) {
  manager().set_publisher_view(_id, flag);
}

bool Treference_work::api_set_read_only(bool flag) { return set_read_only(flag); }

bool Treference_work::api_short_copyright(char* buffer, uint32_t size) {
  return read(SECTION_GENERAL_DATA, GD_SHORT_COPYRIGHT, buffer, size);
}

void Treference_work::api_short_name(char* buffer, uint32_t size) {
  refs_text::copy_bounded(short_name(), buffer, size);
}

void Treference_work::api_startup(char* buffer, uint32_t size) {
  Tscoped_blob blob;
  // Without startup data the caller's buffer is left untouched, so a caller has to set it
  // beforehand to tell the two cases apart.
  if (!read(SECTION_GENERAL_DATA, GD_STARTUP, blob.get()) || !blob->has_data()) return;
  refs_text::copy_bounded(blob.text(), buffer, size);
}

Tstring_table_api_base* Treference_work::api_string_table(uint32_t s) {
  // Each call allocates a new wrapper and keeps no pointer to it here.
  return new Tstring_table_api(string_table(s), false, can_sort_section(s));
}

bool Treference_work::api_timeline_horizontal() {
  Tscoped_blob blob;
  // Horizontal is the default when the item is missing. Once it is stored, only the word
  // HORIZONTAL, in any letter case, gives true.
  if (!read(SECTION_GENERAL_DATA, GD_TIMELINE_ORIENTATION, blob.get())) return true;
  return platform::ascii_upper(blob.text()) == "HORIZONTAL";
}

// Only looks the range up, where api_add_verse_range adds it. A null text is parsed as an empty
// one.
uint32_t Treference_work::api_verse_range_key(const char* text) {
  Tverse_range range(text ? std::string_view(text) : std::string_view());
  return verse_range_to_index(&range);
}

void Treference_work::api_verse_range_as_text(uint32_t key, char* buffer, uint32_t size) {
  std::string text;
  // A key without commentary data, or one whose range is not valid, leaves the text empty, and
  // that empty text is still copied to the buffer.
  if (has_data(SECTION_VERSE_RANGE_COMMENTARY, key)) {
    Tverse_range_base* range = key_to_verse_range(key);
    if (range->is_valid()) text = range_of(range).as_text(0xFFFFFFFFu);
    // The range object is released here once its text has been taken, whether or not it was valid.
    range->DestroySelf();
  }
  refs_text::copy_bounded(text, buffer, size);
}

bool Treference_work::api_write(uint32_t s, uint32_t k, const void* data, uint32_t size) {
  return write(s, k, data, size);
}
bool Treference_work::api_flush_string_tables() { return flush_string_tables(); }
void Treference_work::api_load_common_values() { load_common_values(); }
bool Treference_work::api_read(uint32_t s, uint32_t k, Tblob_base* blob) {
  return read(s, k, blob);
}
Tstrtable_base* Treference_work::api_string_table_strtable(uint32_t s) { return string_table(s); }
bool Treference_work::api_write(uint32_t s, uint32_t k, Tblob_base* blob) {
  return write(s, k, blob);
}

const char* Treference_work::api_get_file_name() {
  // The static buffer is shared by all handles: the returned pointer holds this name only until
  // the next call of this method on any of them. Callers that need the name longer must copy it.
  // api_full_name and api_short_name work the same way, each with its own buffer.
  static std::string buffer;
  buffer = file_name();
  return buffer.c_str();
}

const char* Treference_work::api_full_name() {
  static std::string buffer;
  buffer = full_name();
  return buffer.c_str();
}

bool Treference_work::api_has_presearch_data() { return has_presearch_data(); }

const char* Treference_work::api_short_name() {
  static std::string buffer;
  buffer = short_name();
  return buffer.c_str();
}

uint32_t Treference_work::api_next_physical_key(uint32_t s, uint32_t k) {
  return next_physical_key(s, k);
}
uint32_t Treference_work::api_prior_physical_key(uint32_t s, uint32_t k) {
  return prior_physical_key(s, k);
}
uint32_t Treference_work::api_first_physical_key(uint32_t s) { return first_physical_key(s); }

int32_t Treference_work::api_index(uint32_t s, const char** text) {
  static const char empty[] = "";
  if (text) *text = empty;
  return r()->index(s, "");
}

uint32_t Treference_work::api_last_physical_key(uint32_t s) { return last_physical_key(s); }
bool Treference_work::api_key_is_in_range(uint32_t s, uint32_t k, uint32_t first,
                                          uint32_t last) {
  return key_is_in_range(s, k, first, last);
}
bool Treference_work::api_is_optimized() { return is_optimized(); }
bool Treference_work::api_is_static() { return is_static(); }
void Treference_work::api_verse_range_index_list(uint32_t verse, Tnumeric_array_base* list) {
  verse_range_index_list(verse, list);
}
void Treference_work::api_deoptimize(Tnumeric_array_base* codes) { deoptimize(codes); }
void Treference_work::api_optimize(Tnumeric_array_base* codes) { optimize(codes); }
Tverse_range_array_base* Treference_work::api_verse_range_array() { return verse_range_array(); }
uint32_t Treference_work::define_footnote_set(const char* name, uint32_t flags) {
  return r()->define_footnote_set(name, flags);
}
void Treference_work::link_footnote_to_set(uint32_t footnote, uint32_t set) {
  r()->link_footnote_to_set(footnote, set);
}
uint32_t Treference_work::add_verse_range(Tverse_range_base* range) {
  return r()->add_verse_range(range);
}

// Returns the text's index as the table reports it after the add, or NO_KEY when there is no table
// or the text is null.
uint32_t Treference_work::api_add_launch(const char* text) {
  Tstrtable_base* table = string_table(SECTION_LAUNCH_PROGRAM_NAMES);
  if (!table || !text) return NO_KEY;
  table->add(text);
  return table->index(text);
}
