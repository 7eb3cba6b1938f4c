/*
 * Keeps a reference work in a Kavrel database, as records addressed by section and key. Sections
 * of strings are held in memory as tables and stored whole, and verse ranges have a table of their
 * own with a lookup record per verse. The constructor gives a new database its creation items and
 * then loads flags, range tables and common values. A write replaces or adds the record, clears
 * the optimized flag and marks the work dirty. Changed string tables are stored after each write,
 * or in batch mode by an explicit flush or at destruction, which also records the change time and
 * closes the database.
 */
#include "engine_store/kavrel_rw_interface.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>

#include "engine_api/exceptions.h"
#include "engine_refs/verse_range.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/histogram.h"
#include "engine_store/record_values.h"
#include "kvutil/hashtable.h"
#include "kvutil/stream.h"
#include "platform/byte_order.h"

namespace {

// The database takes signed numbers, so a key above 0x7FFFFFFF reaches it as a negative one.
int32_t as_int(uint32_t v) { return static_cast<int32_t>(v); }

uint32_t now() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace

Tkavrel_rw_interface::Tkavrel_rw_interface(TKavrel_DB* db, const char* file_name, bool batch)
    : kavrel_rw(db), batch_mode(batch) {
  if (!db) throw Xio("Kavrel Reference Work not initialized!");
  const std::string name = file_name ? file_name : "";
  // The creation time tells an existing work from a new one, so the items of an existing work are
  // not touched.
  if (!kavrel_rw->Record_Exists(SECTION_GENERAL_DATA, GD_CREATION_TIME)) {
    // A new work: its creation items, in this order.
    Tscoped_array common_values;
    // Unless all three globals are set, the list of common values stays empty.
    if (PersistentDataManager && UintConverter && SharedWords) {
      Tnumeric_array_base* values = common_values.get();
      PersistentDataManager->common_values2(values, UintConverter, SharedWords);
    }
    const std::vector<uint32_t> values = common_values.values();
    // The size takes in the terminating zero, so the stored names end with it.
    const std::string text(name.c_str(), name.size() + 1);
    const uint8_t zero = 0;
    const uint8_t version[3] = {1, 0, 0};
    const uint8_t engine[3] = {EngineVersion.major, EngineVersion.minor, EngineVersion.build};
    const std::string common = word_bytes(values);
    const struct {
      uint32_t item;
      const void* data;
      uint32_t size;
    } items[] = {
        {GD_CREATION_TIME, nullptr, 4},
        {GD_COMMON_VALUES, common.data(), uint32_t(common.size())},
        {GD_FULL_NAME, text.data(), uint32_t(text.size())},
        {GD_SHORT_NAME, text.data(), uint32_t(text.size())},
        {GD_READ_ONLY, &zero, 1},
        {GD_OPTIMIZED, &zero, 1},
        {GD_IS_HYBRID, &zero, 1},
        {GD_VERSION, version, 3},
        {GD_ENGINE_USED, engine, 3},
        {GD_RESERVED_14, nullptr, 4},
        {GD_RESERVED_13, nullptr, 4},
    };
    // Both strings must live until the loop ends, since the items without data of their own are
    // pointed at their bytes.
    const std::string created = word_bytes({now()}), reserved = word_bytes({0});
    for (const auto& item : items) {
      const void* data = item.data;
      if (item.item == GD_CREATION_TIME) data = created.data();
      if (item.item == GD_RESERVED_13 || item.item == GD_RESERVED_14) data = reserved.data();
      error_result = kavrel_rw->Add(SECTION_GENERAL_DATA, as_int(item.item), data, as_int(item.size));
      check_error("creation item");
    }
    flush_string_tables();
  }
  initialize();
  _file_name = name;
}

// The order matters: tables are flushed before they are destroyed, and the change time is written
// before the database is closed.
Tkavrel_rw_interface::~Tkavrel_rw_interface() {
  try {
    vra->flush();
    flush_string_tables();
  } catch (const Xlarkmoor&) {
    // The engine error state keeps what went wrong; the database is still closed below.
  }
  for (Tstrtable_base*& table : str_tbl_array) {
    if (table) table->DestroySelf();
    table = nullptr;
  }
  // Stored only when something was changed, so opening a work just to read it leaves its change
  // time alone.
  if (dirty && kavrel_rw) store(SECTION_GENERAL_DATA, GD_CHANGE_TIME, word_bytes({now()}).data(), 4);
  if (batch_mode) batch_stop();
  close_reference_work();
}

// Also called again once a hybrid work has copied its static data. A flag is set only if its
// record can be read, is not empty and holds a byte other than zero.
void Tkavrel_rw_interface::initialize() {
  uint8_t flag = 0;
  read_only_status = kavrel_rw->Read(SECTION_GENERAL_DATA, GD_READ_ONLY, &flag, 1).Code == 0 &&
                     record_size(SECTION_GENERAL_DATA, GD_READ_ONLY) > 0 && flag != 0;
  // Cleared so that the read-only value cannot carry over into the optimized flag.
  flag = 0;
  optimized = kavrel_rw->Read(SECTION_GENERAL_DATA, GD_OPTIMIZED, &flag, 1).Code == 0 &&
              record_size(SECTION_GENERAL_DATA, GD_OPTIMIZED) > 0 && flag != 0;
  load_range_tables();
  load_common_values();
}

// Tells whether the last result kept in error_result was a success; the text passed in is not
// used.
bool Tkavrel_rw_interface::check_error(const char*) { return error_result.Code == 0; }

bool Tkavrel_rw_interface::close_reference_work() {
  if (kavrel_rw) kavrel_rw->Terminate();
  // The cleared pointer makes a second close do nothing.
  kavrel_rw = nullptr;
  return true;
}

// Callers take a negative size as a missing record and 0 as an empty one.
int32_t Tkavrel_rw_interface::record_size(uint32_t section, uint32_t key) {
  return kavrel_rw->Record_Size(as_int(section), as_int(key));
}

bool Tkavrel_rw_interface::store(uint32_t section, uint32_t key, const void* data, uint32_t size) {
  // A larger size would turn negative in as_int, so it is refused before the database sees it.
  if (size > uint32_t(std::numeric_limits<int32_t>::max())) {
    error_result = TUEC{FACILITY_KVDB_39, 3};
    return false;
  }
  if (kavrel_rw->Record_Exists(as_int(section), as_int(key)))
    error_result = kavrel_rw->Update(as_int(section), as_int(key), data, as_int(size));
  else
    error_result = kavrel_rw->Add(as_int(section), as_int(key), data, as_int(size));
  return check_error("store");
}

bool Tkavrel_rw_interface::store_item_byte(uint32_t item, uint8_t value) {
  return store(SECTION_GENERAL_DATA, item, &value, 1);
}

// A missing, empty or unreadable record gives an empty list, so callers can add to the result
// without a test of their own.
std::vector<uint32_t> Tkavrel_rw_interface::record_words(uint32_t section, uint32_t key) {
  const int32_t size = record_size(section, key);
  if (size <= 0) return {};
  std::string bytes(size_t(size), '\0');
  if (!_read(section, key, bytes.data(), uint32_t(size))) return {};
  return words_of(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(size));
}

// String tables.

Tstrtable_base* Tkavrel_rw_interface::string_table(uint32_t section) {
  // A table is created at its first use and kept in str_tbl_array, which owns it until the
  // destructor. Callers must not destroy it. A section number out of range gives null.
  if (section >= SECTION_COUNT) return nullptr;
  if (str_tbl_array[section]) return str_tbl_array[section];
  Idynamic_reference_string_table* table =
      _create_dystrtbl(is_case_sensitive_section(section) ? 1 : 0);
  str_tbl_array[section] = table;
  // The whole table is one record, under key 0 of its section.
  const int32_t size = record_size(section, 0);
  if (size >= 1) {
    Tscoped_blob blob;
    if (blob->resize(uint32_t(size)).Code == 0 && _read(section, 0, blob->pointer(0), uint32_t(size))) {
      table->load(blob.get());
      // Clears the changed mark, so a table that was only loaded is not written back by the next
      // flush.
      table->reset();
    }
  }
  return table;
}

// A table whose store fails stays changed, so the next flush tries it again; the answer says
// whether every changed table is now stored.
bool Tkavrel_rw_interface::flush_string_tables() {
  bool all_stored = true;
  for (uint32_t section = 0; section < SECTION_COUNT; ++section) {
    auto* table = static_cast<Idynamic_reference_string_table*>(str_tbl_array[section]);
    if (!table || !table->has_changed()) continue;
    // The strings are joined with byte 1, which then becomes the zero byte that separates them in
    // the record. A string must therefore not contain byte 1 itself.
    std::string text = table->as_string('\1');
    std::replace(text.begin(), text.end(), '\1', '\0');
    // The added byte is the zero that ends the last string.
    if (!text.empty() && !store(section, 0, text.c_str(), uint32_t(text.size() + 1))) {
      all_stored = false;
      continue;
    }
    table->reset();
    if (optimized) {
      optimized = false;
      // Goes through store, not write, because write would start another flush from inside this
      // one.
      store_item_byte(GD_OPTIMIZED, 0);
    }
    dirty = true;
  }
  return all_stored;
}

// Reading.

bool Tkavrel_rw_interface::_read(uint32_t section, uint32_t key, void* buffer, uint32_t size) {
  // The size is capped at the largest signed number, so it cannot arrive negative.
  error_result = kavrel_rw->Read(as_int(section), as_int(key), buffer,
                                 as_int(std::min<uint32_t>(size, uint32_t(INT32_MAX))));
  return check_error("read");
}

bool Tkavrel_rw_interface::read(uint32_t section, uint32_t key, Tblob_base* blob) {
  // Strings come from the table in memory, which may be newer than its record, and are copied with
  // their ending zero.
  if (is_string_table_section(section)) {
    Tstrtable_base* table = string_table(section);
    if (table->has_index(key)) {
      const char* text = (*table)[key];
      const uint32_t size = uint32_t(std::strlen(text) + 1);
      last_error = blob->resize(size);
      if (last_error.Code == 0) std::memcpy(blob->pointer(0), text, size);
      return last_error.Code == 0;
    }
    last_error = blob->resize(0);
    return false;
  }
  const int32_t size = record_size(section, key);
  // The blob is left as it was here, so a caller that reuses one must go by the answer or empty it
  // first.
  if (size <= 0) return false;
  // A limit of 0 means none. The test comes before the resize, so an oversized record takes no
  // memory.
  if (_max_size > 0 && _max_size < size) {
    last_error = TUEC{99, 1};
    return false;
  }
  last_error = blob->resize(uint32_t(size));
  if (last_error.Code != 0) return false;
  return _read(section, key, blob->pointer(0), uint32_t(size));
}

bool Tkavrel_rw_interface::read(uint32_t section, uint32_t key, void* buffer, uint32_t size) {
  if (is_string_table_section(section)) {
    Tstrtable_base* table = string_table(section);
    if (!table->has_index(key)) return false;
    // strncpy fills the rest of a larger buffer with zeros but adds none when the text takes up
    // all of it: with size 4, "Mark" arrives without an ending zero.
    if (size > 0) std::strncpy(static_cast<char*>(buffer), (*table)[key], size);
    return true;
  }
  // Only a missing record is refused here; an empty one goes on to the read, while the blob
  // version answers false for it.
  if (record_size(section, key) < 0) return false;
  return _read(section, key, buffer, size);
}

uint32_t Tkavrel_rw_interface::data_size(uint32_t section, uint32_t key) {
  if (is_string_table_section(section)) {
    Tstrtable_base* table = string_table(section);
    // Counts the ending zero, so the size matches what the blob version of read delivers.
    return table->has_index(key) ? uint32_t(std::strlen((*table)[key]) + 1) : 0;
  }
  const int32_t size = record_size(section, key);
  return size > 0 ? uint32_t(size) : 0;
}

// Writing.

bool Tkavrel_rw_interface::write(uint32_t section, uint32_t key, Tblob_base* blob) {
  // An empty blob is refused, so this version cannot replace a record with an empty one.
  if (!blob || !blob->has_data()) return false;
  return write(section, key, blob->pointer(0), blob->size());
}

bool Tkavrel_rw_interface::write(uint32_t section, uint32_t key, const void* data, uint32_t size) {
  // The flag is cleared before the record changes, so a stop in between does not leave an altered
  // work marked as optimized.
  if (optimized) {
    optimized = false;
    store_item_byte(GD_OPTIMIZED, 0);
  }
  dirty = true;
  const bool written = store(section, key, data, size);
  const TUEC result = error_result;
  if (!batch_mode) flush_string_tables();
  // The answer is the record's own, whatever the flush that follows it reports.
  error_result = result;
  return written;
}

// The status in memory changes even when the store fails; the answer tells whether it was also
// stored.
bool Tkavrel_rw_interface::set_read_only(bool flag) {
  read_only_status = flag;
  const bool stored = store_item_byte(GD_READ_ONLY, flag ? 1 : 0);
  dirty = true;
  return stored;
}

// Verse ranges of section 43 and their lookup records in section 44.

namespace {

// A range is packed into one word, the first verse in the upper 16 bits and the last in the lower:
// 0x00050008 is verses 5 to 8.
uint32_t first_of(uint32_t packed) { return packed >> 16; }
uint32_t last_of(uint32_t packed) { return packed & 0xFFFFu; }

}  // namespace

// A deleted range keeps its place in the table and is only marked, because the position is the key
// of its note and removing the entry would shift the keys after it. For other sections just the
// record goes.
bool Tkavrel_rw_interface::delete_key(uint32_t section, uint32_t key) {
  dirty = true;
  if (section == SECTION_VERSE_RANGE_COMMENTARY && key < range_table->count()) {
    // Saved before it is overwritten, since its bounds tell which lookup records name the key.
    const uint32_t packed = (*range_table)[key];
    (*range_table)[key] = DELETED_RANGE;
    const std::string table = word_bytes(range_table->to_pUint(), range_table->count());
    store(SECTION_GENERAL_DATA, GD_RANGE_TABLE, table.data(), uint32_t(table.size()));
    range_table_changed = true;
    if (packed != DELETED_RANGE && first_of(packed) <= last_of(packed)) {
      // For verses 5 to 8 this takes the key out of four lookup records. A verse that does not
      // list it is passed over.
      for (uint32_t v = first_of(packed); v <= last_of(packed); ++v) {
        std::vector<uint32_t> keys = record_words(SECTION_VERSE_RANGE_LOOKUP, v);
        auto it = std::find(keys.begin(), keys.end(), key);
        if (it == keys.end()) continue;
        keys.erase(it);
        // A verse left without ranges loses its record; record_words reads a missing one as an
        // empty list.
        if (keys.empty()) {
          error_result = kavrel_rw->Delete(SECTION_VERSE_RANGE_LOOKUP, as_int(v));
        } else {
          const std::string bytes = word_bytes(keys);
          error_result = kavrel_rw->Update(SECTION_VERSE_RANGE_LOOKUP, as_int(v), bytes.data(),
                                           as_int(uint32_t(bytes.size())));
        }
      }
    }
    load_range_tables();
  }
  // A record that is not there counts as deleted.
  if (kavrel_rw->Record_Exists(as_int(section), as_int(key))) {
    error_result = kavrel_rw->Delete(as_int(section), as_int(key));
    return check_error("delete");
  }
  return true;
}

// Gives the range's key in the commentary section. A range already in the table gets its existing
// index, so equal ranges share one entry.
uint32_t Tkavrel_rw_interface::add_verse_range(Tverse_range_base* range) {
  const Tverse_range& r = range_of(range);
  const uint32_t first = r.first_key(), last = r.last_key();
  const uint32_t existing = verse_range_to_index(range);
  if (existing != NO_KEY) {
    load_range_tables();
    return existing;
  }
  // Only a valid range names verses to index; an invalid one would fill the lookup section with
  // the whole key space.
  if (first == INVALID_KEY || last == INVALID_KEY || first > last)
    throw Xinvalid_data("The verse range is not valid.");
  // Verses 5 to 8 give 5 * 65536 + 8 = 327688.
  const uint32_t packed = (first << 16) + (last & 0xFFFFu);
  uint32_t index = NO_KEY;
  // The first place marked as deleted is used again, so the table grows only when none is free.
  for (uint32_t i = 0; i < range_table->count(); ++i)
    if ((*range_table)[i] == DELETED_RANGE) {
      index = i;
      break;
    }
  if (index == NO_KEY) {
    *range_table += packed;
    index = range_table->last_index();
  } else {
    (*range_table)[index] = packed;
  }
  dirty = true;
  const std::string table = word_bytes(range_table->to_pUint(), range_table->count());
  store(SECTION_GENERAL_DATA, GD_RANGE_TABLE, table.data(), uint32_t(table.size()));
  range_table_changed = true;
  // Each verse from first to last gets the index in its lookup record, the counterpart of what
  // delete_key removes. A verse that lists it already is left alone, so no index appears twice.
  for (uint32_t v = first; v <= last; ++v) {
    std::vector<uint32_t> keys = record_words(SECTION_VERSE_RANGE_LOOKUP, v);
    if (std::find(keys.begin(), keys.end(), index) != keys.end()) continue;
    keys.push_back(index);
    const std::string bytes = word_bytes(keys);
    store(SECTION_VERSE_RANGE_LOOKUP, v, bytes.data(), uint32_t(bytes.size()));
  }
  load_range_tables();
  return index;
}

// Keys.

uint32_t Tkavrel_rw_interface::next_key(uint32_t section, uint32_t key) {
  // Verse-range notes are walked through the range tables; other sections go by key number.
  if (section == SECTION_VERSE_RANGE_COMMENTARY) return verse_range_next_key(key);
  return next_physical_key(section, key);
}

uint32_t Tkavrel_rw_interface::prior_key(uint32_t section, uint32_t key) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) return verse_range_prior_key(key);
  return prior_physical_key(section, key);
}

uint32_t Tkavrel_rw_interface::next_physical_key(uint32_t section, uint32_t key) {
  if (is_string_table_section(section))
    return key != NO_KEY && string_table(section)->has_index(key + 1) ? key + 1 : NO_KEY;
  // Tested before 1 is added to the key below.
  if (key >= PAST_LAST_KEY) return NO_KEY;
  // A negative key means the section has no records. The walk then tries each number in turn: with
  // records 2 and 9, a start at 4 tries 5 to 8 and returns 9, so its cost grows with the gap.
  const int32_t first = kavrel_rw->First_Key(as_int(section));
  const int32_t last = kavrel_rw->Last_Key(as_int(section));
  if (first < 0 || last < 0) return NO_KEY;
  // Keys below the first record hold none: the walk starts at the first one.
  for (uint32_t k = std::max(key + 1, uint32_t(first)); k <= uint32_t(last); ++k) {
    if (kavrel_rw->Record_Exists(as_int(section), as_int(k))) return k;
    if (k == uint32_t(last)) break;
  }
  return NO_KEY;
}

uint32_t Tkavrel_rw_interface::prior_physical_key(uint32_t section, uint32_t key) {
  if (is_string_table_section(section)) {
    if (key == 0) return NO_KEY;
    const uint32_t n = string_table(section)->count();
    // A key past the end leads to the last string: with three strings, key 2 gives 1, and key 10
    // gives 2.
    return key < n ? key - 1 : (n ? n - 1 : NO_KEY);
  }
  if (key == 0) return NO_KEY;
  const int32_t first = kavrel_rw->First_Key(as_int(section));
  const int32_t last = kavrel_rw->Last_Key(as_int(section));
  if (first < 0 || last < 0) return NO_KEY;
  // Starts no higher than the last record, so a large key does not cost a walk through numbers
  // that hold nothing.
  for (uint32_t k = std::min(key - 1, uint32_t(last));; --k) {
    if (k < uint32_t(first)) break;
    if (kavrel_rw->Record_Exists(as_int(section), as_int(k))) return k;
    // When the first key is 0 the test above cannot fail, and --k would wrap to the largest
    // number.
    if (k == 0) break;
  }
  return NO_KEY;
}

uint32_t Tkavrel_rw_interface::last_key(uint32_t section) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    // srt lists range keys in sorted order, so the search runs back from its end to the first
    // entry not marked as deleted.
    for (uint32_t p = srt->count(); p-- > 0;)
      if (range_entry((*srt)[p]) != DELETED_RANGE) return (*srt)[p];
    return NO_KEY;
  }
  return last_physical_key(section);
}

uint32_t Tkavrel_rw_interface::last_physical_key(uint32_t section) {
  if (is_string_table_section(section)) return string_table(section)->last_index();
  const int32_t last = kavrel_rw->Last_Key(as_int(section));
  return last < 0 ? NO_KEY : uint32_t(last);
}

uint32_t Tkavrel_rw_interface::record_count_within_range(uint32_t section, uint32_t first,
                                                         uint32_t last) {
  const int32_t lowest = kavrel_rw->First_Key(as_int(section));
  const int32_t highest = kavrel_rw->Last_Key(as_int(section));
  if (lowest < 0 || highest < 0) return 0;
  // The bounds are narrowed to the stored keys before each number is tried: with records 2, 5 and
  // 9, the range 3 to 20 becomes 3 to 9 and counts 2.
  const uint32_t from = std::max(first, uint32_t(lowest));
  const uint32_t to = std::min(last, uint32_t(highest));
  uint32_t n = 0;
  for (uint64_t k = from; k <= to; ++k)
    if (kavrel_rw->Record_Exists(as_int(section), as_int(uint32_t(k)))) ++n;
  return n;
}

uint32_t Tkavrel_rw_interface::key_count(uint32_t section, uint32_t first, uint32_t last) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    if (srt->count() == 0) return 0;
    // Counts the positions up to the last entry that is not deleted; first and last play no part
    // here, nor for string tables.
    for (uint32_t p = srt->count(); p-- > 0;)
      if (range_entry((*srt)[p]) != DELETED_RANGE) return p + 1;
  }
  if (is_string_table_section(section)) return string_table(section)->count();
  return record_count_within_range(section, first, last);
}

int32_t Tkavrel_rw_interface::key_to_index(uint32_t section, uint32_t key, uint32_t base_key) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    if (!has_range_position(key) || !has_range_position(base_key)) return -1;
    // ssrt gives the position of a key in srt, so the index is a distance in sorted order. It is
    // negative when key sorts before base_key.
    return int32_t((*ssrt)[key]) - int32_t((*ssrt)[base_key]);
  }
  if (is_string_table_section(section))
    return string_table(section)->is_empty() ? -1 : int32_t(key - base_key);
  if (kavrel_rw->First_Key(as_int(section)) < 0) return -1;
  // Counts the records from base_key to key, both included, less one: with records 2, 5 and 9, key
  // 9 from base 2 has index 2. A key below the base gives -1.
  return int32_t(record_count_within_range(section, base_key, key)) - 1;
}

uint32_t Tkavrel_rw_interface::index_to_key(uint32_t section, uint32_t index, uint32_t base_key) {
  if (section == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    if (!has_range_position(base_key)) return NO_KEY;
    // Added in 64 bits, so a huge index cannot wrap round to a valid position.
    const uint64_t position = uint64_t((*ssrt)[base_key]) + index;
    return position < srt->count() ? (*srt)[uint32_t(position)] : NO_KEY;
  }
  if (is_string_table_section(section))
    return string_table(section)->has_index(base_key + index) ? base_key + index : NO_KEY;
  // Index 0 names the base key itself, so it has to exist; larger indexes take that many steps to
  // following records, and running out of them gives NO_KEY.
  if (index == 0) return record_size(section, base_key) >= 0 ? base_key : NO_KEY;
  uint32_t key = base_key;
  for (uint32_t i = 0; i < index && key != NO_KEY; ++i) key = next_physical_key(section, key);
  return key;
}

// Histograms.

void Tkavrel_rw_interface::rebuild_histogram(uint32_t section) {
  Thistogram histogram;
  // next_key looks only beyond the key it is given, so key 0 has to be tested on its own.
  uint32_t key = has_data(section, 0) ? 0 : next_key(section, 0);
  Tscoped_blob record;
  while (key != NO_KEY) {
    if (read(section, key, record.get()))
      for (uint32_t value : decode_codes(record.get())) ++histogram[value];
    key = next_key(section, key);
  }
  if (histogram.is_empty()) {
    // Thistogram::store writes nothing for an empty histogram, so old records would stay and
    // describe values that are gone. Both are stored under the number of the section they
    // describe.
    delete_key(SECTION_TOKENS, section);
    delete_key(SECTION_TOKEN_FREQUENCY, section);
    return;
  }
  Tscoped_blob keys, frequencies;
  histogram.store(keys.get(), frequencies.get());
  write(SECTION_TOKENS, section, keys.get());
  write(SECTION_TOKEN_FREQUENCY, section, frequencies.get());
}

void Tkavrel_rw_interface::get_histogram(uint32_t section, Thistogram* histogram) {
  Tscoped_blob keys, frequencies;
  // If either record is missing the caller's histogram is left unchanged; damaged records make
  // load empty it.
  if (histogram && read(SECTION_TOKENS, section, keys.get()) &&
      read(SECTION_TOKEN_FREQUENCY, section, frequencies.get()))
    histogram->load(keys.get(), frequencies.get());
}

namespace {

// The stored key runs, in difference form, summed into absolute bounds.
std::vector<uint64_t> running_bounds(const std::vector<uint32_t>& differences) {
  std::vector<uint64_t> bounds;
  uint64_t sum = 0;
  // Differences 2, 3, 3 become 2, 5, 8. The 64-bit sum cannot wrap as a 32-bit one could, so the
  // bounds stay in ascending order for present_value_offset.
  for (uint32_t d : differences) bounds.push_back(sum += d);
  return bounds;
}

}  // namespace

bool Tkavrel_rw_interface::has_value(uint32_t section, uint32_t value) {
  Tscoped_blob keys;
  // The key runs alone answer this; the frequencies need not be read.
  if (!read(SECTION_TOKENS, section, keys.get())) return false;
  return present_value_offset(running_bounds(decode_codes(keys.get())), value) >= 0;
}

uint32_t Tkavrel_rw_interface::value_count(uint32_t section, uint32_t value) {
  Tscoped_blob keys, frequencies;
  if (!read(SECTION_TOKENS, section, keys.get())) return 0;
  const int64_t offset = present_value_offset(running_bounds(decode_codes(keys.get())), value);
  // The frequency record is read only once the value is known to be present; its offset among the
  // present values is its place in that record.
  if (offset < 0 || !read(SECTION_TOKEN_FREQUENCY, section, frequencies.get())) return 0;
  return stored_frequency(frequencies.get(), offset);
}

// Footnote sets.

uint32_t Tkavrel_rw_interface::define_footnote_set(const char* name, uint32_t flags) {
  Tstrtable_base* names = string_table(SECTION_FOOTNOTE_SET_NAMES);
  // The first use creates the set "DEFAULT" with style 0, so it comes before named sets and the
  // list of styles starts level with the names.
  if (names->is_empty()) {
    names->add("DEFAULT");
    store(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES, word_bytes({0}).data(), 4);
  }
  uint32_t index = names->index(name ? name : "");
  // These flags mean a mere lookup: an unknown name is not added, and no style changes.
  if (flags == 0xFFFFFFFFu) return index;
  if (!names->has_index(index)) {
    names->add(name ? name : "");
    index = names->index(name ? name : "");
  }
  std::vector<uint32_t> styles = record_words(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES);
  // Styles stand at the same positions as the names: a known set has its style replaced, a new one
  // is appended.
  if (index < styles.size())
    styles[index] = flags;
  else
    styles.push_back(flags);
  const std::string bytes = word_bytes(styles);
  store(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES, bytes.data(), uint32_t(bytes.size()));
  dirty = true;
  return index;
}

void Tkavrel_rw_interface::link_footnote_to_set(uint32_t footnote, uint32_t set) {
  // The link is kept twice, as the set of each footnote in one map and as a member list per set.
  // Both are changed here, so that a footnote is in one set at a time. An unknown set changes
  // nothing.
  if (!string_table(SECTION_FOOTNOTE_SET_NAMES)->has_index(set)) return;
  // The map grows one word per footnote: a footnote number from a damaged caller cannot make it
  // take more than the footnotes the work can address.
  if (footnote >= (1u << 24)) throw Xout_of_bounds("Footnote number out of range");
  std::vector<uint32_t> map = record_words(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_MAP);
  // Footnotes skipped by the growth get 0xFFFFFFFF, which marks them as belonging to no set.
  if (map.size() <= footnote) map.resize(size_t(footnote) + 1, 0xFFFFFFFFu);
  const uint32_t old_set = map[footnote];
  // Only a real move takes the footnote out of its former list; a list that becomes empty loses
  // its record.
  if (old_set != set && old_set != 0xFFFFFFFFu) {
    std::vector<uint32_t> members = record_words(SECTION_FOOTNOTE_SET_TABLE, old_set);
    auto it = std::find(members.begin(), members.end(), footnote);
    if (it != members.end()) {
      members.erase(it);
      const std::string bytes = word_bytes(members);
      if (bytes.empty())
        kavrel_rw->Delete(SECTION_FOOTNOTE_SET_TABLE, as_int(old_set));
      else
        store(SECTION_FOOTNOTE_SET_TABLE, old_set, bytes.data(), uint32_t(bytes.size()));
    }
  }
  map[footnote] = set;
  const std::string map_bytes = word_bytes(map);
  store(SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_MAP, map_bytes.data(), uint32_t(map_bytes.size()));
  // A footnote linked again to the set it is in is not listed twice.
  std::vector<uint32_t> members = record_words(SECTION_FOOTNOTE_SET_TABLE, set);
  if (std::find(members.begin(), members.end(), footnote) == members.end()) {
    members.push_back(footnote);
    const std::string bytes = word_bytes(members);
    store(SECTION_FOOTNOTE_SET_TABLE, set, bytes.data(), uint32_t(bytes.size()));
  }
  dirty = true;
}

// Counts the stream steps needed to reach a byte position. If elements start at 0, 3 and 4,
// position 3 gives 1 and position 4 gives 2; position 2, inside the first element, gives 1. A
// position past the end gives the count of all steps up to the end.
uint32_t convert_physical_to_logical(Tblob_base* blob, uint32_t position) {
  if (!blob || !blob->has_data()) return 0;
  Tinstrm_base* in = _create_instrm(blob, 0);
  uint32_t n = 0;
  while (in->to_bool() && in->position() < position) {
    in->advance();
    ++n;
  }
  // The stream was created for this call and has to be released here.
  in->DestroySelf();
  return n;
}
