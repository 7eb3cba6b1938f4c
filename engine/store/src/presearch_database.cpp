#include "engine_store/presearch_database.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <vector>

#include "dTools/database.h"
#include "dTools/spblbarr.h"
#include "engine_store/checksum.h"
#include "engine_store/record_values.h"
#include "engine_store/stored_codes.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "section_ids/section_ids.h"

namespace {

constexpr uint32_t RECORD_ALLOCATION = 1024;

// The stored count and key list of a record's bytes, checked: a count word, then whole codes in
// their shortest form whose running sums ascend strictly within 32 bits, no more keys than the
// count. False for bytes that do not hold together.
bool decode_record(const uint8_t* bytes, uint32_t size, uint32_t& count, std::vector<uint32_t>& keys) {
  keys.clear();
  if (size < 4) return false;
  count = platform::get_le32(bytes);
  if (count == 0) return false;
  if (size == 4) return true;
  keys.resize(size - 4);
  bool whole = true;
  keys.resize(stored_codes::decode(bytes + 4, size - 4, keys.data(), whole));
  if (!whole || keys.size() > count) return false;
  uint64_t key = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && keys[i] == 0) return false;
    key += keys[i];
    if (key > 0xFFFFFFFFu) return false;
    keys[i] = uint32_t(key);
  }
  return true;
}

uint32_t crc_of(const uint8_t* bytes, size_t size) { return crc32c(0, bytes, size); }

// Whether the codes of n eight-byte entries (the first four bytes of each, little-endian) ascend
// strictly: where the processor has SSE2, four entries a step, each against the one before it,
// without branches on the codes.
bool codes_ascend(const uint8_t* entries, uint32_t n) {
  uint32_t i = 1, falls = 0;
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const __m128i flip = _mm_set1_epi32(int32_t(0x80000000u));  // unsigned order as signed
  __m128i rise = _mm_set1_epi32(-1);
  for (; i + 4 <= n; i += 4) {
    const uint8_t* e = entries + 8ull * (i - 1);  // entries i - 1 to i + 3
    const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e)));
    const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 8)));
    const __m128 c = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 16)));
    const __m128 d = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + 24)));
    const __m128i before = _mm_castps_si128(_mm_shuffle_ps(a, c, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i code = _mm_castps_si128(_mm_shuffle_ps(b, d, _MM_SHUFFLE(2, 0, 2, 0)));
    rise = _mm_and_si128(rise, _mm_cmpgt_epi32(_mm_xor_si128(code, flip), _mm_xor_si128(before, flip)));
  }
  falls = uint32_t(_mm_movemask_epi8(rise) != 0xFFFF);
#endif
  for (; i < n; ++i) falls |= uint32_t(platform::get_le32(entries + 8ull * i) <= platform::get_le32(entries + 8ull * (i - 1)));
  return falls == 0;
}

}  // namespace

Tpresearch_database::Tpresearch_database() = default;

Tpresearch_database::Tpresearch_database(const char* file, bool new_file_, const Tstatic_work_identity* work,
                                         dTools::index_scan_memory* scans)
    : new_file(new_file_) {
  const std::string name = platform::resolve_path(file ? file : "");
  if (name.empty()) return;
  if (new_file) {
    // A build starts from nothing: no record of an earlier file of this name survives.
    platform::delete_file(name);
    platform::delete_file(name + "-journal");
  } else if (!platform::file_exists(name)) {
    return;
  }
  try {
    // A reader looks records up: the array checks its index now and each record as it is read.
    db_id = new_file ? dTools::db_open(name.c_str(), true) : dTools::db_open_for_lookups(name.c_str(), scans);
  } catch (...) {
    db_id = nullptr;
  }
  if (!db_id) {
    last_error = TUEC{PRESEARCH_FACILITY, PRESEARCH_DAMAGED};
    return;
  }
  const TUEC opened = dTools::db_last_error(db_id);
  if (opened.Code != 0) {
    last_error = opened;
    dTools::db_close(db_id);
    db_id = nullptr;
    return;
  }
  if (new_file) {
    set_has_errors(true);
    dTools::db_batch_start(db_id);
    return;
  }
  if (has_errors()) {
    close_unavailable(PRESEARCH_UNFINISHED);
    return;
  }
  Tstatic_work_identity built_from;
  if (!check_marker_section(built_from)) {
    close_unavailable(PRESEARCH_DAMAGED);
    return;
  }
  // An index beside a work it was not built from would answer for other text.
  if (work && !(*work == built_from)) close_unavailable(PRESEARCH_OTHER_WORK);
}

Tpresearch_database::~Tpresearch_database() { close(); }

TUEC Tpresearch_database::close() {
  if (!db_id) return last_error;
  TUEC outcome{PRESEARCH_FACILITY, 0};
  if (new_file) {
    write_checks();
    if (dTools::db_last_error(db_id).Code != 0) outcome = dTools::db_last_error(db_id);
    dTools::db_batch_stop(db_id);
    if (outcome.Code == 0 && dTools::db_last_error(db_id).Code != 0) outcome = dTools::db_last_error(db_id);
    if (outcome.Code == 0) {
      set_has_errors(false);
      if (dTools::db_last_error(db_id).Code != 0) outcome = dTools::db_last_error(db_id);
    }
  }
  dTools::db_close(db_id);
  db_id = nullptr;
  if (outcome.Code != 0) last_error = outcome;
  return outcome;
}

void Tpresearch_database::close_unavailable(uint32_t code) {
  last_error = TUEC{PRESEARCH_FACILITY, code};
  dTools::db_close(db_id);
  db_id = nullptr;
}

bool Tpresearch_database::check_marker_section(Tstatic_work_identity& identity) {
  uint8_t marker = 0xFF;
  if (dTools::db_data_size(db_id, PRESEARCH_MARKER_SECTION, PRESEARCH_MARKER_KEY) != 1) return false;
  dTools::db_get_data(db_id, PRESEARCH_MARKER_SECTION, PRESEARCH_MARKER_KEY, &marker, 1);
  if (marker != 0) return false;
  Tscoped_blob blob(RECORD_ALLOCATION);
  if (!dTools::db_get_blob(db_id, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_CHECK_KEY, blob.get())) return false;
  const uint8_t* b = blob.data();
  const uint32_t size = blob.size();
  if (size < 20) return false;
  const uint32_t n = platform::get_le32(b + 12);
  if (n > SECTION_COUNT || size != 20 + 8 * n) return false;
  if (crc_of(b, size - 4) != platform::get_le32(b + size - 4)) return false;
  identity.size = platform::get_le64(b);
  identity.check = platform::get_le32(b + 8);
  table_crcs.clear();
  checked_tables.clear();
  uint32_t previous = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t section = platform::get_le32(b + 16 + 8 * i);
    if (section >= SECTION_COUNT || section == PRESEARCH_MARKER_SECTION || (i > 0 && section <= previous)) return false;
    table_crcs[section] = platform::get_le32(b + 20 + 8 * i);
    previous = section;
  }
  // The marker, the check record and the tables are all that the section holds.
  for (const auto& [section, crc] : table_crcs)
    if (dTools::db_data_size(db_id, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_TABLE_KEY + section) == 0)
      return false;
  return db_id->count(int32_t(PRESEARCH_MARKER_SECTION)) == 2 + int64_t(n);
}

bool Tpresearch_database::record_crc(uint32_t section, uint32_t value, bool& listed, uint32_t& crc) {
  listed = false;
  const auto expected = table_crcs.find(section);
  if (expected == table_crcs.end()) return true;  // a section the build wrote nothing for
  // The table is read where the index holds it: its CRC and its order checked at its first use,
  // then searched in place.
  const uint8_t* entries = nullptr;
  uint32_t size = 0;
  if (!dTools::db_view(db_id, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_TABLE_KEY + section, entries, size) ||
      size % 8 != 0) {
    close_unavailable(PRESEARCH_DAMAGED);
    return false;
  }
  const uint32_t n = size / 8;
  if (!checked_tables.count(section)) {
    if (!codes_ascend(entries, n) || crc_of(entries, size) != expected->second) {
      close_unavailable(PRESEARCH_DAMAGED);
      return false;
    }
    checked_tables.insert(section);
  }
  // The entry of the value, by binary search over the ascending codes.
  uint32_t low = 0, high = n;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (platform::get_le32(entries + 8 * middle) < value)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == n || platform::get_le32(entries + 8 * low) != value) return true;
  listed = true;
  crc = platform::get_le32(entries + 8 * low + 4);
  return true;
}

void Tpresearch_database::write_checks() {
  std::string record(16, '\0');
  for (const auto& [section, records] : written) {
    if (records.empty()) continue;
    std::string table;
    uint8_t pair[8];
    for (const auto& [value, crc] : records) {
      platform::put_le32(pair, value);
      platform::put_le32(pair + 4, crc);
      table.append(reinterpret_cast<const char*>(pair), 8);
    }
    dTools::db_save_data(db_id, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_TABLE_KEY + section, table.data(),
                         uint32_t(table.size()));
    platform::put_le32(pair, section);
    platform::put_le32(pair + 4, crc_of(reinterpret_cast<const uint8_t*>(table.data()), table.size()));
    record.append(reinterpret_cast<const char*>(pair), 8);
  }
  auto* b = reinterpret_cast<uint8_t*>(record.data());
  platform::put_le64(b, work_identity.size);
  platform::put_le32(b + 8, work_identity.check);
  platform::put_le32(b + 12, uint32_t((record.size() - 16) / 8));
  uint8_t crc[4];
  platform::put_le32(crc, crc_of(b, record.size()));
  record.append(reinterpret_cast<const char*>(crc), 4);
  dTools::db_save_data(db_id, int32_t(PRESEARCH_MARKER_SECTION), PRESEARCH_CHECK_KEY, record.data(),
                       uint32_t(record.size()));
}

bool Tpresearch_database::read_record(uint32_t section, uint32_t value, uint32_t& count,
                                      Tnumeric_array_base* list) {
  count = 0;
  if (list) list->reset();
  // The marker's section holds no text: no code has a record there.
  if (!db_id || section >= SECTION_COUNT || section == PRESEARCH_MARKER_SECTION) return false;
  // The checksum table says whether the record exists, and what its bytes must be.
  bool listed = false;
  uint32_t crc = 0;
  if (!record_crc(section, value, listed, crc) || !listed) return false;
  // The record's bytes where the index holds them.
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!dTools::db_view(db_id, int32_t(section), value, bytes, size)) {
    // A listed record that is missing, or one that the array found out of place in the file.
    close_unavailable(PRESEARCH_DAMAGED);
    return false;
  }
  std::vector<uint32_t> keys;
  if (crc_of(bytes, size) != crc || !decode_record(bytes, size, count, keys)) {
    // A record that does not hold together: the file is not what its build wrote, and none of
    // its answers is used from here on.
    count = 0;
    close_unavailable(PRESEARCH_DAMAGED);
    return false;
  }
  if (list && !keys.empty()) list->append(keys.data(), uint32_t(keys.size()));
  return true;
}

uint32_t Tpresearch_database::count(uint32_t section, uint32_t value) {
  if (!db_id) return PRESEARCH_NO_INDEX;
  uint32_t n = 0;
  if (read_record(section, value, n, nullptr)) return n;
  return db_id ? 0 : PRESEARCH_NO_INDEX;
}

bool Tpresearch_database::has_count(uint32_t section, uint32_t value) {
  uint32_t n = 0;
  return read_record(section, value, n, nullptr);
}

bool Tpresearch_database::has_presearch(uint32_t section, uint32_t value) {
  uint32_t n = 0;
  Tscoped_array keys;
  return read_record(section, value, n, keys.get()) && keys->count() > 0;
}

bool Tpresearch_database::get_presearch(uint32_t section, uint32_t value, uint32_t& count,
                                        Tnumeric_array_base* list) {
  last_error = TUEC{PRESEARCH_FACILITY, 0};
  return read_record(section, value, count, list);
}

bool Tpresearch_database::get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list,
                                        uint32_t first, uint32_t last) {
  uint32_t n = 0;
  if (!list || !get_presearch(section, value, n, list)) return false;
  const uint32_t size = list->count();
  if (size == 0) return false;
  if (first <= (*list)[0] && (*list)[size - 1] <= last) return true;
  // The keys inside [first, last]: from the first key >= first up to the last key <= last.
  uint32_t from = 0, to = size;
  list->find_binary(first, from);
  if (last < 0xFFFFFFFFu) list->find_binary(last + 1, to);
  if (first > last || from >= to) {
    list->reset();
    return false;
  }
  if (to < size) list->remove(to, size - to);
  if (from > 0) list->remove(0, from);
  return true;
}

TUEC Tpresearch_database::set_presearch(uint32_t section, uint32_t value, uint32_t count,
                                        Tnumeric_array_base* list) {
  if (!db_id) return TUEC{PRESEARCH_FACILITY, 0};
  Tscoped_blob blob(RECORD_ALLOCATION);
  if (count != 0) {
    uint8_t word[4];
    platform::put_le32(word, count);
    blob->append(word, 4);
    if (list && list->count() > 0) {
      list->decumulate();
      const std::string codes = encode_codes(values_of(list));
      blob->append(codes.data(), uint32_t(codes.size()));
    }
  }
  dTools::db_save_blob(db_id, int32_t(section), value, blob.get());
  if (section != PRESEARCH_MARKER_SECTION) {
    if (count != 0)
      written[section][value] = crc_of(blob.data(), blob.size());
    else if (written.count(section))
      written[section].erase(value);
  }
  return dTools::db_last_error(db_id);
}

void Tpresearch_database::set_has_errors(bool flag) {
  if (!db_id) return;
  const uint8_t marker = flag ? 1 : 0;
  dTools::db_save_data(db_id, PRESEARCH_MARKER_SECTION, PRESEARCH_MARKER_KEY, &marker, 1);
}

bool Tpresearch_database::has_errors() {
  if (!db_id) return false;
  uint8_t marker = 0;
  if (!dTools::db_get_data(db_id, PRESEARCH_MARKER_SECTION, PRESEARCH_MARKER_KEY, &marker, 1))
    return false;
  return marker != 0;
}

TUEC Tpresearch_database::set_error(uint32_t code) {
  last_error = TUEC{PRESEARCH_FACILITY, code};
  return last_error;
}
