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
constexpr uint32_t NONE = 0xFFFFFFFFu;
// The index keeps where every BLOCK-th string in physical order starts; a lookup steps over at
// most BLOCK - 1 short strings from there.
constexpr uint32_t BLOCK = 16;

// The engine-wide table: one text form per number, searched in bytewise order, numbered in the
// logical order of the persistent data. Made empty when the library loads.
//
// The strings are read where they are: the persistent data manager keeps its records for its
// whole life (the table is dropped with forget_manager before the manager goes), and text given
// to initialize is kept in one copy of its own. Three things are made from them, each once, under
// the lock, when first needed (threads that read them only read):
// - the check, which also gives the count and the bounds (all that validate and the testament
//   tests need); damaged data read from the manager raises Xinvalid_data at every use, text given
//   to initialize is checked there;
// - the index (parse and the texts of numbers): where every BLOCK-th string in physical order
//   starts, and the physical position of each logical one, in two bytes where they fit (some
//   32 KiB for the 14,000 numbers of the shipped data);
// - the hashed string table, only for the callers that ask for it (get_names).
// Set when the state below is destroyed, at the library's end: the engine's globals are freed
// after it (forget_manager) and must find no table left to drop. Trivially destructible, so it
// stays readable until the library is gone.
constinit std::atomic<bool> state_gone{false};

struct StrongsState {
  std::atomic<bool> initialized{false};
  std::mutex build_lock;
  // The manager to read from (kept after the read: the table points into its records).
  Tpersistent_data_manager_base* pdm = nullptr;
  // Text given to initialize, and its order.
  std::string own_text;
  std::vector<uint32_t> own_order;
  // The checked strings in physical order, separated by their first byte, and order[p], the
  // logical position of physical string p. `checked` is false while the manager waits to be read.
  std::string_view text;
  const uint32_t* order = nullptr;
  uint32_t count = 0;
  std::atomic<bool> checked{true};
  // Empty bounds until the table is filled.
  uint32_t lowest_hebrew = 1;
  uint32_t highest_hebrew = 0;
  uint32_t lowest_greek = 1;
  uint32_t highest_greek = 0;
  // block_starts[k]: the offset in text of physical string k * BLOCK (after its separator);
  // physical (narrow when the count fits in 16 bits, else wide): by logical position.
  std::vector<uint32_t> block_starts;
  std::vector<uint16_t> narrow_physical;
  std::vector<uint32_t> wide_physical;
  std::atomic<bool> indexed{false};
  Ihashed_string_table* names = nullptr;
  std::atomic<bool> named{false};
  ~StrongsState() {
    state_gone.store(true);
    if (names) names->DestroySelf();
  }
};

StrongsState& raw_state() {
  static StrongsState s;
  return s;
}

// Raises Xinvalid_data unless the separated text holds strings in ascending bytewise order and
// order[] maps each of them to a distinct logical position below their count, and unless one of
// them is "OT:9999". Gives the count and the logical position of "OT:9999". Nothing is copied.
uint32_t check_sorted(std::string_view separated, const uint32_t* order, size_t order_count,
                      uint32_t& hebrew_end) {
  const size_t n =
      separated.empty() ? 0 : size_t(std::count(separated.begin(), separated.end(), separated[0]));
  if (order_count < n || (n && !order)) throw Xinvalid_data("The Strong's number order is short.");
  if (separated.size() >= NONE) throw Xinvalid_data("The Strong's numbers are too many.");
  std::vector<bool> seen(n, false);
  for (size_t p = 0; p < n; ++p) {
    const uint32_t l = order[p];
    if (l >= n || seen[l]) throw Xinvalid_data("The Strong's number order is damaged.");
    seen[l] = true;
  }
  hebrew_end = NONE;
  std::string_view previous;
  for (size_t p = 0, start = 1; p < n; ++p) {
    const size_t next = separated.find(separated[0], start);
    const std::string_view piece =
        separated.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (p > 0 && !(previous < piece)) throw Xinvalid_data("The Strong's numbers are not in order.");
    if (piece == HEBREW_END) hebrew_end = order[p];
    previous = piece;
    start = next + 1;
  }
  if (hebrew_end == NONE)
    throw Xinvalid_data("The Strong's numbers have no end of the Hebrew numbers.");
  return uint32_t(n);
}

// Takes checked strings as the table's; the caller holds the lock.
void take(StrongsState& s, std::string_view text, const uint32_t* order, uint32_t count,
          uint32_t hebrew_end) {
  s.text = text;
  s.order = order;
  s.count = count;
  if (count) {
    s.lowest_hebrew = 0;
    s.highest_hebrew = hebrew_end;
    s.lowest_greek = hebrew_end + 1;
    s.highest_greek = count - 1;
  }
}

// Reads and checks the manager's Strong's records in place; raises Xinvalid_data (the manager
// stays kept, so that every use raises again) for damaged data. The caller holds the lock.
void read_pdm(StrongsState& s) {
  Tpersistent_data_manager_base* pdm = s.pdm;
  const char* strings = static_cast<const char*>(pdm->get_strongs_number_strings());
  const uint32_t* order = static_cast<const uint32_t*>(pdm->get_strongs_number_indexes());
  if (!strings || !order) throw Xinvalid_data("The Strong's numbers cannot be read.");
  // The manager checks that the strings' record ends with its terminator and that the order
  // holds one number per string.
  const std::string_view text(strings);
  uint32_t hebrew_end = NONE;
  const uint32_t count = check_sorted(text, order, NONE, hebrew_end);
  take(s, text, order, count, hebrew_end);
}

// The state with its strings checked (count and bounds known).
StrongsState& state() {
  StrongsState& s = raw_state();
  if (!s.checked.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(s.build_lock);
    if (!s.checked.load(std::memory_order_relaxed)) {
      read_pdm(s);
      s.checked.store(true, std::memory_order_release);
    }
  }
  return s;
}

// The string that starts at offset `start` of the checked text.
std::string_view piece_at(const StrongsState& s, uint32_t start) {
  const size_t end = s.text.find(s.text[0], start);
  return s.text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The offset of the string after the one at `start`.
uint32_t next_start(const StrongsState& s, uint32_t start) {
  const size_t next = s.text.find(s.text[0], start);
  return next == std::string_view::npos ? uint32_t(s.text.size()) : uint32_t(next + 1);
}

// The state with its index made.
StrongsState& indexed_state() {
  StrongsState& s = state();
  if (!s.indexed.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(s.build_lock);
    if (!s.indexed.load(std::memory_order_relaxed)) {
      const bool narrow = s.count <= 0x10000u;
      std::vector<uint32_t> block_starts((s.count + BLOCK - 1) / BLOCK);
      std::vector<uint16_t> narrow_physical(narrow ? s.count : 0);
      std::vector<uint32_t> wide_physical(narrow ? 0 : s.count);
      for (uint32_t p = 0, start = 1; p < s.count; ++p) {
        if (p % BLOCK == 0) block_starts[p / BLOCK] = start;
        if (narrow)
          narrow_physical[s.order[p]] = uint16_t(p);
        else
          wide_physical[s.order[p]] = p;
        start = next_start(s, start);
      }
      s.block_starts = std::move(block_starts);
      s.narrow_physical = std::move(narrow_physical);
      s.wide_physical = std::move(wide_physical);
      s.indexed.store(true, std::memory_order_release);
    }
  }
  return s;
}

// The text of logical position key ("" beyond the table).
std::string_view name_of(uint32_t key) {
  const StrongsState& s = indexed_state();
  if (key >= s.count) return std::string_view();
  const uint32_t p = s.narrow_physical.empty() ? s.wide_physical[key] : s.narrow_physical[key];
  uint32_t start = s.block_starts[p / BLOCK];
  for (uint32_t i = p % BLOCK; i > 0; --i) start = next_start(s, start);
  return piece_at(s, start);
}

// The logical position of a text, bytewise; NONE when it is not in the table.
uint32_t find(std::string_view wanted) {
  const StrongsState& s = indexed_state();
  // The last block whose first string is not above the text holds it, if any does.
  uint32_t low = 0, high = uint32_t(s.block_starts.size());
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (piece_at(s, s.block_starts[middle]) <= wanted)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0) return NONE;
  const uint32_t first = (low - 1) * BLOCK, end = std::min(first + BLOCK, s.count);
  for (uint32_t p = first, start = s.block_starts[low - 1]; p < end; ++p) {
    const std::string_view piece = piece_at(s, start);
    if (piece == wanted) return s.order[p];
    if (wanted < piece) break;
    start = next_start(s, start);
  }
  return NONE;
}

// Empties the table and drops what waits to be read into it; the caller holds the lock.
void clear_locked(StrongsState& s) {
  s.pdm = nullptr;
  s.text = std::string_view();
  s.order = nullptr;
  s.count = 0;
  std::string().swap(s.own_text);
  std::vector<uint32_t>().swap(s.own_order);
  std::vector<uint32_t>().swap(s.block_starts);
  std::vector<uint16_t>().swap(s.narrow_physical);
  std::vector<uint32_t>().swap(s.wide_physical);
  if (s.names) s.names->remove_all();
  s.lowest_hebrew = s.lowest_greek = 1;
  s.highest_hebrew = s.highest_greek = 0;
  s.checked.store(true, std::memory_order_release);
  s.indexed.store(false, std::memory_order_release);
  s.named.store(false, std::memory_order_release);
}

void clear_names() {
  StrongsState& s = raw_state();
  std::lock_guard<std::mutex> lock(s.build_lock);
  clear_locked(s);
}

}  // namespace

void Tstrongs_number::initialize(std::string_view separated, const uint32_t* order,
                                 size_t order_count) {
  StrongsState& s = raw_state();
  s.initialized = false;
  clear_names();
  uint32_t hebrew_end = NONE;
  const uint32_t count = check_sorted(separated, order, order_count, hebrew_end);
  std::lock_guard<std::mutex> lock(s.build_lock);
  s.own_text.assign(separated);
  s.own_order.assign(order, order + count);
  take(s, s.own_text, s.own_order.data(), count, hebrew_end);
  s.initialized = true;
}

void Tstrongs_number::initialize(Tpersistent_data_manager_base* pdm) {
  StrongsState& s = raw_state();
  if (s.initialized || !pdm) return;
  clear_names();
  std::lock_guard<std::mutex> lock(s.build_lock);
  s.pdm = pdm;
  s.checked.store(false, std::memory_order_release);
  s.initialized = true;
}

void Tstrongs_number::forget_manager(Tpersistent_data_manager_base* pdm) {
  if (state_gone.load()) return;
  StrongsState& s = raw_state();
  std::lock_guard<std::mutex> lock(s.build_lock);
  if (!pdm || s.pdm != pdm) return;
  // The table points into the manager's records: it goes with them.
  clear_locked(s);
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
  return find(t);
}

void Tstrongs_number::validate() {
  if (key >= state().count) reset();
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

Ihashed_string_table* Tstrongs_number::get_names() {
  StrongsState& s = state();
  if (!s.named.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(s.build_lock);
    if (!s.named.load(std::memory_order_relaxed)) {
      if (!s.names) s.names = _create_hashstrt(1);
      if (!s.names) return nullptr;
      if (s.count) {
        // The table copies the text; its map from logical to physical positions is made here,
        // under the lock, so that the threads that read the table only read.
        std::string copy(s.text);
        char* pointer = copy.data();
        s.names->set_sorted(pointer, s.order);
        s.names->physical(0);
      }
      s.named.store(true, std::memory_order_release);
    }
  }
  return s.names;
}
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
