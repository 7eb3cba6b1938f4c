#include "engine_store/static_reference_work.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dTools/spblbarr.h"
#include "engine_api/debug.h"
#include "engine_api/exceptions.h"
#include "engine_api/logger.h"
#include "engine_store/cache.h"
#include "engine_store/checksum.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/histogram.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_kvcomp/compiled_text.h"
#include "kvutil/statictable.h"
#include "kvutil/stream.h"
#include "kvutil/strtable.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

namespace {

// Makes the blob hold its own copy of what a memory blob array lent it; whether it holds data.
// The array lends the bytes in the file's image with allocation unit 0, a blob that cannot grow,
// which take_ownership leaves borrowing: the blob gets the caller's unit back first, so that the
// copy is made and the blob grows as before. (A later write into the blob, such as the cache's
// read of an item into the same blob, would otherwise land in the mapped file.)
bool own(Tblob_base* blob, uint32_t allocation) {
  if (!blob->get_owns_buffer()) {
    blob->set_allocation(allocation != 0 ? allocation : 1024);
    if (blob->take_ownership().Code != 0) {
      blob->set(0, allocation != 0 ? allocation : 1024);
      return false;
    }
  }
  return blob->has_data();
}

// The cache entry's memory of scans of the work's search index.
class Tcached_index_scans : public dTools::index_scan_memory {
 public:
  Tcached_index_scans(Tcache& cache, uint32_t id) : cache_(cache), id_(id) {}
  bool known_sound(const dTools::file_identity& file) override { return cache_.index_scan_known(id_, file); }
  void remember_sound(const dTools::file_identity& file) override { cache_.keep_index_scan(id_, file); }

 private:
  Tcache& cache_;
  uint32_t id_;
};

}  // namespace

Tstatic_reference_work::Tstatic_reference_work(const char* file_name)
    : file_pointer(_create_file_pointer(file_name ? file_name : "")),
      section_mask(_create_uintset_default()) {
  set(file_name);
  if (last_error.Code == 0) {
    missing_keys.assign(SECTION_COUNT, {});
    missing_made.assign(SECTION_COUNT, false);
  }
}

Tstatic_reference_work::Tstatic_reference_work(const char* file_name, const char* presearch_file_name)
    : Tstatic_reference_work(file_name) {
  if (last_error.Code == 0 && presearch_file_name && *presearch_file_name) presearch_file = presearch_file_name;
}

Tpresearch_database* Tstatic_reference_work::presearch_data() {
  if (!presearch_file.empty()) {
    // An index that another work (or this one before a rebuild) left here is refused.
    const Tstatic_work_identity work = identity();
    // The scan of the index's own index is skipped for a file the cache knows as scanned sound.
    std::unique_ptr<Tcached_index_scans> scans;
    if (Cache && cache_id != NO_KEY) scans = std::make_unique<Tcached_index_scans>(*Cache, cache_id);
    presearch_index = std::make_unique<Tpresearch_database>(presearch_file.c_str(), false, &work, scans.get());
    const TUEC refused = presearch_index->get_last_error();
    if (!presearch_index->is_available() && refused.Code != 0) {
      // The work goes on without it, its searches reading the text itself: said in the logs, so
      // that a user can see why and build the index again.
      const bool own = refused.Facility == PRESEARCH_FACILITY;
      const std::string reason = own && refused.Code == PRESEARCH_OTHER_WORK   ? "was built from another work"
                                 : own && refused.Code == PRESEARCH_UNFINISHED ? "was left unfinished"
                                                                               : "is damaged or cannot be read";
      const std::string text = platform::resolve_path(presearch_file) + "|The search index " + reason +
                               " and is not used; searches read the work itself.";
      log_event(text.c_str(), LOG_OPEN_FAILURE);
      update_log_file(ENGINE_BUILD_DATE, text.c_str(), __FILE__, __LINE__);
    }
    presearch_file.clear();
  }
  return presearch_index.get();
}

bool Tstatic_reference_work::has_presearch_data() {
  Tpresearch_database* index = presearch_data();
  return index && index->is_available();
}

Tstatic_reference_work::~Tstatic_reference_work() {
  for (Tblobarray_base*& array : section_array)
    if (array) array->DestroySelf();
  for (Tstrtable_base*& table : str_tbl_array)
    if (table) table->DestroySelf();
  if (sections) sections->DestroySelf();
  if (section_mask) section_mask->DestroySelf();
  if (file_pointer) file_pointer->DestroySelf();
}

void Tstatic_reference_work::set(const char* file_name) {
  last_error = TUEC{STATIC_WORK_FACILITY, 0};
  _file_name = file_name ? file_name : "";
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    if (section_array[s]) section_array[s]->DestroySelf();
    if (str_tbl_array[s]) str_tbl_array[s]->DestroySelf();
    section_array[s] = nullptr;
    str_tbl_array[s] = nullptr;
  }
  cache_id = NO_KEY;
  header_sound = false;
  end_offsets.clear();
  auto refuse = [this] {
    cache_id = NO_KEY;
    last_error = TUEC{STATIC_WORK_FACILITY, 1};
  };
  // A file that could be opened but had no room in memory (the budget spent, or no mapping)
  // is read piece by piece through its handle; only a file that could not be opened is refused.
  if (!file_pointer) return refuse();
  const Tfile_handle opened = file_pointer->get_handle();
  if (file_pointer->get_last_error().Code != 0 && (!opened || !opened->is_open())) return refuse();
  // The outer table: its count word, and end offsets that ascend inside the file.
  const uint64_t file_size = file_pointer->size();
  file_length = file_size;
  if (file_size < KSR_DATA_START) return refuse();
  uint8_t header[KSR_DATA_START];
  if (const void* address = static_cast<void*>(*file_pointer)) {
    std::memcpy(header, address, KSR_DATA_START);
  } else {
    size_t done = 0;
    Tfile_handle handle = file_pointer->get_handle();
    if (!handle || !handle->read_at(0, header, KSR_DATA_START, &done) || done != KSR_DATA_START)
      return refuse();
  }
  if (platform::get_le32(header) != KSR_COUNT_WORD) return refuse();
  uint32_t previous = 0;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
    const uint32_t end = platform::get_le32(header + 4 + 4 * s);
    if (end < previous || KSR_DATA_START + uint64_t(end) > file_size) return refuse();
    end_offsets.push_back(end);
    previous = end;
  }
  // The check record: without a sound one nothing the file says can be trusted.
  const Tbyte_reader reader = [this](uint64_t offset, uint32_t size, uint8_t* out) {
    return file_bytes(offset, size, out);
  };
  for (Tchecked_section& c : checked) c = Tchecked_section{};
  codes_checkable = false;
  code_bounds_made = false;
  if (!checks.load(reader, file_size, end_offsets, static_cast<const uint8_t*>(static_cast<void*>(*file_pointer))))
    return refuse();
  header_sound = true;

  // The cache answers some items from now on; while it decides, the file answers them. Damage
  // met on the way refuses the file.
  try {
    cache_id = Cache ? Cache->id(_file_name.c_str(), this) : NO_KEY;
    if (cache_id == NO_KEY) return refuse();
    Tscoped_blob list;
    if (!read(SECTION_GENERAL_DATA, GD_SECTION_LIST, list.get())) return refuse();
    section_mask->clear();
    for (uint32_t id : decode_codes(list.get()))
      if (id < SECTION_COUNT) *section_mask += id;
    load_common_values();
    // Each common value is a whole code of a range the converter knows.
    if (UintConverter)
      for (uint32_t i = 0; i < common->count(); ++i)
        if ((*common)[i] >= UintConverter->first(INVALID)) damaged(SECTION_GENERAL_DATA, GD_COMMON_VALUES);
    codes_checkable = true;
    load_range_tables();
  } catch (const Xinvalid_data&) {
    return refuse();
  }
}

bool Tstatic_reference_work::file_bytes(uint64_t offset, uint32_t size, uint8_t* out) {
  if (!file_pointer) return false;
  if (offset > file_length || size > file_length - offset) return false;
  if (const void* address = static_cast<void*>(*file_pointer)) {
    std::memcpy(out, static_cast<const uint8_t*>(address) + offset, size);
    return true;
  }
  size_t done = 0;
  Tfile_handle handle = file_pointer->get_handle();
  return handle && handle->read_at(offset, out, size, &done) && done == size;
}

void Tstatic_reference_work::damaged(uint32_t s, uint32_t key) {
  // Named as the file is on disk, as the user finds it.
  throw Xinvalid_data("The reference work " + platform::resolve_path(_file_name) + " is damaged: section " + std::to_string(s) +
                      (key == NO_KEY ? std::string(", its key table") : ", key " + std::to_string(key)) + ".");
}

void Tstatic_reference_work::check_section(uint32_t s, uint32_t offset, uint32_t size) {
  Tchecked_section& c = checked[s];
  uint8_t word[4];
  if (size < 8 || !file_bytes(offset, 4, word)) damaged(s, NO_KEY);
  const uint32_t n = platform::get_le32(word);
  if (n < 2 || uint64_t(n) * 4 > size) damaged(s, NO_KEY);
  uint32_t crc = 0;
  const void* address = static_cast<void*>(*file_pointer);
  if (address) {
    crc = crc32c(0, static_cast<const uint8_t*>(address) + offset, size_t(n) * 4);
  } else {
    const Tbyte_reader reader = [this](uint64_t at, uint32_t count, uint8_t* out) { return file_bytes(at, count, out); };
    if (!crc_of_bytes(reader, offset, uint64_t(n) * 4, crc)) damaged(s, NO_KEY);
  }
  if (!checks.header_matches(s, n, crc)) damaged(s, NO_KEY);
  // The end offsets, now known to be the built ones, must still hold the image together: each
  // block's are checked with its records, before the first of them is read.
  c.data = uint64_t(offset) + 4ull * n;
  c.data_size = size - 4 * n;
  c.image = offset;
  c.elements = n - 1;
  c.blocks.assign((c.elements + KSR_CHECK_BLOCK - 1) / KSR_CHECK_BLOCK, false);
}

void Tstatic_reference_work::check_elements(uint32_t s, uint32_t first, uint32_t last) {
  const Tchecked_section& c = checked[s];
  if (c.elements == 0 || first >= c.elements) return;
  last = std::min(last, c.elements - 1);
  for (uint32_t b = first / KSR_CHECK_BLOCK; b <= last / KSR_CHECK_BLOCK; ++b)
    if (!c.blocks[b]) check_block(s, b, std::max(first, b * KSR_CHECK_BLOCK));
}

bool Tstatic_reference_work::element_end(uint32_t s, uint32_t element, uint32_t& end) {
  const Tchecked_section& c = checked[s];
  const uint64_t at = c.image + 4ull * (element + 1);
  if (const void* address = static_cast<void*>(*file_pointer)) {
    if (at + 4 > file_length) return false;
    end = platform::get_le32(static_cast<const uint8_t*>(address) + at);
    return true;
  }
  uint8_t word[4];
  if (!file_bytes(at, 4, word)) return false;
  end = platform::get_le32(word);
  return true;
}

void Tstatic_reference_work::check_block(uint32_t s, uint32_t b, uint32_t key) {
  Tchecked_section& c = checked[s];
  const uint32_t first = b * KSR_CHECK_BLOCK;
  const uint32_t last = std::min(c.elements, first + KSR_CHECK_BLOCK) - 1;
  // The block's end offsets ascend and stay inside the section's data (else the key table does
  // not hold together, whatever its checksum says).
  const void* address = static_cast<void*>(*file_pointer);
  uint32_t begin = 0, end = 0;
  if (address && c.image + 4ull * (last + 2) <= file_length) {
    // The offsets where the file is mapped, all of them inside it.
    const uint8_t* ends = static_cast<const uint8_t*>(address) + c.image + 4;
    if (first > 0) begin = platform::get_le32(ends + 4ull * (first - 1));
    end = begin;
    for (uint32_t k = first; k <= last; ++k) {
      const uint32_t next = platform::get_le32(ends + 4ull * k);
      if (next < end || next > c.data_size) damaged(s, NO_KEY);
      end = next;
    }
  } else {
    if (first > 0 && !element_end(s, first - 1, begin)) damaged(s, NO_KEY);
    end = begin;
    for (uint32_t k = first; k <= last; ++k) {
      uint32_t next = 0;
      if (!element_end(s, k, next) || next < end || next > c.data_size) damaged(s, NO_KEY);
      end = next;
    }
  }
  uint32_t crc = 0;
  if (address) {
    if (c.data + end > file_length) damaged(s, key);
    crc = crc32c(0, static_cast<const uint8_t*>(address) + c.data + begin, end - begin);
  } else {
    const Tbyte_reader reader = [this](uint64_t at, uint32_t count, uint8_t* out) { return file_bytes(at, count, out); };
    if (!crc_of_bytes(reader, c.data + begin, end - begin, crc)) damaged(s, key);
  }
  if (crc != checks.block_crc(s, b)) damaged(s, key);
  c.blocks[b] = true;
}

bool Tstatic_reference_work::read_codes(uint32_t s, uint32_t key, Tnumeric_array_base& codes) {
  codes.resize(0);
  if (key == NO_KEY || key == PAST_LAST_KEY || !has_section(s)) return false;
  Tblobarray_base* array = section(s);
  if (!array) return false;
  const Tchecked_section& c = checked[s];
  if (key >= c.elements) return false;
  check_elements(s, key, key);
  // The record's bytes where the file is mapped; else a copy read through the array.
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  std::unique_ptr<Tscoped_blob> copy;
  if (const void* address = static_cast<void*>(*file_pointer)) {
    // The key table lies inside the section's image, inside the file; its block was checked.
    const uint8_t* ends = static_cast<const uint8_t*>(address) + c.image + 4;
    const uint32_t begin = key > 0 ? platform::get_le32(ends + 4ull * (key - 1)) : 0;
    const uint32_t end = platform::get_le32(ends + 4ull * key);
    if (end < begin || c.data + end > file_length) damaged(s, key);
    bytes = static_cast<const uint8_t*>(address) + c.data + begin;
    size = end - begin;
  } else {
    copy = std::make_unique<Tscoped_blob>();
    if (array->get(key, *copy->get()).Code != 0) return false;
    bytes = copy->data();
    size = copy->size();
  }
  if (size == 0 || !bytes) return false;
  codes.resize(size);
  if (codes.count() != size) return false;
  // A record not checked yet is checked as it is decoded, in the same pass.
  const stored_codes::Tcode_bounds* bounds = unchecked_codes(s, key);
  bool sound = true;
  codes.resize(bounds ? stored_codes::decode_within(bytes, size, codes.to_pUint(), *bounds, sound)
                      : stored_codes::decode(bytes, size, codes.to_pUint(), sound));
  if (bounds) {
    if (!sound) damaged(s, key);
    checked[s].codes[key] = true;
  }
  return true;
}

const stored_codes::Tcode_bounds* Tstatic_reference_work::unchecked_codes(uint32_t s, uint32_t key) {
  // The common values are known once the file is open; the cache reads no text before.
  if (!codes_checkable || s >= SECTION_COUNT || !is_text_section(s) || !UintConverter) return nullptr;
  Tchecked_section& c = checked[s];
  if (key >= c.elements) return nullptr;
  if (c.codes.empty()) c.codes.assign(c.elements, false);
  if (c.codes[key]) return nullptr;
  if (!code_bounds_made) {
    code_bounds = stored_codes::Tcode_bounds::of(
        common ? common->count() : 0, UintConverter->first(LOCAL_WORDS), UintConverter->last(LOCAL_WORDS),
        string_table(SECTION_LOCAL_WORDS)->count(), UintConverter->first(LOCAL_WORDS_EX),
        UintConverter->last(LOCAL_WORDS_EX), string_table(SECTION_LOCAL_WORDS_EX)->count(),
        UintConverter->first(INVALID));
    code_bounds_made = true;
  }
  // Stored codes below 150 name common values: only those the work has are written. No code lies
  // in the invalid range; a local word (or extended local word) lies inside its table.
  return &code_bounds;
}

bool read_stored_codes(const Treference_work& work, uint32_t section, uint32_t key, Tnumeric_array_base& codes) {
  if (auto* work_file = dynamic_cast<Tstatic_reference_work*>(work.r()))
    return work_file->read_codes(section, key, codes);
  codes.resize(0);
  Tscoped_blob blob;
  if (!work.read(section, key, blob.get()) || blob.size() == 0) return false;
  Tinstrm_base* in = _create_instrm(blob.get(), 0);
  if (!in) return false;
  *in >> codes;
  in->DestroySelf();
  return true;
}

bool Tstatic_reference_work::element(uint32_t s, uint32_t& offset, uint32_t& size) {
  if (!header_sound || s >= SECTION_COUNT) return false;
  const uint32_t start = s == 0 ? 0 : end_offsets[s - 1];
  offset = KSR_DATA_START + start;
  size = end_offsets[s] - start;
  return size > 0;
}

bool Tstatic_reference_work::file_has_section(uint32_t s) {
  uint32_t offset, size;
  return element(s, offset, size);
}

bool Tstatic_reference_work::has_section(uint32_t s) {
  if (s == SECTION_GENERAL_DATA) return true;
  if (!is_valid_section(s)) return false;
  if (cache_id != NO_KEY) return section_mask->contains(s);
  return file_has_section(s);
}

Tblobarray_base* Tstatic_reference_work::outer() {
  if (!sections && header_sound) {
    if (const void* address = static_cast<void*>(*file_pointer))
      sections = _create_blobarray_sized(address, KSR_DATA_START + end_offsets.back());
    else
      sections = _create_file_blobarray(file_pointer, 0);
  }
  return sections;
}

Tblobarray_base* Tstatic_reference_work::section(uint32_t s) {
  if (!has_section(s)) throw Xlarkmoor("Invalid section.");
  if (section_array[s]) return section_array[s];
  uint32_t offset, size;
  if (!outer() || !element(s, offset, size)) return nullptr;
  if (!checked[s].image) check_section(s, offset, size);
  if (const void* address = static_cast<void*>(*file_pointer))
    section_array[s] = _create_blobarray_sized(static_cast<const uint8_t*>(address) + offset, size);
  else
    section_array[s] = _create_file_blobarray(file_pointer, offset);
  return section_array[s];
}

bool Tstatic_reference_work::cached_item(uint32_t s, uint32_t key) const {
  return s == SECTION_GENERAL_DATA && cache_id != NO_KEY &&
         (key == GD_GLOBAL_TOPIC_IDS || key == GD_SECTION_LIST ||
          (key >= GD_TOPIC_EQUALITY_KEYS && key <= GD_TOPIC_TEXT_KEYS));
}

uint32_t Tstatic_reference_work::data_size(uint32_t s, uint32_t key) {
  if (key == NO_KEY || key == PAST_LAST_KEY) return 0;
  if (cached_item(s, key)) return Cache->size(cache_id, s, key);
  if (!has_section(s)) return 0;
  Tblobarray_base* array = section(s);
  return array && array->blob_has_index(key) ? array->size(key) : 0;
}

bool Tstatic_reference_work::has_data(uint32_t s, uint32_t key) { return data_size(s, key) != 0; }

bool Tstatic_reference_work::read(uint32_t s, uint32_t key, Tblob_base* blob) {
  if (cached_item(s, key)) return Cache->read(cache_id, s, key, blob);
  if (!has_data(s, key)) {
    blob->resize(0);
    return false;
  }
  Tblobarray_base* array = section(s);
  if (!array) return false;
  check_elements(s, key, key);
  const uint32_t allocation = blob->get_allocation();
  if (array->get(key, *blob).Code != 0) return false;
  return own(blob, allocation);
}

bool Tstatic_reference_work::read(uint32_t s, uint32_t key, void* buffer, uint32_t size) {
  last_error = TUEC{STATIC_WORK_FACILITY, 0};
  if (cached_item(s, key)) return Cache->read(cache_id, s, key, buffer, size);
  Tscoped_blob blob;
  if (!read(s, key, blob.get())) return false;
  const TUEC copied = blob->copy(0, std::min(size, blob->size()), buffer);
  return copied.Code == 0;
}

bool Tstatic_reference_work::read(uint32_t s, uint32_t first, uint32_t last, Tblob_base* blob) {
  if (last < first || !has_section(s)) return false;
  Tblobarray_base* array = section(s);
  if (!array) return false;
  if (!array->blob_has_index(last)) last = array->blob_last_index();
  if (last < first || last == NO_KEY) return false;
  check_elements(s, first, last);
  const uint32_t allocation = blob->get_allocation();
  if (array->get(first, last, *blob).Code != 0) return false;
  return own(blob, allocation);
}

Tstrtable_base* Tstatic_reference_work::string_table(uint32_t s) {
  if (s >= SECTION_COUNT) return nullptr;
  if (str_tbl_array[s]) return str_tbl_array[s];
  uint32_t offset, size;
  Tstrtable_base* table = nullptr;
  if (has_section(s) && outer() && element(s, offset, size)) {
    // The whole table is read as soon as it is made: every string is checked now.
    if (!checked[s].image) check_section(s, offset, size);
    check_elements(s, 0, NO_KEY - 1);
    const int cs = is_case_sensitive_section(s) ? 1 : 0;
    if (const void* address = static_cast<void*>(*file_pointer))
      table = _create_ststrtbl_sized(file_pointer, static_cast<const uint8_t*>(address) + offset,
                                     size, cs, 1);
    else
      table = _create_ststrtbl_sized(file_pointer, reinterpret_cast<const void*>(uintptr_t(offset)),
                                     size, cs, 1);
  }
  if (!table) table = _create_unsrttbl(is_case_sensitive_section(s) ? 1 : 0, 1);
  // A stored table of a section that cannot be sorted keeps its order: no binary search in it.
  table->set_sorted(can_sort_section(s));
  str_tbl_array[s] = table;
  return table;
}

bool Tstatic_reference_work::get_presearch(uint32_t section, uint32_t value,
                                           Tnumeric_array_base* list, uint32_t first,
                                           uint32_t last) {
  if (!list) return false;
  list->reset();
  Tpresearch_database* index = presearch_data();
  return index && index->get_presearch(section, value, list, first, last);
}

// Keys.

uint32_t Tstatic_reference_work::next_key(uint32_t s, uint32_t key) {
  return s == SECTION_VERSE_RANGE_COMMENTARY ? verse_range_next_key(key) : next_physical_key(s, key);
}

uint32_t Tstatic_reference_work::prior_key(uint32_t s, uint32_t key) {
  return s == SECTION_VERSE_RANGE_COMMENTARY ? verse_range_prior_key(key)
                                             : prior_physical_key(s, key);
}

uint32_t Tstatic_reference_work::last_key(uint32_t s) { return prior_key(s, PAST_LAST_KEY); }

uint32_t Tstatic_reference_work::last_physical_key(uint32_t s) {
  return prior_physical_key(s, PAST_LAST_KEY);
}

uint32_t Tstatic_reference_work::next_physical_key(uint32_t s, uint32_t key) {
  if (!has_section(s)) return NO_KEY;
  Tblobarray_base* array = section(s);
  if (!array) return NO_KEY;
  const uint32_t last = array->blob_last_index();
  if (last == NO_KEY || key >= last) return NO_KEY;
  for (uint32_t k = key + 1; array->blob_has_index(k); ++k) {
    if (array->size(k) != 0) return k;
    if (k == last) break;
  }
  return NO_KEY;
}

uint32_t Tstatic_reference_work::prior_physical_key(uint32_t s, uint32_t key) {
  if (key == 0 || !has_section(s)) return NO_KEY;
  Tblobarray_base* array = section(s);
  if (!array) return NO_KEY;
  const uint32_t last = array->blob_last_index();
  if (last == NO_KEY) return NO_KEY;
  for (uint32_t k = std::min(key - 1, last);; --k) {
    if (array->size(k) != 0) return k;
    if (k == 0) break;
  }
  return NO_KEY;
}

void Tstatic_reference_work::calculate_missing_keys(uint32_t s) {
  if (s >= SECTION_COUNT || missing_made.size() != SECTION_COUNT || missing_made[s]) return;
  missing_made[s] = true;
  Tblobarray_base* array = has_section(s) ? section(s) : nullptr;
  if (!array) return;
  for (uint32_t i = 0, n = array->blob_count(); i < n; ++i)
    if (array->size(i) == 0) missing_keys[s].push_back(i);
}

uint32_t Tstatic_reference_work::key_count(uint32_t s, uint32_t first, uint32_t last) {
  if (first > last || !has_section(s)) return 0;
  if (s == SECTION_VERSE_RANGE_COMMENTARY) return last - first + 1;
  calculate_missing_keys(s);
  uint64_t n = uint64_t(last) - first + 1;
  if (s < missing_keys.size())
    for (uint32_t m : missing_keys[s]) {
      if (m > last) break;
      if (m >= first) --n;
    }
  // Keys beyond the section's last element hold no record either.
  Tblobarray_base* array = section(s);
  const uint32_t count = array ? array->blob_count() : 0;
  if (last >= count) n -= uint64_t(last) - std::max(first, count) + 1;
  return uint32_t(n);
}

int32_t Tstatic_reference_work::key_to_index(uint32_t s, uint32_t key, uint32_t base_key) {
  if (s == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    if (!has_range_position(key) || !has_range_position(base_key)) return -1;
    return int32_t((*ssrt)[key]) - int32_t((*ssrt)[base_key]);
  }
  if (!has_data(s, key)) return -1;
  return int32_t(key_count(s, base_key, key)) - 1;
}

uint32_t Tstatic_reference_work::index_to_key(uint32_t s, uint32_t index, uint32_t base_key) {
  if (s == SECTION_VERSE_RANGE_COMMENTARY) {
    refresh_range_tables();
    if (!has_range_position(base_key)) return NO_KEY;
    const uint64_t position = uint64_t((*ssrt)[base_key]) + index;
    return position < srt->count() ? (*srt)[uint32_t(position)] : NO_KEY;
  }
  if (!has_section(s)) return NO_KEY;
  uint32_t key = has_data(s, base_key) ? base_key : next_key(s, base_key);
  for (uint32_t i = 0; i < index && key != NO_KEY; ++i) key = next_key(s, key);
  return key;
}

// Histograms: a built file has none, but a file may carry them.

void Tstatic_reference_work::get_histogram(uint32_t s, Thistogram* histogram) {
  Tscoped_blob keys, frequencies;
  if (!histogram || !read(SECTION_TOKENS, s, keys.get()) ||
      !read(SECTION_TOKEN_FREQUENCY, s, frequencies.get()))
    return;
  // The stored words in difference form, as a code stream.
  std::vector<uint32_t> words = words_of(keys.data(), keys.size());
  for (size_t i = words.size(); i-- > 1;) words[i] -= words[i - 1];
  const std::string codes = encode_codes(words);
  Tscoped_blob key_blob;
  key_blob->append(codes.data(), uint32_t(codes.size()));
  histogram->load(key_blob.get(), frequencies.get());
}

namespace {

// A static file keeps the key bounds as plain words.
std::vector<uint64_t> stored_bounds(const Tscoped_blob& keys) {
  const std::vector<uint32_t> words = words_of(keys.data(), keys.size());
  return std::vector<uint64_t>(words.begin(), words.end());
}

}  // namespace

bool Tstatic_reference_work::has_value(uint32_t s, uint32_t value) {
  Tscoped_blob keys;
  if (!read(SECTION_TOKENS, s, keys.get())) return false;
  return present_value_offset(stored_bounds(keys), value) >= 0;
}

uint32_t Tstatic_reference_work::value_count(uint32_t s, uint32_t value) {
  Tscoped_blob keys, frequencies;
  if (!read(SECTION_TOKENS, s, keys.get())) return 0;
  const int64_t offset = present_value_offset(stored_bounds(keys), value);
  if (offset < 0 || !read(SECTION_TOKEN_FREQUENCY, s, frequencies.get())) return 0;
  return stored_frequency(frequencies.get(), offset);
}
