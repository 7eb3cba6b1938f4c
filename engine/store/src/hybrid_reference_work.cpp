/*
 * Presents a static file and a writable database as one reference work. The first successful
 * opening copies the static file's general data, general texts, string tables and verse-range
 * lookup into the database and marks it as done. After that a record is taken from the database if
 * it has one there, otherwise from the static file, while key order, code conversion and common
 * values come from the static file. Verse ranges are looked up in the database. Operations not
 * offered for the pair throw Xinvalid_operation.
 */
#include "engine_store/hybrid_reference_work.h"

#include "engine_api/exceptions.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"

namespace {

// Being noreturn, it lets the overrides that should return a value end in this call without a
// return statement.
[[noreturn]] void refuse(const char* signature) { throw Xinvalid_operation(signature); }

}  // namespace

TKVDBhybrid_reference_work::TKVDBhybrid_reference_work(TKavrel_DB* db, const char* static_file,
                                                       const char* dynamic_file, bool batch)
    : Tkavrel_rw_interface(db, dynamic_file, batch), _static(static_file) {
  // With no usable static file nothing is copied and the mark stays unset, so a later opening can
  // still make the copy.
  if (_static.get_last_error().Code != 0) return;
  uint8_t is_hybrid = 0;
  // The qualified call asks the database half alone; this class's own read could answer from the
  // static file.
  if (Tkavrel_rw_interface::read(SECTION_GENERAL_DATA, GD_IS_HYBRID, &is_hybrid, 1) &&
      is_hybrid != 0)
    return;
  copy_static_sections();
  // Written after the copy, so that a copy cut short is made again at the next opening; the
  // write flushes the copied string tables (batch mode flushes them at the latest on closing).
  const uint8_t one = 1;
  // The copy replaces general-data items under the same numbers, and this flag may be among them,
  // which is another reason for it to follow.
  Tkavrel_rw_interface::write(SECTION_GENERAL_DATA, GD_IS_HYBRID, &one, 1);
  // The base constructor loaded the flags and range tables before the copy was made, so they are
  // loaded again from the copied items.
  initialize();
  // The work's own common values (general-data item 1) now are the static file's too.
  Tabstract_reference_work::load_common_values();
  _copied = true;
}

// Walks the static file's keys until NO_KEY. A record that cannot be read is skipped, and one
// already in the database under the same key is replaced.
void TKVDBhybrid_reference_work::copy_records(uint32_t section) {
  Tscoped_blob blob;
  for (uint32_t key = _static.first_key(section); key != NO_KEY;
       key = _static.next_key(section, key)) {
    // The blob is reused, so it is emptied to keep bytes of the previous record out of the next.
    blob->resize(0);
    if (_static.read(section, key, blob.get())) Tkavrel_rw_interface::write(section, key, blob.get());
  }
}

// Record sections are copied one record at a time; string tables are handed over whole in memory
// and reach the database with a later flush.
void TKVDBhybrid_reference_work::copy_static_sections() {
  // The static general data replaces the creation items that a new database received.
  copy_records(SECTION_GENERAL_DATA);
  copy_records(SECTION_GENERAL_TEXT);
  for (uint32_t section = 0; section < SECTION_COUNT; ++section)
    if (is_string_table_section(section))
      Tkavrel_rw_interface::string_table(section)->set(_static.string_table(section));
  copy_records(SECTION_VERSE_RANGE_LOOKUP);
}

// This and the other refusing overrides carry their signature as the exception's text, so the
// caller can see which operation was asked for.
int32_t TKVDBhybrid_reference_work::compare_keys(uint32_t, uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::compare_keys(Tsection_id, Tkey, Tkey)");
}

int32_t TKVDBhybrid_reference_work::index(uint32_t, const char*) {
  refuse("TKVDBhybrid_reference_work::index(Tsection_id, const string&)");
}

void TKVDBhybrid_reference_work::load_common_values() {
  // The database half loads its own values while it is built; from then on the static file's
  // values serve the work.
  _static.load_common_values();
}

bool TKVDBhybrid_reference_work::read(uint32_t section, uint32_t key, Tblob_base* blob) {
  // The size decides which half answers: a record in the database hides the static one under the
  // same key, and a missing or empty one lets the static one through. If the database read itself
  // fails, the static file is not tried.
  if (Tkavrel_rw_interface::data_size(section, key) != 0)
    return Tkavrel_rw_interface::read(section, key, blob);
  return _static.read(section, key, blob);
}

bool TKVDBhybrid_reference_work::read(uint32_t section, uint32_t key, void* buffer,
                                      uint32_t size) {
  // Must choose the half by the same test as the blob version and data_size, or a caller could
  // size its buffer for one record and receive another.
  if (Tkavrel_rw_interface::data_size(section, key) != 0)
    return Tkavrel_rw_interface::read(section, key, buffer, size);
  return _static.read(section, key, buffer, size);
}

void TKVDBhybrid_reference_work::verse_range_index_list(uint32_t, Tnumeric_array_base*) {
  refuse("TKVDBhybrid_reference_work::verse_range_index_list(Tkey, Tuint_array&)");
}

uint32_t TKVDBhybrid_reference_work::data_size(uint32_t section, uint32_t key) {
  const uint32_t size = Tkavrel_rw_interface::data_size(section, key);
  return size != 0 ? size : _static.data_size(section, key);
}

bool TKVDBhybrid_reference_work::has_data(uint32_t section, uint32_t key) {
  // The static file is asked first, which spares the database lookup when it holds the key.
  return _static.has_data(section, key) || data_size(section, key) != 0;
}

bool TKVDBhybrid_reference_work::has_value(uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::has_value(Tsection, uint)");
}

uint32_t TKVDBhybrid_reference_work::value_count(uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::value_count(Tsection, uint)");
}

// Walks with next_key, prior_key, first_key and last_key follow the static file's keys. A record
// present in the database alone is not found this way, but a direct read reaches it.
uint32_t TKVDBhybrid_reference_work::next_key(uint32_t section, uint32_t key) {
  return _static.next_key(section, key);
}

uint32_t TKVDBhybrid_reference_work::prior_key(uint32_t section, uint32_t key) {
  return _static.prior_key(section, key);
}

uint32_t TKVDBhybrid_reference_work::first_key(uint32_t section) {
  return _static.first_key(section);
}

uint32_t TKVDBhybrid_reference_work::index_to_key(uint32_t, uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::index_to_key(Tsection_id, uint, Tkey");
}

// The inherited count sees the database half alone; throwing keeps a partial count from being
// taken for that of the whole work.
uint32_t TKVDBhybrid_reference_work::key_count(uint32_t, uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::key_count(Tsection_id, Tkey, Tkey)");
}

// Asks the half that also supplies the key order, so range tests and walks agree.
bool TKVDBhybrid_reference_work::key_is_in_range(uint32_t section, uint32_t key, uint32_t first,
                                                 uint32_t last) {
  return _static.key_is_in_range(section, key, first, last);
}

int32_t TKVDBhybrid_reference_work::key_to_index(uint32_t, uint32_t, uint32_t) {
  refuse("TKVDBhybrid_reference_work::key_to_index(Tsection_id, Tkey, Tkey");
}

Tverse_range_base* TKVDBhybrid_reference_work::key_to_verse_range(uint32_t) {
  refuse("TKVDBhybrid_reference_work::key_to_verse_range(Tkey)");
}

uint32_t TKVDBhybrid_reference_work::last_key(uint32_t section) { return _static.last_key(section); }

// add_verse_range looks here for an existing range before it adds an entry, so the answer has to
// come from the very table it extends.
uint32_t TKVDBhybrid_reference_work::verse_range_to_index(Tverse_range_base* range) {
  // The verse ranges live in the database half (copied from the static file), where new
  // verse-range notes are added.
  return Tkavrel_rw_interface::verse_range_to_index(range);
}

// Both conversions go to the same half, so what optimize encodes is decoded with the same values.
void TKVDBhybrid_reference_work::deoptimize(Tnumeric_array_base* codes) {
  _static.deoptimize(codes);
}

void TKVDBhybrid_reference_work::optimize(Tnumeric_array_base* codes) { _static.optimize(codes); }

void TKVDBhybrid_reference_work::get_histogram(uint32_t, Thistogram*) {
  refuse("TKVDBhybrid_reference_work::get_histogram(Tsection, Thistogram&)");
}

void TKVDBhybrid_reference_work::rebuild_histogram(uint32_t) {
  refuse("TKVDBhybrid_reference_work::rebuild_histogram(Tsection)");
}

// The work goes by the static file's name; the database's own name stays in the base class.
const char* TKVDBhybrid_reference_work::file_name() { return _static.file_name(); }

void TKVDBhybrid_reference_work::logical(Tgeneric_reference_list*) {
  refuse("TKVDBhybrid_reference_work::logical(Tgeneric_reference_list&) const");
}
