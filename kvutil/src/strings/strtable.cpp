// The string table base class, the sorted and unsorted kinds and their exported wrappers.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kvutil/filepointer.h"
#include "strings/tables_impl.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Implements the string tables: a base class that checks, searches and copies through overridable
// primitives, and two kinds that keep their strings in a string array. Adding or inserting a text
// first applies the duplicate rule, then reaches add_one or insert_at, which each kind overrides;
// text lookups go through _index. The sorted kind places each added string by binary search, which
// lets its wildcard search read only the blocks that can match, while the unsorted kind tests the
// strings one by one. Texts may come back in shared buffers, so they are copied before a call that
// could overwrite them. Exported functions make the wrappers that own and forward to a table.
std::atomic<uint32_t> g_table_serial{0};

TUEC table_pair(uint32_t code) { return TUEC{FACILITY_STRING_TABLE, code}; }

// The strings of a table, copied (the texts a table returns may live in a shared buffer).
std::vector<std::string> snapshot(const Tstrtable_base* table) {
  std::vector<std::string> out;
  uint32_t n = table->count();
  out.reserve(n);
  // A null text is stored as an empty string, so positions in the copy stay equal to the table's
  // indexes.
  for (uint32_t i = 0; i < n; ++i) {
    const char* s = (*table)[i];
    out.emplace_back(s ? s : "");
  }
  return out;
}

class Matcher {
 public:
  // The matcher may fail to be created; match then answers false for every text, so a search finds
  // nothing instead of crashing.
  Matcher() : m_(_create_filmatch()) {}
  ~Matcher() {
    if (m_) m_->DestroySelf();
  }
  bool match(const std::string& pattern, const char* text) const {
    return m_ && m_->match(pattern.c_str(), text ? text : "");
  }

 private:
  Tfilmatch_base* m_;
};

}  // namespace

// An array passed in is emptied and used again; a new one is handed back through the reference.
// hits is still null when creation fails, which is why the searches test it first.
void prepare_hits(Tnumeric_array_base*& hits) {
  if (!hits) hits = _create_uintarray(0, 16);
  if (hits) hits->reset();
}

// Appends matches in rising index order until max of them are found; max 0 finds none. hit_of,
// when given, turns the position into the number to report, otherwise the position itself is
// reported.
void scan_wildcard_find(uint32_t count, const std::string& working_pattern,
                        Tnumeric_array_base* hits, uint32_t max,
                        const std::function<const char*(uint32_t)>& text_at,
                        const std::function<uint32_t(uint32_t)>& hit_of) {
  if (!hits) return;
  Matcher matcher;
  for (uint32_t i = 0; i < count && max > 0; ++i) {
    if (matcher.match(working_pattern, text_at(i))) {
      hits->append(hit_of ? hit_of(i) : i);
      --max;
    }
  }
}

void block_wildcard_find(uint32_t count, bool case_sensitive, const char* pattern, bool as_typed,
                         Tnumeric_array_base* hits, uint32_t max,
                         const std::function<const char*(uint32_t)>& text_at) {
  if (!hits || count == 0) return;
  if (!pattern) pattern = "";
  std::string working = as_typed ? std::string(pattern) : make_any_case_pattern(pattern);
  // The first byte is taken from pattern, since it chooses the block to read, while working is
  // what each string is matched against.
  unsigned char c0 = static_cast<unsigned char>(pattern[0]);
  if (c0 == '*' || c0 == '?' || c0 == '[') {
    scan_wildcard_find(count, working, hits, max, text_at);
    return;
  }
  Matcher matcher;
  // The first position of the block of strings whose first byte (folded in a case-free table)
  // is c, or count when there is none.
  auto key = [&](uint32_t i) {
    unsigned char b = static_cast<unsigned char>(text_at(i)[0]);
    return case_sensitive ? b : fold_upper(b);
  };
  auto scan_block = [&](unsigned char c) {
    // Finds the first string whose key is not below c, which needs the keys to rise with the
    // index. For Apple, Bat, bed, Cat in a case-free table and c = 'B', hi goes 4, 2, 1 and then
    // lo becomes 1; the scan reads Bat and bed and stops at Cat.
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      if (key(mid) < c)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (uint32_t i = lo; i < count && max > 0; ++i) {
      const char* s = text_at(i);
      unsigned char b = static_cast<unsigned char>(s[0]);
      if ((case_sensitive ? b : fold_upper(b)) != c) break;
      if (matcher.match(working, s)) {
        hits->append(i);
        --max;
      }
    }
  };
  if (!case_sensitive) {
    scan_block(fold_upper(c0));
  } else if (as_typed || !is_ascii_letter(c0)) {
    scan_block(c0);
  } else {
    // A case-sensitive table keeps the two cases of a letter in separate blocks. Capitals come
    // first in ASCII, so this order keeps the hits rising by index, and both scans draw on the
    // same max.
    scan_block(fold_upper(c0));
    scan_block(fold_lower(c0));
  }
}

// ---------------------------------------------------------------------------------------------
// Tstring_table

}  // namespace kvutil

using kvutil::kNotFound;

// The counter is atomic, so tables constructed at the same time on different threads draw
// different serial numbers.
Tstring_table::Tstring_table(bool case_sensitive, bool allows_duplicates)
    : allows_duplicates_(allows_duplicates),
      case_sensitive_(case_sensitive),
      serial_(kvutil::g_table_serial++) {}

Tstring_table::~Tstring_table() = default;

void Tstring_table::allocate_index(uint32_t) {}
TUEC Tstring_table::remove_all() { return keep(kvutil::table_pair(STRTABLE_CANNOT_REMOVE)); }
void Tstring_table::sort() {}
const char* Tstring_table::address(uint32_t) const { return nullptr; }

// The separator goes before each string, not between them: a and b with a comma give ",a,b", the
// form set_text reads back. The result stays valid only until the shared buffer is used again.
const char* Tstring_table::as_string(char separator) const {
  std::string& out = kvutil::library_buffer(kvutil::BUFFER_STRTABLE_AS_STRING);
  out.clear();
  uint32_t n = count();
  for (uint32_t i = 0; i < n; ++i) {
    const char* s = (*this)[i];
    out += separator;
    out += s ? s : "";
  }
  return out.c_str();
}

// The base class has no strings of its own, so nothing is assigned here.
Tstrtable_base& Tstring_table::operator=(const Tstrtable_base&) { return *this; }
uint32_t Tstring_table::count() const { return 0; }

bool Tstring_table::operator==(const Tstrtable_base* other) const {
  if (!other) return false;
  uint32_t n = count();
  if (n != other->count()) return false;
  std::string mine;
  for (uint32_t i = 0; i < n; ++i) {
    const char* a = (*this)[i];
    mine.assign(a ? a : "");  // both texts may live in one shared buffer
    const char* b = (*other)[i];
    if (mine != (b ? b : "")) return false;
  }
  return true;
}

bool Tstring_table::operator!=(const Tstrtable_base* other) const { return !(*this == other); }

const char* Tstring_table::operator[](uint32_t i) const {
  std::string& out = kvutil::library_buffer(kvutil::BUFFER_STRTABLE_INDEX);
  // Clearing first matters because the base get_string writes nothing, and the buffer would
  // otherwise still show the previous text.
  out.clear();
  get_string(i, out);
  return out.c_str();
}

// Turns the prefix ab into the pattern ab* and searches without a practical limit. A null prefix
// becomes *, which asks for every string.
bool Tstring_table::find_wildcard(const char* prefix, Tnumeric_array_base*& hits) {
  std::string pattern(prefix ? prefix : "");
  pattern += '*';
  TUEC r = wildcard_find(pattern.c_str(), case_sensitive_, hits, 0xFFFFFFFFu);
  return r.Code == 0 && hits && hits->count() != 0;
}

bool Tstring_table::string_equals(uint32_t i, const char* text, bool case_sensitive) const {
  return kvutil::equal_text((*this)[i], text, case_sensitive);
}

uint32_t Tstring_table::_index(const char* text) const {
  uint32_t n = count();
  if (n == 0) return kNotFound;
  if (n < 2) return string_equals(0, text, case_sensitive_) ? 0 : kNotFound;
  // The sorted mark alone chooses the search. Binary search needs the strings to be in the order
  // of the table's case rule, so the mark must not be set on a table in another order.
  uint32_t pos = sorted_ ? search_binary(text) : search_linear(text);
  if (pos < n && string_equals(pos, text, false)) return pos;
  return kNotFound;
}

// The base class cannot search, but it still empties hits so that the caller does not take old
// results for new ones.
TUEC Tstring_table::wildcard_find(const char*, bool, Tnumeric_array_base*& hits, uint32_t) {
  kvutil::prepare_hits(hits);
  return keep(kvutil::table_pair(STRTABLE_NO_WILDCARDS));
}

TUEC Tstring_table::add(const Tstrtable_base* other) {
  if (!other) return keep(kvutil::table_pair(0));
  // Works from a copy, so a table can be added to itself without the loop chasing its own growth.
  // The first refusal ends the loop, and strings added before it stay.
  for (const std::string& s : kvutil::snapshot(other)) {
    TUEC r = add(s.c_str());
    if (r.Code != 0) return r;
  }
  return keep(kvutil::table_pair(0));
}

bool Tstring_table::allows_duplicates() const { return allows_duplicates_; }

// Prefers the longest string that fits in n and falls back to the shortest one that is at least n
// long. With lengths 3, 5 and 9, n = 6 picks the 5 and n = 2 picks the 3; an empty table gives
// kNotFound.
uint32_t Tstring_table::best_fit(uint32_t n) const {
  uint32_t i = longest(n);
  return has_index(i) ? i : shortest(n);
}

void Tstring_table::DestroySelf() { delete this; }

void Tstring_table::get(char*& out, char separator, uint32_t size) const {
  uint32_t n = count();
  if (!out || size == 0 || n == 0) return;
  // With size 1 end equals out, so the loop is skipped and only the terminator is written.
  char* end = out + size - 1;  // room for the final terminator
  char* p = out;
  for (uint32_t i = 0; i < n && p < end; ++i) {
    const char* s = (*this)[i];
    *p++ = separator;
    p += kvutil::copy_cut(p, static_cast<size_t>(end - p + 1), s ? s : "", s ? std::strlen(s) : 0);
  }
  *p = 0;
  // The caller's pointer is moved to the terminator, so a further write can continue there. The
  // early return above leaves both the pointer and the buffer untouched.
  out = p;
}

void Tstring_table::get(uint32_t i, char*& out, uint32_t size) const { get_into(i, out, size); }
bool Tstring_table::has_index(uint32_t i) const { return i < count(); }

// Looks the word up as written, then in the two other case forms: a lower-case word is tried with
// an initial capital and then in capitals. Other modes get no second try. exact can become true
// only for the word as written in a case-sensitive table; a hit on another form leaves it false.
uint32_t Tstring_table::index(const Tword_base* word, bool& exact) const {
  exact = false;
  if (!word) return kNotFound;
  const char* text = word->wb_to_charptr();
  uint32_t found = _index(text);
  if (found != kNotFound) {
    // The stored text is only read by the word, before anything else asks the table.
    if (case_sensitive_) exact = word->wb_mode((*this)[found]) == word->mode();
    return found;
  }
  Tword_mode first, second;
  switch (word->mode()) {
    case INIT_CAP: first = LOWER, second = UPPER; break;
    case LOWER: first = INIT_CAP, second = UPPER; break;
    case UPPER: first = LOWER, second = INIT_CAP; break;
    default: return kNotFound;
  }
  std::string form(text);
  word->wb_make(form.data(), first);
  found = _index(form.c_str());
  if (found != kNotFound) return found;
  // The first wb_make changed the buffer in place, so the second form starts again from the
  // original text.
  form = text;
  word->wb_make(form.data(), second);
  return _index(form.c_str());
}

bool Tstring_table::is_case_sensitive() const { return case_sensitive_; }
bool Tstring_table::is_empty() const { return count() == 0; }
bool Tstring_table::is_sorted() const { return sorted_; }
uint32_t Tstring_table::last_index() const { return count() - 1; }

uint32_t Tstring_table::longest(uint32_t n) const {
  uint32_t best = kNotFound;
  size_t best_length = 0;
  for (uint32_t i = 0, c = count(); i < c; ++i) {
    size_t length = std::strlen((*this)[i]);
    // The comparison is strict, so the first of several equally long strings wins; shortest
    // settles ties the same way.
    if (length <= n && (best == kNotFound || length > best_length)) {
      best = i;
      best_length = length;
    }
  }
  return best;
}

uint32_t Tstring_table::shortest(uint32_t n) const {
  uint32_t best = kNotFound;
  size_t best_length = 0;
  for (uint32_t i = 0, c = count(); i < c; ++i) {
    size_t length = std::strlen((*this)[i]);
    if (length >= n && (best == kNotFound || length < best_length)) {
      best = i;
      best_length = length;
    }
  }
  return best;
}

TUEC Tstring_table::remove(uint32_t i) { return keep(remove_at(i)); }

TUEC Tstring_table::remove_duplicates() {
  uint32_t n = count();
  std::string s;
  // Going from the end, a removal shifts only positions already checked. For a, a, b: b is found
  // at 2 and kept, the second a is found at 0 instead of 1 and removed, and the first a stays. The
  // copy in s is needed because the lookup may reuse the buffer that the text came from.
  for (uint32_t i = n; i-- > 0;) {
    s.assign((*this)[i]);
    if (_index(s.c_str()) != i && remove(i).Code != 0)
      return keep(kvutil::table_pair(STRTABLE_CANNOT_REMOVE));
  }
  return keep(kvutil::table_pair(0));
}

// Returns the first position whose string is not below text, which is also where text would be
// inserted; it does not say that text is present. In b, d, f the text c gives 1, and g, above the
// last string, gives the count 3. An empty table gives kNotFound instead of 0, so callers handle
// that case themselves.
uint32_t Tstring_table::search_binary(const char* text) const {
  uint32_t n = count();
  if (n == 0) return kNotFound;
  if (kvutil::compare_text(text, (*this)[n - 1], case_sensitive_) > 0) return n;
  if (n == 1) return 0;
  uint32_t lo = 0, hi = n - 1;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (kvutil::compare_text(text, (*this)[mid], case_sensitive_) <= 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  while (lo > 0 && string_equals(lo - 1, text, case_sensitive_)) --lo;
  return lo;
}

uint32_t Tstring_table::search_linear(const char* text) const {
  uint32_t n = count();
  if (n == 0) return kNotFound;
  for (uint32_t i = 0; i < n; ++i)
    if (string_equals(i, text, case_sensitive_)) return i;
  // An absent text gives the count here, while an empty table gives kNotFound; neither is a valid
  // index.
  return n;
}

void Tstring_table::set(const Tstrtable_base* other) {
  if (!other) return;
  // The strings and flags are read before remove_all, so they survive even when other is this
  // table. The new flags must be in place before the adds, which apply the duplicate rule under
  // them.
  std::vector<std::string> strings = kvutil::snapshot(other);
  bool dup = other->allows_duplicates(), cs = other->is_case_sensitive();
  remove_all();
  allows_duplicates_ = dup;
  case_sensitive_ = cs;
  if (strings.empty()) return;
  // allocate_index is given the last index, not the count; the return above keeps the subtraction
  // from wrapping.
  allocate_index(static_cast<uint32_t>(strings.size() - 1));
  for (const std::string& s : strings) add(s.c_str());
}

// Only records the mark; it does not sort or check anything.
void Tstring_table::set_sorted(bool flag) { sorted_ = flag; }

// Null and empty texts are refused, whatever the duplicate rule. The checks are made here, so an
// add_one override receives a text that is not empty.
TUEC Tstring_table::add(const char* text) {
  if (!text || !*text || (!allows_duplicates_ && includes(text)))
    return keep(kvutil::table_pair(STRTABLE_CANNOT_ADD));
  return keep(add_one(text));
}

bool Tstring_table::includes(const char* text) const { return has_index(_index(text)); }
uint32_t Tstring_table::index(const char* text) const { return _index(text); }

TUEC Tstring_table::insert(uint32_t i, const char* text) {
  if (!text) text = "";
  // Unlike add, insert lets an empty text through and does not test it for duplicates.
  if (!allows_duplicates_ && *text && includes(text))
    return keep(kvutil::table_pair(STRTABLE_CANNOT_ADD));
  return keep(insert_at(i, text));
}

TUEC Tstring_table::remove(const char* text) { return keep(remove_text(text ? text : "")); }

TUEC Tstring_table::replace(uint32_t i, const char* text) {
  if (!text) text = "";
  if (!allows_duplicates_ && includes(text))
    return keep(kvutil::table_pair(STRTABLE_CANNOT_REPLACE));
  return keep(replace_at(i, text));
}

// These defaults stand for a table without storage: reads leave their output alone and changes
// report an error code. A kind with storage overrides them.
void Tstring_table::get_into(uint32_t, char*&, uint32_t) const {}
void Tstring_table::get_string(uint32_t, std::string&) const {}
TUEC Tstring_table::add_one(const char*) { return kvutil::table_pair(STRTABLE_CANNOT_ADD); }
TUEC Tstring_table::insert_at(uint32_t, const char*) {
  return kvutil::table_pair(STRTABLE_CANNOT_ADD);
}
TUEC Tstring_table::remove_at(uint32_t) { return kvutil::table_pair(STRTABLE_CANNOT_REPLACE); }
TUEC Tstring_table::remove_text(const char*) { return kvutil::table_pair(STRTABLE_CANNOT_REMOVE); }
TUEC Tstring_table::replace_at(uint32_t, const char*) {
  return kvutil::table_pair(STRTABLE_CANNOT_REPLACE);
}

void Tstring_table::set_text(const char* text) {
  if (!text || !*text) return;
  std::string copy(text);  // the text may live in a buffer that adding changes
  char sep = copy[0];
  // The first character is itself a separator, so the count is at least 1 and equals the number of
  // pieces. For ",a,b" it is 2, and the last index passed on is 1.
  uint32_t separators = static_cast<uint32_t>(std::count(copy.begin(), copy.end(), sep));
  allocate_index(separators - 1);
  size_t start = 1;
  for (;;) {
    size_t end = copy.find(sep, start);
    std::string piece = copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The result is not looked at: an empty piece, as in ",a,,b", or a forbidden duplicate is
    // passed over and the rest still go in.
    add(piece.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

namespace kvutil {

// ---------------------------------------------------------------------------------------------
// Tables over a string array

Tarray_string_table::Tarray_string_table(bool case_sensitive, bool allows_duplicates,
                                         uint32_t facility)
    : Tstring_table(case_sensitive, allows_duplicates),
      strings_(kTableStringAllocation),
      kind_error_{facility, 0} {}

TUEC Tarray_string_table::remove_all() { return strings_.remove_all(); }

void Tarray_string_table::get_into(uint32_t i, char*& buf, uint32_t size) const {
  // An index out of range produces an empty text, because at and length are meant for valid
  // indexes only.
  if (!has_index(i)) {
    copy_cut(buf, size, "", 0);
    return;
  }
  copy_cut(buf, size, strings_.at(i), strings_.length(i));
}

void Tarray_string_table::get_string(uint32_t i, std::string& out) const {
  if (has_index(i))
    out.assign(strings_.at(i), strings_.length(i));
  else
    out.clear();
}

TUEC Tarray_string_table::remove_at(uint32_t i) { return strings_.remove(i); }
TUEC Tarray_string_table::replace_at(uint32_t i, const char* text) {
  return strings_.replace(i, text);
}

// ---------------------------------------------------------------------------------------------
// Sorted tables

Tsorted_string_table::Tsorted_string_table(bool case_sensitive, bool allows_duplicates)
    : Tarray_string_table(case_sensitive, allows_duplicates, FACILITY_SORTED_TABLE) {}

// Keeps the array in order by inserting where the text belongs. An empty table uses 0 and a single
// string is compared directly; from two on, search_binary gives the place. Adding c to b, d gives
// 1, between them, and a text equal to stored ones goes before the first of them.
TUEC Tsorted_string_table::add_one(const char* text) {
  uint32_t n = count();
  uint32_t pos = 0;
  if (n >= 2)
    pos = search_binary(text);
  else if (n == 1)
    pos = compare_text(text, strings_.at(0), case_sensitive_) > 0 ? 1 : 0;
  TUEC r = strings_.insert(pos, text);
  return kind_result(r.Code == 0 ? TUEC{FACILITY_SORTED_TABLE, 0} : r);
}

// The requested position is ignored, since honouring it could break the order that the binary
// search depends on. Going through add also brings back its refusal of empty texts.
TUEC Tsorted_string_table::insert_at(uint32_t, const char* text) { return add(text); }

TUEC Tsorted_string_table::remove_text(const char* text) { return strings_.remove(text); }

void Tsorted_string_table::sort_storage() { strings_.sort(case_sensitive_); }

TUEC Tsorted_string_table::wildcard_find(const char* pattern, bool as_typed,
                                         Tnumeric_array_base*& hits, uint32_t max) {
  prepare_hits(hits);
  block_wildcard_find(count(), case_sensitive_, pattern, as_typed, hits, max,
                      [this](uint32_t i) { return strings_.at(i); });
  return kind_result(TUEC{FACILITY_SORTED_TABLE, 0});
}

// ---------------------------------------------------------------------------------------------
// Unsorted tables

Tunsorted_string_table::Tunsorted_string_table(bool case_sensitive, bool allows_duplicates)
    : Tarray_string_table(case_sensitive, allows_duplicates, FACILITY_UNSORTED_TABLE) {}

void Tunsorted_string_table::sort() {
  strings_.sort(case_sensitive_);
  // This kind's _index asks the string array and does not read the mark, so here it serves what
  // is_sorted reports.
  sorted_ = true;
}

const char* Tunsorted_string_table::as_string(char separator) const {
  return strings_.as_string(separator);
}

uint32_t Tunsorted_string_table::_index(const char* text) const {
  return strings_.index(text, case_sensitive_);
}

TUEC Tunsorted_string_table::add_one(const char* text) {
  TUEC r = strings_.insert(0xFFFFFFFFu, text);
  return kind_result(r.Code == 0 ? TUEC{FACILITY_UNSORTED_TABLE, 0} : r);
}

TUEC Tunsorted_string_table::insert_at(uint32_t i, const char* text) {
  TUEC r = strings_.insert(i, text);
  return kind_result(r.Code == 0 ? TUEC{FACILITY_UNSORTED_TABLE, 0} : r);
}

TUEC Tunsorted_string_table::remove_text(const char* text) {
  // The text may point into the array itself, whose bytes change with the first removal, so the
  // copy is what the loop searches for. It goes on until no equal string is left; finding none at
  // all still counts as success.
  std::string copy(text ? text : "");
  for (;;) {
    uint32_t i = strings_.index(copy.c_str(), case_sensitive_);
    if (!strings_.has_index(i)) return kind_result(TUEC{FACILITY_UNSORTED_TABLE, 0});
    TUEC r = strings_.remove(i);
    if (r.Code != 0) return kind_result(r);
  }
}

// The as_typed argument has no effect here: the pattern is matched just as given, and every string
// is a candidate because no order can be relied on.
TUEC Tunsorted_string_table::wildcard_find(const char* pattern, bool, Tnumeric_array_base*& hits,
                                           uint32_t max) {
  prepare_hits(hits);
  scan_wildcard_find(count(), pattern ? pattern : "", hits, max,
                     [this](uint32_t i) { return strings_.at(i); });
  return kind_result(TUEC{FACILITY_UNSORTED_TABLE, 0});
}

// ---------------------------------------------------------------------------------------------
// Exported wrappers

namespace {

// Slots shared by the sorted and unsorted wrappers.
template <class Interface, class Table>
class Carray_table : public Ctable_forward<Interface, Table> {
 public:
  using Ctable_forward<Interface, Table>::Ctable_forward;
  using Ctable_forward<Interface, Table>::table_;

  Tstrtable_base& operator=(const Tstrtable_base& other) override {
    if (&other == this) return *this;
    // The copy is taken before the storage is emptied, because other may be a different wrapper
    // that reads from the same shared buffers.
    std::vector<std::string> strings = snapshot(&other);
    Tstring_array& storage = table_->storage();
    storage.remove_all();
    // Strings go straight into the array, past the checks in add. Order therefore has to be
    // restored by arranged first, and only then can remove_duplicates rely on its lookups.
    for (const std::string& s : strings) storage += s.c_str();
    arranged();
    if (!table_->allows_duplicates() && other.allows_duplicates()) table_->remove_duplicates();
    return *this;
  }
  Interface& operator=(const char* text) override {
    table_->storage() = text;
    arranged();
    return *this;
  }
  Interface& operator+=(const char* text) override {
    // The result is dropped, so a refused text shows only in the table's unchanged count.
    table_->add(text);
    return *this;
  }
  Interface& operator+=(const Tstrtable_base& other) override {
    table_->add(&other);
    return *this;
  }
  Interface& operator-=(const char* text) override {
    table_->remove(text);
    return *this;
  }

 protected:
  // Puts freshly loaded strings in the table's order.
  virtual void arranged() = 0;
};

class Csorttbl final : public Carray_table<Isorted_string_table, Tsorted_string_table> {
 public:
  using Carray_table::Carray_table;
  using Carray_table::operator=;

 private:
  // Needed because the assignments above load strings in the order they come, while the searches
  // of this kind count on sorted storage.
  void arranged() override { table_->sort_storage(); }
};

class Cunsrttbl final : public Carray_table<Iunsorted_string_table, Tunsorted_string_table> {
 public:
  using Carray_table::Carray_table;
  using Carray_table::operator=;
  // The wrapper's own _index answers 0; index and includes search.
  uint32_t _index(const char*) const override { return 0; }

 private:
  void arranged() override {}
};

}  // namespace
}  // namespace kvutil

VELDARO_EXPORT Isorted_string_table* _create_sorttbl(int case_sensitive, int allows_duplicates) {
  return kvutil::wrap_new<kvutil::Csorttbl, kvutil::Tsorted_string_table>(
      case_sensitive != 0, allows_duplicates != 0);
}

VELDARO_EXPORT Iunsorted_string_table* _create_unsrttbl(int case_sensitive,
                                                        int allows_duplicates) {
  return kvutil::wrap_new<kvutil::Cunsrttbl, kvutil::Tunsorted_string_table>(
      case_sensitive != 0, allows_duplicates != 0);
}

// The copy is case-free and allows duplicates whatever the source's flags are, so repeated strings
// are kept. The strings travel as one separated text, so one that contains the separator itself
// would be split. A null source gives an empty table.
VELDARO_EXPORT Iunsorted_string_table* _copy_unsrttbl(const Iunsorted_string_table* source) {
  auto* copy = kvutil::wrap_new<kvutil::Cunsrttbl, kvutil::Tunsorted_string_table>(false, true);
  if (copy && source) {
    std::string text(source->as_string(STRTABLE_TRANSFER_SEPARATOR));
    copy->table()->set_text(text.c_str());
  }
  return copy;
}

VELDARO_EXPORT Tstring_table* _create_strtable(int case_sensitive, int allows_duplicates) {
  return new (std::nothrow) Tstring_table(case_sensitive != 0, allows_duplicates != 0);
}

// Carries over the two flags and the sorted mark only, as the base class stores no strings. Null
// comes back for a null source or when memory runs out.
VELDARO_EXPORT Tstring_table* _copy_strtable(const Tstring_table* source) {
  if (!source) return nullptr;
  auto* copy = new (std::nothrow)
      Tstring_table(source->is_case_sensitive(), source->allows_duplicates());
  if (copy) copy->set_sorted(source->is_sorted());
  return copy;
}
