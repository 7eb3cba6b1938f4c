#include "engine_refs/strongs.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/startup.h"
#include "engine_refs/text.h"
#include "kvpdm/pdm.h"

namespace {

constexpr std::string_view HEBREW_END = "OT:9999";

// The engine-wide table: one text form per number, searched in bytewise order, numbered in the
// logical order of the persistent data. Made empty when the library loads. Filled from given
// text, it checks the text and its order at once (so that damaged data is refused where it is
// given) and keeps them; filled from the persistent data manager, it keeps only the manager,
// whose records are read and checked when the table is first used. Either way the hashed table
// and the bounds are made at the first use, once, under the lock (a start that never reads a
// Strong's number does not pay for the table).
struct StrongsState {
  Ihashed_string_table* names = _create_hashstrt(1);
  std::atomic<bool> initialized{false};
  // Checked text and order, or the manager to read them from, not yet made into the table;
  // `built` is false while they wait.
  std::string pending_text;
  std::vector<uint32_t> pending_order;
  Tpersistent_data_manager_base* pending_pdm = nullptr;
  std::atomic<bool> built{true};
  std::mutex build_lock;
  // Empty bounds until the table is filled.
  uint32_t lowest_hebrew = 1;
  uint32_t highest_hebrew = 0;
  uint32_t lowest_greek = 1;
  uint32_t highest_greek = 0;
  ~StrongsState() {
    if (names) names->DestroySelf();
  }
};

StrongsState& raw_state() {
  static StrongsState s;
  return s;
}

void check_sorted(std::string_view separated, const uint32_t* order, size_t order_count);

// The manager's Strong's records, checked, into the kept text and order; raises Xinvalid_data
// (the manager stays kept, so that every use raises again) for damaged data.
void read_pending_pdm(StrongsState& s) {
  Tpersistent_data_manager_base* pdm = s.pending_pdm;
  const char* strings = static_cast<const char*>(pdm->get_strongs_number_strings());
  const uint32_t* order = static_cast<const uint32_t*>(pdm->get_strongs_number_indexes());
  if (!strings || !order) throw Xinvalid_data("The Strong's numbers cannot be read.");
  // The manager checks that the strings' record ends with its terminator and that the order
  // holds one number per string.
  const std::string_view text(strings);
  const size_t count = text.empty() ? 0 : size_t(std::count(text.begin(), text.end(), text[0]));
  check_sorted(text, order, count);
  s.pending_text.assign(text);
  s.pending_order.assign(order, order + count);
  s.pending_pdm = nullptr;
}

// Makes the kept text and order into the table; the caller holds the lock.
void build(StrongsState& s) {
  if (s.pending_pdm) read_pending_pdm(s);
  if (s.names && !s.pending_text.empty()) {
    char* pointer = s.pending_text.data();
    s.names->set_sorted(pointer, s.pending_order.data());
    // The table keeps its map from logical to physical positions, made at the first lookup by
    // key: it is made here, under the lock, so that the threads that read the table only read.
    s.names->physical(0);
    const uint32_t marker = s.names->index(HEBREW_END.data());
    if (marker != 0xFFFFFFFFu) {
      s.lowest_hebrew = 0;
      s.highest_hebrew = marker;
      s.lowest_greek = marker + 1;
      s.highest_greek = s.names->last_index();
    } else {
      s.names->remove_all();
    }
  }
  std::string().swap(s.pending_text);
  std::vector<uint32_t>().swap(s.pending_order);
  s.built.store(true, std::memory_order_release);
}

// The state with its table made.
StrongsState& state() {
  StrongsState& s = raw_state();
  if (!s.built.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(s.build_lock);
    if (!s.built.load(std::memory_order_relaxed)) build(s);
  }
  return s;
}

// Empties the table and drops what waits to be made into it.
void clear_names() {
  StrongsState& s = raw_state();
  std::lock_guard<std::mutex> lock(s.build_lock);
  if (s.names) s.names->remove_all();
  std::string().swap(s.pending_text);
  std::vector<uint32_t>().swap(s.pending_order);
  s.pending_pdm = nullptr;
  s.lowest_hebrew = s.lowest_greek = 1;
  s.highest_hebrew = s.highest_greek = 0;
  s.built.store(true, std::memory_order_release);
}

// Raises Xinvalid_data unless the separated text holds strings in ascending bytewise order and
// order[] maps each of them to a distinct logical position below their count, and unless one of
// them is "OT:9999". One pass over the text, nothing copied.
void check_sorted(std::string_view separated, const uint32_t* order, size_t order_count) {
  const size_t n =
      separated.empty() ? 0 : size_t(std::count(separated.begin(), separated.end(), separated[0]));
  if (order_count < n || (n && !order)) throw Xinvalid_data("The Strong's number order is short.");
  std::vector<bool> seen(n, false);
  for (size_t p = 0; p < n; ++p) {
    const uint32_t l = order[p];
    if (l >= n || seen[l]) throw Xinvalid_data("The Strong's number order is damaged.");
    seen[l] = true;
  }
  bool hebrew_end = false;
  std::string_view previous;
  for (size_t p = 0, start = 1; p < n; ++p) {
    const size_t next = separated.find(separated[0], start);
    const std::string_view piece =
        separated.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (p > 0 && !(previous < piece)) throw Xinvalid_data("The Strong's numbers are not in order.");
    hebrew_end = hebrew_end || piece == HEBREW_END;
    previous = piece;
    start = next + 1;
  }
  if (!hebrew_end) throw Xinvalid_data("The Strong's numbers have no end of the Hebrew numbers.");
}

// The text of logical position key ("" beyond the table).
const char* name_of(uint32_t key) {
  Ihashed_string_table* names = state().names;
  return names && key < names->count() ? (*names)[key] : "";
}

}  // namespace

void Tstrongs_number::initialize(std::string_view separated, const uint32_t* order,
                                 size_t order_count) {
  StrongsState& s = raw_state();
  s.initialized = false;
  clear_names();
  if (!s.names) throw Xinvalid_data("The Strong's number table cannot be made.");
  check_sorted(separated, order, order_count);
  std::lock_guard<std::mutex> lock(s.build_lock);
  s.pending_text.assign(separated);
  s.pending_order.assign(order, order + order_count);
  s.built.store(s.pending_text.empty(), std::memory_order_release);
  s.initialized = true;
}

void Tstrongs_number::initialize(Tpersistent_data_manager_base* pdm) {
  StrongsState& s = raw_state();
  if (s.initialized || !pdm) return;
  clear_names();
  if (!s.names) throw Xinvalid_data("The Strong's number table cannot be made.");
  std::lock_guard<std::mutex> lock(s.build_lock);
  s.pending_pdm = pdm;
  s.built.store(false, std::memory_order_release);
  s.initialized = true;
}

void Tstrongs_number::forget_manager(Tpersistent_data_manager_base* pdm) {
  StrongsState& s = raw_state();
  std::lock_guard<std::mutex> lock(s.build_lock);
  if (!pdm || s.pending_pdm != pdm) return;
  s.pending_pdm = nullptr;
  s.built.store(true, std::memory_order_release);
  s.initialized = false;
}

void Tstrongs_number::base_initialize() { initialize(references_pdm()); }

bool Tstrongs_number::is_initialized() { return raw_state().initialized; }

uint32_t Tstrongs_number::parse(std::string_view input) {
  std::string t;
  for (char c : refs_text::strip_blanks(input))
    if (c != ' ') t.push_back(c);
  if (t.size() < 4) return 0xFFFFFFFFu;
  t[0] = refs_text::upper(t[0]);
  if (t[0] != 'O' && t[0] != 'N') return 0xFFFFFFFFu;
  if (t[1] == 't') t[1] = 'T';
  if (t[1] != 'T' || t[2] != ':') return 0xFFFFFFFFu;
  char& last = t.back();
  if (!refs_text::is_digit(last)) {
    last = refs_text::lower(last);
    if (last != 'a' && last != 'b') return 0xFFFFFFFFu;
  }
  for (size_t i = 3; i + 1 < t.size(); ++i)
    if (!refs_text::is_digit(t[i])) return 0xFFFFFFFFu;
  return state().names ? state().names->index(t.c_str()) : 0xFFFFFFFFu;
}

void Tstrongs_number::validate() {
  if (!state().names || key >= state().names->count()) reset();
}

bool Tstrongs_number::is_old_testament() {
  return key >= state().lowest_hebrew && key <= state().highest_hebrew;
}

bool Tstrongs_number::is_new_testament() {
  return key >= state().lowest_greek && key <= state().highest_greek;
}

std::string Tstrongs_number::text(uint32_t type) const {
  if (type != 0 && type != 1) throw Xlarkmoor("Invalid Strong's format");
  if (key == 0xFFFFFFFFu) return std::string();
  const std::string entry(name_of(key));
  if (type == 0) return entry;
  return entry.size() > 3 ? entry.substr(3) : std::string();
}

const char* Tstrongs_number::as_string(uint32_t type) {
  static std::string buffer;
  buffer = text(type);
  return buffer.c_str();
}

void Tstrongs_number::api_as_string(char* buffer, uint32_t size, uint32_t type) {
  refs_text::copy_bounded(text(type), buffer, size);
}

Ihashed_string_table* Tstrongs_number::get_names() { return state().names; }
uint32_t Tstrongs_number::get_lowest_hebrew_number() { return state().lowest_hebrew; }
uint32_t Tstrongs_number::get_highest_hebrew_number() { return state().highest_hebrew; }
uint32_t Tstrongs_number::get_lowest_greek_number() { return state().lowest_greek; }
uint32_t Tstrongs_number::get_highest_greek_number() { return state().highest_greek; }

Tstrongs_number_api_base* _create_strongs_default() {
  return new (std::nothrow) Tstrongs_number();
}

Tstrongs_number_api_base* _create_strongs_pchar(const char* text) {
  Tstrongs_number* number = new (std::nothrow) Tstrongs_number();
  if (number) number->set(text);
  return number;
}
