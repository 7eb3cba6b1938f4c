/*
 * Gives reference works their shared behavior: key order, lookups, common-value codes and names,
 * while the writing methods here throw. Keys compare by number except in
 * SECTION_VERSE_RANGE_COMMENTARY, where they follow the order of their ranges. Two arrays hold
 * that order: srt maps a position to a key, and ssrt maps a key back to its position. Both derive
 * from range_table and are reloaded only when range_table_changed is set, so a method that uses
 * them calls refresh_range_tables first.
 */
#include "engine_store/abstract_reference_work.h"

#include <algorithm>

#include "engine_api/exceptions.h"
#include "engine_refs/sections.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/verse_range.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/vrarray.h"

namespace {

// Never destroyed: work objects closed while the program ends (after static destructors have
// begun) still ask it about their sections.
const Tsection& section_table() {
  static const Tsection* const table = new Tsection;
  return *table;
}

// Compares instead of subtracting, because a large difference loses its sign: 0 - 3000000000 read
// as int32_t is 1294967296, which would wrongly mean greater.
int32_t three_way(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

bool is_string_table_section(uint32_t section) { return section_table().is_string_table(section); }
bool is_text_section(uint32_t section) { return section_table().is_text(section); }
bool is_binary_section(uint32_t section) { return section_table().is_binary(section); }
bool is_case_sensitive_section(uint32_t section) {
  return section_table().is_case_sensitive(section);
}
bool can_sort_section(uint32_t section) { return section_table().can_sort(section); }
bool is_valid_section(uint32_t section) { return section_table().is_valid(section); }

Tabstract_reference_work::Tabstract_reference_work()
    : common(_create_uintarray(0, 16)),
      cc(nullptr),
      range_table(_create_uintarray(0, 16)),
      srt(_create_uintarray(0, 16)),
      ssrt(_create_uintarray(0, 16)),
      vra(nullptr) {
  std::fill(std::begin(str_tbl_array), std::end(str_tbl_array), nullptr);
  // The converter is built over common, so the array has to exist first; the destructor releases
  // the two in the opposite order.
  cc = new Tcommon_converter(common);
  vra = _create_vrarray(this);
}

Tabstract_reference_work::~Tabstract_reference_work() {
  delete vra;
  cc->DestroySelf();
  for (Tnumeric_array_base* array : {common, range_table, srt, ssrt}) array->DestroySelf();
}

// Like the other writing methods below, this throws instead of returning a failure value, so
// callers have no result to test.
uint32_t Tabstract_reference_work::add_verse_range(Tverse_range_base*) {
  throw Xio("You can't add a verse range in a static reference work!");
}

bool Tabstract_reference_work::delete_key(uint32_t, uint32_t) {
  throw Xio("You can't delete a key in a static reference work!");
}

bool Tabstract_reference_work::flush_string_tables() {
  throw Xio("You can't flush_string_tables in a static reference work!");
}

bool Tabstract_reference_work::write(uint32_t, uint32_t, Tblob_base*) {
  throw Xio("You can't write to a static reference work!");
}

bool Tabstract_reference_work::write(uint32_t, uint32_t, const void*, uint32_t) {
  throw Xio("You can't write to a static reference work!");
}

uint32_t Tabstract_reference_work::define_footnote_set(const char*, uint32_t) {
  throw Xio("You can't define a footnote set in a static reference work!");
}

void Tabstract_reference_work::link_footnote_to_set(uint32_t, uint32_t) {
  throw Xio("You can't define a footnote link in a static reference work!");
}

void Tabstract_reference_work::rebuild_histogram(uint32_t) {
  throw Xinvalid_operation("Cannot rebuild a histogram for this type of reference work");
}

// In the verse range section the positions are compared, not the key numbers: if srt is {1, 2, 0},
// key 0 stands at position 2 and compares greater than key 1 at position 0.
int32_t Tabstract_reference_work::compare_keys(uint32_t section, uint32_t k1, uint32_t k2) {
  if (section != SECTION_VERSE_RANGE_COMMENTARY) return three_way(k1, k2);
  refresh_range_tables();
  if (!has_range_position(k1) || !has_range_position(k2)) throw Xout_of_bounds("Key out of range");
  return three_way((*ssrt)[k1], (*ssrt)[k2]);
}

bool Tabstract_reference_work::key_is_in_range(uint32_t section, uint32_t key, uint32_t first,
                                               uint32_t last) {
  if (section != SECTION_VERSE_RANGE_COMMENTARY) return first <= key && key <= last;
  refresh_range_tables();
  // A key without a position is simply not in range here, whereas compare_keys has no answer for
  // one and throws. Both ends of the range are inclusive.
  if (!has_range_position(key) || !has_range_position(first) || !has_range_position(last))
    return false;
  return (*ssrt)[first] <= (*ssrt)[key] && (*ssrt)[key] <= (*ssrt)[last];
}

uint32_t Tabstract_reference_work::first_key(uint32_t section) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    // Deleted keys sort last; a table of deleted keys only has no first key.
    if (srt->count() == 0 || range_entry((*srt)[0]) == DELETED_RANGE) return NO_KEY;
    return (*srt)[0];
  }
  return first_physical_key(section);
}

uint32_t Tabstract_reference_work::first_physical_key(uint32_t section) {
  if (is_string_table_section(section)) {
    Tstrtable_base* table = string_table(section);
    return table && table->has_index(0) ? 0 : NO_KEY;
  }
  // Key 0 is tested by itself because it is the starting point handed to next_physical_key, which
  // looks for the key that follows.
  return has_data(section, 0) ? 0 : next_physical_key(section, 0);
}

// A key past the end of the table reads as deleted, so callers need no bounds check of their own.
uint32_t Tabstract_reference_work::range_entry(uint32_t key) const {
  return key < range_table->count() ? (*range_table)[key] : DELETED_RANGE;
}

void Tabstract_reference_work::refresh_range_tables() {
  if (range_table_changed) load_range_tables();
}

void Tabstract_reference_work::load_range_tables() {
  // Cleared before the load, so a refresh reached from within it returns at once instead of
  // loading again.
  range_table_changed = false;
  read_words(this, SECTION_GENERAL_DATA, GD_RANGE_TABLE, range_table);
  const uint32_t n = range_table->count();
  // The keys of an optimized work are taken to be in range order already, so position and key are
  // the same number and no sort is needed.
  if (is_optimized()) {
    srt->resize(n);
    for (uint32_t i = 0; i < n; ++i) (*srt)[i] = i;
  } else {
    // The sort yields keys, not ranges: packed entries {30, 10, 20} give srt {1, 2, 0}. The
    // returned array is released here once its contents are copied.
    Tnumeric_array_base* order = range_table->sort_order();
    *srt = *order;
    order->DestroySelf();
  }
  // Builds the inverse of srt. For srt {1, 2, 0} the loop sets ssrt[1] = 0, ssrt[2] = 1 and
  // ssrt[0] = 2, giving {2, 0, 1}.
  ssrt->resize(srt->count());
  for (uint32_t i = 0; i < srt->count(); ++i) (*ssrt)[(*srt)[i]] = i;
}

uint32_t Tabstract_reference_work::verse_range_next_key(uint32_t key) {
  refresh_range_tables();
  if (!has_range_position(key)) return NO_KEY;
  const uint32_t position = (*ssrt)[key] + 1;
  if (position >= srt->count()) return NO_KEY;
  const uint32_t next = (*srt)[position];
  // Deleted keys sort last, so the first one met means that no live key follows.
  return range_entry(next) == DELETED_RANGE ? NO_KEY : next;
}

uint32_t Tabstract_reference_work::verse_range_prior_key(uint32_t key) {
  refresh_range_tables();
  if (has_range_position(key) && (*ssrt)[key] >= 1) return (*srt)[(*ssrt)[key] - 1];
  // A key at the first position, or any key while the table is empty, has none before it; a
  // key beyond every key (as the past-the-end key is) answers the key at the last position.
  if (srt->count() == 0 || srt->last_index() >= key) return NO_KEY;
  return (*srt)[srt->last_index()];
}

// Returns a new object that the caller must release. A key outside the table still gets one,
// loaded from DELETED_RANGE.
Tverse_range_base* Tabstract_reference_work::key_to_verse_range(uint32_t key) {
  refresh_range_tables();
  auto* range = new Tverse_range();
  range->load_value(range_entry(key));
  return range;
}

void Tabstract_reference_work::verse_range_index_list(uint32_t verse_key,
                                                      Tnumeric_array_base* list) {
  read_words(this, SECTION_VERSE_RANGE_LOOKUP, verse_key, list);
}

uint32_t Tabstract_reference_work::verse_range_to_index(Tverse_range_base* range) {
  refresh_range_tables();
  const Tverse_range& r = range_of(range);
  const uint32_t first = r.first_key(), last = r.last_key();
  Tscoped_array list;
  // The lookup record as this work reads it: a hybrid work, which offers no index list of its
  // own, finds it in its database half.
  Tabstract_reference_work::verse_range_index_list(first, list.get());
  // Packs the range as range_table stores it, first key in the high half and last key in the low
  // half: 5 to 7 becomes 5 * 65536 + 7 = 327687.
  const uint32_t packed = (first << 16) + (last & 0xFFFFu);
  // The lookup record only proposes keys. One counts when its entry equals the packed range
  // exactly, and the earliest in the list wins if several do.
  for (uint32_t k : list.values())
    if (k < range_table->count() && (*range_table)[k] == packed) return k;
  return NO_KEY;
}

int32_t Tabstract_reference_work::index(uint32_t section, const char* text) {
  Tstrtable_base* table = string_table(section);
  if (!table || !text) return -1;
  const uint32_t k = table->index(text);
  // The table's answer is checked with has_index before it is trusted as a match, so a text that
  // is not found becomes -1.
  return table->has_index(k) ? int32_t(k) : -1;
}

void Tabstract_reference_work::load_common_values() {
  Tscoped_blob blob;
  // Without the record, the present values and converter stay in use.
  if (!read(SECTION_GENERAL_DATA, GD_COMMON_VALUES, blob.get())) return;
  // Only the one-byte COMMON codes can name a common value: a longer list is cut there.
  std::vector<uint32_t> values = words_of(blob.data(), blob.size());
  if (values.size() > COMMON_VALUE_COUNT) values.resize(COMMON_VALUE_COUNT);
  Tscoped_array fresh;
  fresh.assign(values);
  *common = *fresh.get();
  // The new converter is made before the old one is released, so cc still points to a live object
  // if construction throws.
  Tcommon_converter_base* converter = new Tcommon_converter(common);
  cc->DestroySelf();
  cc = converter;
}

bool Tabstract_reference_work::is_optimized() {
  Tscoped_blob blob;
  // The size is tested before the first byte is looked at, so a missing or empty record means not
  // optimized.
  return read(SECTION_GENERAL_DATA, GD_OPTIMIZED, blob.get()) && blob.size() > 0 &&
         blob.data()[0] != 0;
}

const char* Tabstract_reference_work::group_name() {
  // One buffer serves all works: the returned pointer holds this name only until the next call on
  // any work, so a caller that keeps the name must copy it.
  static std::string buffer;
  Tscoped_blob blob;
  buffer = read(SECTION_GENERAL_DATA, GD_GROUP_NAME, blob.get()) ? blob.text() : std::string();
  return buffer.c_str();
}

const char* Tabstract_reference_work::file_name() {
  static std::string buffer;
  buffer = _file_name;
  return buffer.c_str();
}

bool Tabstract_reference_work::get_presearch(uint32_t, uint32_t, Tnumeric_array_base*, uint32_t,
                                             uint32_t) {
  return false;
}

bool Tabstract_reference_work::has_data(uint32_t section, uint32_t key) {
  // A record of length zero counts as no data.
  return data_size(section, key) != 0;
}

bool Tabstract_reference_work::has_presearch_data() { return false; }

bool Tabstract_reference_work::has_section(uint32_t section) {
  // Follows first_key, so a verse range section whose keys are all deleted counts as absent.
  return first_key(section) != NO_KEY;
}

bool Tabstract_reference_work::read_only() { return true; }

bool Tabstract_reference_work::set_read_only(bool) { return true; }

void Tabstract_reference_work::deoptimize(Tnumeric_array_base* codes) { cc->deoptimize(codes); }

uint32_t Tabstract_reference_work::deoptimized(uint32_t value) { return cc->deoptimized(value); }

void Tabstract_reference_work::optimize(Tnumeric_array_base* codes) { cc->optimize(codes); }

Tverse_range_array_base* Tabstract_reference_work::verse_range_array() {
  // The work keeps ownership of the array and deletes it in its destructor.
  vra->load();
  return vra;
}
