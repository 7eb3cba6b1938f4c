#include "engine_store/cache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/logger.h"
#include "section_ids/section_ids.h"
#include "engine_store/abstract_reference_work.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "kvutil/strtable.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

uint32_t Tcache::Next_Serial_Number = 0;

namespace {

enum : int32_t {
  REC_NAMES_TEXT = 0,
  REC_NAMES_INDEX = 1,
  REC_TOPIC_NAMES = 2,
  REC_LAST_SEEDED = 4,
  REC_SIZES = 5,
  REC_TIMES_HIGH = 6,
  REC_TIMES_LOW = 7,
  REC_MARKER = 8,
  REC_VERSION = 9,
};
constexpr uint32_t CLEAN = 0xFFFFFFFFu;
// "NULL" read as a little-endian word: the size and time of a file that cannot be found.
constexpr uint32_t NOT_FOUND = 0x4C4C554Eu;

// A byte as the topic-name database compares names: the ASCII letters a-z folded to upper case,
// every other byte as it is.
unsigned char folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

// Eight bytes of a name as the topic-name database compares them: each ASCII letter a-z, and
// no other byte, turned upper case (the letters' bit 0x20 cleared), all eight at once.
uint64_t folded_word(uint64_t bytes) {
  constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
  const uint64_t low7 = bytes & ~high;
  // The high bit of each byte: set where its low seven bits are at least 'a', and where they are
  // past 'z' (no sum carries into the next byte).
  const uint64_t from_a = low7 + (0x80 - 'a') * ones;
  const uint64_t past_z = low7 + (0x80 - 'z' - 1) * ones;
  const uint64_t lower = from_a & ~past_z & ~bytes & high;
  return bytes ^ (lower >> 2);
}

// A hash of the folded name, eight bytes at a time.
uint64_t folded_hash(std::string_view name) {
  uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    hash = (hash ^ folded_word(word)) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  if (i < name.size()) {
    uint64_t word = 0;
    std::memcpy(&word, name.data() + i, name.size() - i);
    hash = (hash ^ folded_word(word)) * 0x100000001b3ull;
    hash ^= hash >> 29;
  }
  return hash * 0x9E3779B97F4A7C15ull;
}

// Whether a stored topic-name record gives its names the ids 0, 1, 2 ... in order, as filling
// the topic-name database from it does (seed_topics): the names run from the second byte up to
// the first zero byte, separated by the first byte; none is empty, and none repeats an earlier
// one as the database compares names. Found without the database, through a table of the
// names' folded hashes.
bool topic_names_sound(const std::string& names) {
  if (names.empty()) return false;
  const char separator = names[0];
  const size_t end = std::min(names.find('\0'), names.size());
  const char* text = names.data();
  size_t count = 1;
  for (const char* p = text + 1; p < text + end; ++p, ++count) {
    p = static_cast<const char*>(std::memchr(p, separator, size_t(text + end - p)));
    if (!p) break;
  }
  size_t slots_size = 64;
  while (slots_size < 2 * count) slots_size *= 2;
  // The name that begins at the offset.
  auto name_at = [text, end, separator](size_t start) {
    const void* found = start < end ? std::memchr(text + start, separator, end - start) : nullptr;
    const size_t next = found ? size_t(static_cast<const char*>(found) - text) : end;
    return std::string_view(text + start, next - start);
  };
  // Each slot the start of a name in the record, or EMPTY (no name starts at 0); at most half
  // full.
  constexpr uint32_t EMPTY = 0;
  std::vector<uint32_t> slots(slots_size, EMPTY);
  const size_t mask = slots_size - 1;
  for (size_t start = 1; start <= end;) {
    const std::string_view name = name_at(start);
    if (name.empty()) return false;
    // The top bits index the table (the low ones mix least).
    size_t at = size_t(folded_hash(name) >> 40) & mask;
    for (; slots[at] != EMPTY; at = (at + 1) & mask)
      if (same_folded(name_at(slots[at]), name)) return false;
    slots[at] = uint32_t(start);
    start += name.size() + 1;
  }
  return true;
}

}  // namespace

std::string canonical_file_name(const std::string& file_name) {
  const std::string native = platform::resolve_path(file_name);
  std::error_code ec;
  std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(native, ec), ec);
  return ec ? native : path.string();
}

Tcache::Tcache() = default;

Tcache::~Tcache() {
  if (!opened) return;
  try {
    if (dirty) save();
  } catch (...) {
    // A cache that cannot be saved is rebuilt at the next start (its marker stays 0).
  }
  if (db_id) db_id->Terminate();
  db_id = nullptr;
  if (file_names) file_names->DestroySelf();
  if (DB && atd) {
    if (auto destroy = platform::get_proc<TDelete_Topic_DB>(atd, "Delete_DB")) destroy(DB);
  }
  DB = nullptr;
  if (atd) platform::free_library(atd);
  // The Kvx library stays loaded: its units (and the foundation's it starts) live as long as the
  // process, as the database libraries do once loaded.
}

void Tcache::write_record(int32_t section, int32_t key, const void* data, uint32_t size) {
  if (!db_id) {
    in_memory[{section, key}].assign(static_cast<const char*>(data), size);
    return;
  }
  // One of the two succeeds whether the record exists or not.
  db_id->Add(section, key, data, int32_t(size));
  db_id->Update(section, key, data, int32_t(size));
}

void Tcache::write_record(int32_t section, int32_t key, const std::string& bytes) {
  write_record(section, key, bytes.data(), uint32_t(bytes.size()));
}

bool Tcache::read_record(int32_t section, int32_t key, std::string& out) {
  out.clear();
  if (!db_id) {
    const auto found = in_memory.find({section, key});
    if (found == in_memory.end()) return false;
    out = found->second;
    return true;
  }
  const int32_t size = db_id->Record_Size(section, key);
  if (size < 0) return false;
  out.resize(size_t(size));
  if (size == 0) return true;
  return db_id->Read(section, key, out.data(), size).Code == 0;
}

bool Tcache::open_database(bool rebuild) {
  if (!Open_DB || !Create_DB) return false;
  if (rebuild) {
    if (db_id) db_id->Terminate();
    db_id = nullptr;
    in_memory.clear();
    // Made anew in place: a file that another process has open is refused rather than taken
    // from under it (its entry removed while that process goes on writing the old file).
    TUEC status{0, 0};
    Create_DB(&status, _path.c_str(), CACHE_FILE_SIZE);
    db_id = Open_DB(_path.c_str(), 0, &status);
    if (!db_id || status.Code != 0) {
      if (db_id) db_id->Terminate();
      db_id = nullptr;
      log_event("Cannot open cache.dat", LOG_CACHE_FAILURE);
      return false;
    }
    write_record(0, REC_VERSION, word_bytes({version}));
    return true;
  }
  TUEC status{0, 0};
  db_id = Open_DB(_path.c_str(), 0, &status);
  if (!db_id || status.Code != 0) {
    if (db_id) db_id->Terminate();
    db_id = nullptr;
    log_event(("Cannot open " + _path).c_str(), LOG_CACHE_FAILURE);
    return false;
  }
  return true;
}

void Tcache::_open() {
  if (opened) return;
  opened = true;
  Serial_Number = Next_Serial_Number++;
  file_names = _create_hashstrt(1);

  std::string directory;
  if (PersistentDataManager) {
    const char* path = PersistentDataManager->reference_work_path();
    const std::string search = path ? path : "";
    directory = search.substr(0, search.find(';'));
  }
  if (!directory.empty()) {
    if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
    _path = platform::resolve_path(directory + "cache.dat");
  }

  kvx = platform::load_library("Kvx.DLL");
  if (!kvx) log_event("Cannot load Kvx.DLL", LOG_CACHE_FAILURE);
  if (kvx) {
    Open_DB = platform::get_proc<TOpen_DB>(kvx, OPEN_DB_EXPORT);
    Create_DB = platform::get_proc<TCreate_DB>(kvx, CREATE_DB_EXPORT);
    if (!Open_DB) log_event("Cannot load Kvx.DLL.Open_DB", LOG_CACHE_FAILURE);
    if (!Create_DB) log_event("Cannot load Kvx.DLL.Create_DB", LOG_CACHE_FAILURE);
  }

  uint32_t marker = 0, stored_version = 0;
  if (!_path.empty() && open_database(false)) {
    std::string bytes;
    if (read_record(0, REC_MARKER, bytes) && bytes.size() >= 4)
      marker = platform::get_le32(bytes.data());
    if (read_record(0, REC_VERSION, bytes) && bytes.size() >= 4)
      stored_version = platform::get_le32(bytes.data());
  } else if (_path.empty()) {
    log_event("Cannot open cache.dat", LOG_CACHE_FAILURE);
  }
  const bool stale = marker == 0 || stored_version < 100 || stored_version > 199;
  if (!_path.empty() && stale) open_database(true);
  load_entries();

  // The topic-name library is loaded and filled when topics are first needed. Stored topic
  // names are checked now, before any entry's topic ids leave the cache, so that a damaged list
  // still makes the cache anew (through the library, as it fills its database) before anything
  // of it is handed out; a sound list waits for its first use.
  std::string names;
  if (read_record(0, REC_TOPIC_NAMES, names) && holds_a_topic_name(names) && !topic_names_sound(names))
    open_topics(&names);
}

bool Tcache::holds_a_topic_name(const std::string& names) {
  // seed_topics reads names from the second byte up to the first NUL.
  return std::min(names.find('\0'), names.size()) >= 1;
}

void Tcache::open_topics(const std::string* names) {
  if (topics_opened) return;
  topics_opened = true;
  atd = platform::load_library("atd.dll");
  if (auto create = atd ? platform::get_proc<TCreate_Topic_DB>(atd, "Create_DB") : nullptr)
    DB = create();
  if (!DB) log_event("Cannot load atd.dll", LOG_CACHE_FAILURE);
  seed_topics(names);
}

void Tcache::load_entries() {
  std::string text, index;
  const bool have_text = read_record(0, REC_NAMES_TEXT, text);
  const bool have_index = read_record(0, REC_NAMES_INDEX, index);
  if (!have_text || !have_index) return;
  // Outside input: a table whose parts do not agree is damage, and the cache starts anew.
  text.push_back('\0');
  const std::vector<uint32_t> order = [&index] {
    Tscoped_blob blob;
    blob->append(index.data(), uint32_t(index.size()));
    return decode_codes(blob.get());
  }();
  // The names are separated by the text's first byte; the index holds one position per name.
  const size_t names = text.size() > 1 ? size_t(std::count(text.begin(), text.end() - 1, text[0])) : 0;
  std::string sizes, high, low;
  read_record(0, REC_SIZES, sizes);
  read_record(0, REC_TIMES_HIGH, high);
  read_record(0, REC_TIMES_LOW, low);
  if (order.size() == names && names > 0) {
    char* pointer = text.data();
    file_names->set_sorted(pointer, order.data());
  }
  const uint32_t n = file_names->count();
  if (n != names || sizes.size() != size_t(n) * 4 || high.size() != size_t(n) * 4 ||
      low.size() != size_t(n) * 4) {
    file_names->remove_all();
    open_database(true);
    return;
  }
  file_sizes = words_of(reinterpret_cast<const uint8_t*>(sizes.data()), uint32_t(sizes.size()));
  file_times_high = words_of(reinterpret_cast<const uint8_t*>(high.data()), uint32_t(high.size()));
  file_times_low = words_of(reinterpret_cast<const uint8_t*>(low.data()), uint32_t(low.size()));
}

void Tcache::restart_topics() {
  if (auto destroy = platform::get_proc<TDelete_Topic_DB>(atd, "Delete_DB")) destroy(DB);
  DB = nullptr;
  if (auto create = platform::get_proc<TCreate_Topic_DB>(atd, "Create_DB")) DB = create();
  file_names->remove_all();
  file_sizes.clear();
  file_times_high.clear();
  file_times_low.clear();
  open_database(true);
}

void Tcache::seed_topics(const std::string* given) {
  if (!DB) return;
  // The record as the caller just read it, else as it is stored.
  std::string stored;
  const bool have = given != nullptr || read_record(0, REC_TOPIC_NAMES, stored);
  const std::string& names = given ? *given : stored;
  if (have && !names.empty()) {
    const char separator = names[0];
    size_t start = 1;
    const size_t end = std::min(names.find('\0'), names.size());
    // Ids are positions: a name that does not get the next id (a repeat, an empty name) means
    // the record is damaged, and every cached id with it.
    bool sound = true;
    std::string name;  // one buffer for every name (thousands of them)
    while (start <= end && sound) {
      size_t next = names.find(separator, start);
      if (next == std::string::npos || next > end) next = end;
      const uint32_t expected = DB->Count();
      name.assign(names, start, next - start);
      sound = next > start && DB->New_Topic(name.c_str()) == expected;
      start = next + 1;
    }
    std::string seeded;
    last_seeded = read_record(0, REC_LAST_SEEDED, seeded) && seeded.size() >= 4
                      ? platform::get_le32(seeded.data())
                      : 0xFFFFFFFFu;
    if (sound) return;
    restart_topics();
  }
  Ihashed_string_table* table = _create_hashstrt(1);
  const char* seeded = PersistentDataManager ? PersistentDataManager->seeded_topics() : nullptr;
  if (table && seeded && *seeded) {
    std::string copy(seeded);
    char* pointer = copy.data();
    table->set_sorted(pointer);
  }
  // No seeded topics leaves the mark at 0xFFFFFFFF: no id counts as seeded.
  last_seeded = table ? table->count() - 1 : 0xFFFFFFFFu;
  write_record(0, REC_LAST_SEEDED, word_bytes({last_seeded}));
  for (uint32_t i = 0; DB && table && i < table->count(); ++i) DB->New_Topic((*table)[i]);
  if (table) table->DestroySelf();
}

void Tcache::get_topic_info(TTopic_Database*& database, uint32_t& seeded) {
  _open();
  open_topics();
  database = DB;
  seeded = last_seeded;
}

bool Tcache::is_valid(uint32_t id) { return file_names && id < file_names->count(); }

bool Tcache::read(uint32_t id, uint32_t, uint32_t key, Tblob_base* blob) {
  _open();
  if (!db_id) {
    std::string bytes;
    if (!read_record(int32_t(id + 1), int32_t(key), bytes) || bytes.empty() ||
        blob->resize(uint32_t(bytes.size())).Code != 0) {
      blob->resize(0);
      return false;
    }
    std::memcpy(blob->pointer(0), bytes.data(), bytes.size());
    return true;
  }
  const int32_t size = db_id->Record_Size(int32_t(id + 1), int32_t(key));
  if (size < 1 || blob->resize(uint32_t(size)).Code != 0) {
    blob->resize(0);
    return false;
  }
  return db_id->Read(int32_t(id + 1), int32_t(key), blob->pointer(0), size).Code == 0;
}

bool Tcache::read(uint32_t id, uint32_t, uint32_t key, void* buffer, uint32_t size) {
  _open();
  if (!db_id) {
    std::string bytes;
    if (!read_record(int32_t(id + 1), int32_t(key), bytes)) return false;
    std::memcpy(buffer, bytes.data(), std::min<size_t>(size, bytes.size()));
    return true;
  }
  return db_id->Read(int32_t(id + 1), int32_t(key), buffer,
                     int32_t(std::min<uint32_t>(size, INT32_MAX))).Code == 0;
}

uint32_t Tcache::size(uint32_t id, uint32_t, uint32_t key) {
  _open();
  if (!db_id) {
    const auto found = in_memory.find({int32_t(id + 1), int32_t(key)});
    return found == in_memory.end() ? 0 : uint32_t(found->second.size());
  }
  const int32_t size = db_id->Record_Size(int32_t(id + 1), int32_t(key));
  return size < 0 ? 0 : uint32_t(size);
}

TUEC Tcache::copy_general_data() {
  _open();
  return TUEC{0, 0};
}

void Tcache::mark_dirty() {
  if (!dirty) write_record(0, REC_MARKER, word_bytes({0}));
  dirty = true;
}

uint32_t Tcache::id(const char* file_name, Tabstract_reference_work_base* work) {
  _open();
  last_error = TUEC{CACHE_FACILITY, 0};
  std::string key;
  uint32_t stamp[3];
  uint32_t size = NOT_FOUND, high = NOT_FOUND, low = NOT_FOUND;
  if (folder_stamp(file_name ? file_name : "", key, stamp)) {
    size = stamp[0];
    high = stamp[1];
    low = stamp[2];
  } else {
    key = canonical_file_name(file_name ? file_name : "");
    std::error_code ec;
    const uint64_t bytes = std::filesystem::file_size(key, ec);
    if (!ec) {
      const auto time = std::filesystem::last_write_time(key, ec);
      if (!ec) {
        const uint64_t ticks = uint64_t(time.time_since_epoch().count());
        size = uint32_t(bytes);
        high = uint32_t(ticks >> 32);
        low = uint32_t(ticks);
      }
    }
  }
  uint32_t i = file_names->index(key.c_str());
  bool match = false;
  if (file_names->has_index(i)) {
    match = file_sizes[i] == size && file_times_high[i] == high && file_times_low[i] == low;
  } else {
    i = file_names->count();
    file_names->add(key.c_str());
    file_sizes.push_back(0);
    file_times_high.push_back(0);
    file_times_low.push_back(0);
  }
  if (!match) {
    mark_dirty();
    file_sizes[i] = size;
    file_times_high[i] = high;
    file_times_low[i] = low;
    create_section_list(i, work);
    update_global_ids(i, work);
    create_topic_info(i, work);
  }
  return i;
}

void Tcache::create_section_list(uint32_t i, Tabstract_reference_work_base* work) {
  std::vector<uint32_t> sections;
  for (uint32_t s = 0; s < SECTION_COUNT; ++s)
    if (work->has_section(s)) sections.push_back(s);
  write_record(int32_t(i + 1), GD_SECTION_LIST, encode_codes(sections));
}

void Tcache::update_global_ids(uint32_t i, Tabstract_reference_work_base* work) {
  Tscoped_blob blob;
  std::vector<uint32_t> ids;
  if (work->read(SECTION_GENERAL_DATA, GD_GLOBAL_TOPIC_IDS, blob.get())) ids = decode_codes(blob.get());
  Tstrtable_base* names = work->string_table(SECTION_TOPIC_NAMES);
  const uint32_t n = names ? names->count() : 0;
  // A name without an entry in the stored ids gets one as a topic of the work's own.
  if (ids.size() < n) ids.resize(n, 0xFFFFFFFFu);
  // The seeded mark and the names' ids come with the topic names.
  if (n > 0) open_topics();
  for (uint32_t j = 0; j < n; ++j) {
    const bool seeded = last_seeded != 0xFFFFFFFFu && ids[j] <= last_seeded;
    if (seeded || !DB) continue;
    if (j % 512 == 0) check_terminate();
    ids[j] = DB->New_Topic(platform::ascii_upper((*names)[j]).c_str());
  }
  write_record(int32_t(i + 1), GD_GLOBAL_TOPIC_IDS, encode_codes(ids));
}

void Tcache::create_topic_info(uint32_t i, Tabstract_reference_work_base* work) {
  const struct {
    uint32_t section;
    uint32_t item;
  } pairs[] = {{SECTION_TOPIC_EQUALITY, GD_TOPIC_EQUALITY_KEYS},
               {SECTION_TOPIC_INCLUDES, GD_TOPIC_INCLUDE_KEYS},
               {SECTION_TOPIC_LIST, GD_TOPIC_LIST_KEYS},
               {SECTION_TOPIC_TEXT, GD_TOPIC_TEXT_KEYS}};
  for (const auto& pair : pairs) {
    std::vector<uint32_t> keys;
    for (uint32_t k = work->first_key(pair.section);
         k != NO_KEY && work->has_data(pair.section, k); k = work->next_key(pair.section, k))
      keys.push_back(k);
    keys.push_back(0xFFFFFFFFu);
    write_record(int32_t(i + 1), int32_t(pair.item), encode_codes(keys));
  }
}

void Tcache::save() {
  // The topic names are written back as they stand (the seeded ones at least).
  open_topics();
  char* text = nullptr;
  Tnumeric_array_base* order = nullptr;
  file_names->get_sorted(text, order);
  const std::string sorted = text ? text : "";
  write_record(0, REC_NAMES_TEXT, sorted.c_str(), uint32_t(sorted.size() + 1));
  Tscoped_array index;
  if (order) {
    *index.get() = *order;
    order->DestroySelf();
  }
  write_record(0, REC_NAMES_INDEX, encode_codes(index.values()));
  write_record(0, REC_SIZES, word_bytes(file_sizes));
  write_record(0, REC_TIMES_HIGH, word_bytes(file_times_high));
  write_record(0, REC_TIMES_LOW, word_bytes(file_times_low));
  std::string names;
  for (uint32_t n = 0; DB; ++n) {
    TTopic_Record* record = DB->Fast_Get_ID(n);
    if (!record) break;
    names += '\1';
    names += record->Get_Name();
  }
  write_record(0, REC_TOPIC_NAMES, names.c_str(), uint32_t(names.size() + 1));
  write_record(0, REC_MARKER, word_bytes({CLEAN}));
}

VELDARO_EXPORT Tcache_base* _create_cache() {
  return null_on_exception([]() -> Tcache_base* { return new Tcache(); });
}
