// The string array.
#include <algorithm>
#include <cstring>
#include <new>

#include "strings/strarray_impl.h"
#include "strings/text_rules.h"

namespace kvutil {
namespace {

// Atomic so that arrays built on different threads still draw distinct serials; a copy draws its
// own rather than taking its source's.
std::atomic<uint32_t> g_serial{0};
constexpr uint32_t kOffsetAllocation = 16;

// First position of needle in hay with both sides folded to upper case, or npos.
size_t find_folded(const unsigned char* hay, size_t n, const unsigned char* needle, size_t m) {
  if (m > n) return std::string::npos;
  for (size_t k = 0; k + m <= n; ++k) {
    size_t j = 0;
    while (j < m && fold_upper(hay[k + j]) == fold_upper(needle[j])) ++j;
    if (j == m) return k;
  }
  return std::string::npos;
}

}  // namespace

// An empty array is one lead NUL in strings_ and the single offset 1. Strings follow the lead
// byte, each with its terminator, and offsets_ holds one entry more than there are strings, the
// last being the blob's size. "ab" and "c" are stored as NUL a b NUL c NUL with offsets 1, 4, 6.
// Every edit must keep the two in step.
Tstring_array::Tstring_array(uint32_t allocation) : serial_(g_serial++) {
  strings_ = _create_blob(1, allocation);
  offsets_ = _create_uintarray(1, kOffsetAllocation);
  // A half-built pair is dropped and both pointers set to null, so the destructor frees nothing
  // twice and later calls see an unusable array.
  if (!is_usable() || strings_->size() != 1 || offsets_->count() != 1) {
    if (strings_) strings_->DestroySelf();
    if (offsets_) offsets_->DestroySelf();
    strings_ = nullptr;
    offsets_ = nullptr;
    return;
  }
  (*strings_)[0] = 0;
  (*offsets_)[0] = 1;
}

Tstring_array::Tstring_array(const Tstring_array& source)
    : Tstrarray_base(source), case_sensitive_(source.case_sensitive_), serial_(g_serial++) {
  strings_ = _copy_blob(source.strings_);
  offsets_ = _copy_uintarray(source.offsets_);
  // The size test catches a blob copy that came back shorter than its source, which the copied
  // offsets would overrun.
  if (!is_usable() || strings_->size() != source.strings_->size()) {
    if (strings_) strings_->DestroySelf();
    if (offsets_) offsets_->DestroySelf();
    strings_ = nullptr;
    offsets_ = nullptr;
  }
}

Tstring_array::~Tstring_array() {
  if (strings_) strings_->DestroySelf();
  if (offsets_) offsets_->DestroySelf();
}

void Tstring_array::DestroySelf() { delete this; }

const char* Tstring_array::operator[](uint32_t i) const {
  if (i >= count()) return "";
  return at(i);
}

// Counts the terminator: with offsets 1, 4, 6 string 0 ("ab") has size 3 and length 2. Reading
// entry i + 1 is in range because of the extra last offset.
uint32_t Tstring_array::size(uint32_t i) const {
  if (i >= count()) return 0;
  const uint32_t* off = offsets_->to_pUint();
  return off[i + 1] - off[i];
}

uint32_t Tstring_array::length(uint32_t i) const {
  uint32_t n = size(i);
  return n ? n - 1 : 0;
}

// Turns whatever bytes lie in strings_ into the stored layout and derives offsets_ from them. The
// text ";a;b" becomes NUL a NUL b, gains a final NUL, and yields offsets 1, 3, 5. Bytes that
// already start with NUL have no separator and are taken as they are.
void Tstring_array::rebuild_offsets() {
  uint32_t n = strings_->size();
  uint8_t* b = strings_->get_buffer();
  // A separated text: its first byte is the separator, which becomes NUL wherever it stands
  // (except as the last byte).
  if (n && b[0] != 0) {
    uint8_t sep = b[0];
    for (uint32_t k = 0; k + 1 < n; ++k)
      if (b[k] == sep) b[k] = 0;
    b[0] = 0;
  }
  // The image ends with the last string's terminator; one is added when it is missing (or the
  // last byte becomes it when the blob cannot grow).
  if (n == 0 || b[n - 1] != 0) {
    uint8_t nul = 0;
    if (strings_->append(&nul, 1).Code != 0) {
      if (n == 0) {
        offsets_->resize(0);
        return;
      }
      strings_->get_buffer()[n - 1] = 0;
    }
    // The append may have moved the buffer and changed its size, so both are fetched again before
    // the scan.
    n = strings_->size();
    b = strings_->get_buffer();
  }
  // Two passes over the NULs: the first sizes offsets_, the second stores the position just past
  // each NUL. The lead NUL gives the start of string 0 and the final one gives n.
  uint32_t nuls = 0;
  for (const uint8_t* p = b; (p = static_cast<const uint8_t*>(std::memchr(p, 0, b + n - p)));)
    ++nuls, ++p;
  offsets_->resize(nuls);
  uint32_t* off = offsets_->to_pUint();
  uint32_t k = 0;
  for (const uint8_t* p = b; (p = static_cast<const uint8_t*>(std::memchr(p, 0, b + n - p)));) {
    ++p;
    off[k++] = static_cast<uint32_t>(p - b);
  }
}

// Replaces the whole content. The data must not lie in strings_ itself, because the resize comes
// before the copy; callers whose source may be this array's own text copy it first.
void Tstring_array::load_bytes(const void* data, size_t n) {
  if (!is_usable()) return;
  // The upper limit keeps the size within 32 bits, with room for the terminator that
  // rebuild_offsets may add.
  if (n == 0 || !data || n > 0xFFFFFFF0u) {
    remove_all();
    return;
  }
  if (strings_->resize(static_cast<uint32_t>(n)).Code != 0) {
    remove_all();
    return;
  }
  std::memcpy(strings_->get_buffer(), data, n);
  rebuild_offsets();
  if (offsets_->count() == 0) remove_all();  // only when no byte could be kept at all
}

// The text is a separated list whose first character names the separator: "/x/y" gives "x" and
// "y". An empty or null text empties the array.
Tstrarray_base& Tstring_array::operator=(const char* text) {
  if (!text) text = "";
  std::string copy(text, std::strlen(text) + 1);  // the text may lie inside this array
  load_bytes(copy.data(), copy.size());
  return *this;
}

Tstrarray_base& Tstring_array::operator=(const Tstrarray_base& other) {
  if (&other == this || !is_usable()) return *this;
  const Tblob_base* blob = other.get_strings();
  if (!blob || blob->size() == 0) {
    remove_all();
    return *this;
  }
  load_bytes(blob->get_buffer(), blob->size());
  return *this;
}

// Unlike assignment, this adds the text as one string with no separator handling. The blob's new
// size is the new end offset: adding "c" to "ab" grows the blob from 4 to 6 bytes and appends
// offset 6.
Tstrarray_base& Tstring_array::operator+=(const char* text) {
  if (!is_usable()) return *this;
  if (!text) text = "";
  std::string copy(text, std::strlen(text) + 1);
  if (strings_->append(copy.data(), static_cast<uint32_t>(copy.size())).Code == 0)
    offsets_->append(strings_->size());
  return *this;
}

Tstrarray_base& Tstring_array::operator+=(const Tstrarray_base& other) {
  if (!is_usable()) return *this;
  const Tblob_base* blob = other.get_strings();
  if (!blob || blob->size() <= 1) return *this;
  // Copied before the blob is changed, so an array can be appended to itself.
  std::string tail(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  uint32_t old = strings_->size();
  // The final NUL goes because the other image's lead NUL takes its place; keeping both would put
  // an empty string between the two lists.
  strings_->shrink(old - 1);
  if (strings_->append(tail.data(), static_cast<uint32_t>(tail.size())).Code != 0) {
    strings_->grow(old);
    return *this;
  }
  rebuild_offsets();
  return *this;
}

const char* Tstring_array::as_string(char separator) const {
  std::string& out = library_buffer(BUFFER_STRARRAY_AS_STRING);
  out.clear();
  if (!is_usable() || count() == 0) return out.c_str();
  uint32_t n = strings_->size();
  // Leaves out the last terminator but keeps the lead NUL, so "a" and "b" with ';' give ";a;b",
  // the form that assignment from text reads. The result lasts only until the library buffer is
  // reused.
  out.assign(reinterpret_cast<const char*>(strings_->get_buffer()), n - 1);
  std::replace(out.begin(), out.end(), '\0', separator);
  return out.c_str();
}

// Needs an array sorted under the same case rule. pos receives the first match, or the place to
// insert when the result is false: "d" in "a", "c", "e" gives 2. The case rule is also remembered
// in the array.
bool Tstring_array::find_binary(const char* text, uint32_t& pos, bool case_sensitive) {
  case_sensitive_ = case_sensitive;
  uint32_t n = count();
  if (n == 0) {
    pos = 0;
    return false;
  }
  // Handling a text beyond the last string here guarantees that the search below ends on a valid
  // index, so at(pos) can be read.
  if (compare_text(text, at(n - 1), case_sensitive) > 0) {
    pos = n;
    return false;
  }
  uint32_t lo = 0, hi = n - 1;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (compare_text(text, at(mid), case_sensitive) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  pos = lo;
  while (pos > 0 && equal_text(at(pos - 1), text, case_sensitive)) --pos;
  return equal_text(at(pos), text, case_sensitive);
}

// Searches the raw bytes for the text enclosed in NULs, so only whole strings match and the first
// of several duplicates wins. For "c" in "ab", "c" the match is at byte 3, the string starts at 4,
// and offset 4 is entry 1. Not found is 0xFFFFFFFF.
uint32_t Tstring_array::index(const char* text, bool case_sensitive) const {
  if (!is_usable() || count() == 0) return 0xFFFFFFFFu;
  if (!text) text = "";
  size_t m = std::strlen(text);
  std::string pattern;
  pattern.reserve(m + 2);
  pattern += '\0';
  pattern.append(text, m);
  pattern += '\0';
  const unsigned char* b = strings_->get_buffer();
  size_t n = strings_->size();
  if (n < pattern.size()) return 0xFFFFFFFFu;
  size_t at_pos;
  auto needle = reinterpret_cast<const unsigned char*>(pattern.data());
  if (case_sensitive) {
    auto p = static_cast<const unsigned char*>(memmem(b, n, needle, pattern.size()));
    at_pos = p ? static_cast<size_t>(p - b) : std::string::npos;
  } else {
    at_pos = find_folded(b, n, needle, pattern.size());
  }
  if (at_pos == std::string::npos) return 0xFFFFFFFFu;
  uint32_t start = static_cast<uint32_t>(at_pos + 1);
  const uint32_t* off = offsets_->to_pUint();
  // Stops before the last offset, which marks the end of the blob and starts no string.
  const uint32_t* end = off + count();
  const uint32_t* hit = std::lower_bound(off, end, start);
  if (hit == end || *hit != start) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(hit - off);
}

TUEC Tstring_array::insert(uint32_t i, const char* text) {
  if (!is_usable()) return TUEC{FACILITY_BLOB, BLOB_MEMORY_FAILURE};
  uint32_t n = count();
  if (i >= n) {
    // The append operator returns no code, so growth tells success: even an empty text adds its
    // terminator.
    uint32_t before = strings_->size();
    *this += text;
    if (strings_->size() == before) return strings_->get_last_error();
    return success();
  }
  if (!text) text = "";
  std::string copy(text, std::strlen(text) + 1);
  uint32_t len = static_cast<uint32_t>(copy.size());
  uint32_t at_offset = offsets_->to_pUint()[i];
  TUEC r = strings_->insert(copy.data(), len, at_offset);
  if (r.Code != 0) return r;
  // The new string starts where string i did, and the later offsets move up by its length.
  // Inserting "xy" at 1 into offsets 1, 4, 6 gives 1, 4, 4, 6 and then 1, 4, 7, 9.
  offsets_->insert(at_offset, i);
  uint32_t* off = offsets_->to_pUint();
  for (uint32_t k = i + 1, e = offsets_->count(); k < e; ++k) off[k] += len;
  return success();
}

TUEC Tstring_array::remove(uint32_t i) {
  if (!is_usable() || i >= count()) return TUEC{FACILITY_BLOB, BLOB_INVALID_INDEX};
  // Taken before the offsets change, since it is both the byte count to cut and the amount the
  // later offsets drop. Removing string 0 from 1, 4, 6 leaves 4, 6, which become 1, 3.
  uint32_t n = size(i);
  TUEC r = strings_->remove(offsets_->to_pUint()[i], n);
  if (r.Code != 0) return r;
  offsets_->remove(i, 1);
  uint32_t* off = offsets_->to_pUint();
  for (uint32_t k = i, e = offsets_->count(); k < e; ++k) off[k] -= n;
  return success();
}

// Removes every exact, case-sensitive match, searching again after each removal because indexes
// shift. Finding none is a success, and null stands for the empty string.
TUEC Tstring_array::remove(const char* text) {
  std::string copy(text ? text : "");
  for (;;) {
    uint32_t i = index(copy.c_str(), true);
    if (!has_index(i)) return success();
    TUEC r = remove(i);
    if (r.Code != 0) return r;
  }
}

TUEC Tstring_array::remove_all() {
  if (!is_usable()) return TUEC{FACILITY_BLOB, BLOB_MEMORY_FAILURE};
  TUEC r = strings_->resize(1);
  if (r.Code != 0) return r;
  strings_->get_buffer()[0] = 0;
  offsets_->resize(1);
  offsets_->to_pUint()[0] = 1;
  return success();
}

TUEC Tstring_array::replace(uint32_t i, const char* text) {
  // The text may point into this array, whose bytes the removal shifts.
  std::string copy(text ? text : "");
  TUEC r = remove(i);
  if (r.Code != 0) return r;
  return insert(i, copy.c_str());
}

// Entry k is the present index of the string that belongs at position k. The stable sort keeps
// strings that compare equal in their present order.
std::vector<uint32_t> Tstring_array::order_of(bool case_sensitive) const {
  uint32_t n = count();
  std::vector<uint32_t> order(n);
  for (uint32_t k = 0; k < n; ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return compare_text(at(a), at(b), case_sensitive) < 0;
  });
  return order;
}

// Leaves the strings where they are and hands back a new index array, empty when there is nothing
// to sort.
Tnumeric_array_base* Tstring_array::sort_order(bool case_sensitive) {
  case_sensitive_ = case_sensitive;
  std::vector<uint32_t> order = is_usable() ? order_of(case_sensitive) : std::vector<uint32_t>();
  Tnumeric_array_base* out = _create_uintarray(0, kOffsetAllocation);
  if (out && !order.empty()) out->append(order.data(), static_cast<uint32_t>(order.size()));
  return out;
}

// The result has n strings, whatever the count was: a repeated index duplicates a string, an
// omitted one drops it, and one out of range gives an empty string. Order 1, 5, 1 over "ab", "c"
// gives "c", "", "c".
void Tstring_array::reorder_by(const uint32_t* order, uint32_t n) {
  if (!is_usable() || n == 0 || !order) return;
  uint32_t c = count();
  std::string bytes(1, '\0');
  for (uint32_t k = 0; k < n; ++k) {
    if (order[k] < c) bytes.append(at(order[k]), size(order[k]));
    else bytes += '\0';
  }
  load_bytes(bytes.data(), bytes.size());
}

void Tstring_array::reorder(const Tnumeric_array_base*& order) {
  if (!order) return;
  auto* o = const_cast<Tnumeric_array_base*>(order);
  reorder_by(o->to_pUint(), o->count());
}

void Tstring_array::sort(bool case_sensitive) {
  case_sensitive_ = case_sensitive;
  if (!is_usable() || count() < 2) return;
  std::vector<uint32_t> order = order_of(case_sensitive);
  reorder_by(order.data(), static_cast<uint32_t>(order.size()));
}

// A null out receives a new blob; an existing one is resized and overwritten. An empty array
// leaves out untouched.
void Tstring_array::store(Tblob_base*& out) const {
  if (!is_usable() || count() == 0) return;
  if (!out) {
    out = _copy_blob(strings_);
    return;
  }
  uint32_t n = strings_->size();
  if (out->resize(n).Code == 0) std::memcpy(out->get_buffer(), strings_->get_buffer(), n);
}

void Tstring_array::load(const Tblob_base* image) {
  if (!image || image->size() == 0) {
    remove_all();
    return;
  }
  // Copied first: the image may be this array's own blob.
  std::string bytes(reinterpret_cast<const char*>(image->get_buffer()), image->size());
  load_bytes(bytes.data(), bytes.size());
}

}  // namespace kvutil

namespace {

// The new array, or none (the array destroyed) when it could not take its storage.
Tstrarray_base* usable_or_none(kvutil::Tstring_array* a) {
  // Takes ownership of the array, so the caller must use only the returned pointer.
  if (a->is_usable()) return a;
  delete a;
  return nullptr;
}

}  // namespace

VELDARO_EXPORT Tstrarray_base* _create_strarray(uint32_t allocation) {
  try {
    return usable_or_none(new kvutil::Tstring_array(allocation));
  } catch (...) {
    return nullptr;
  }
}

VELDARO_EXPORT Tstrarray_base* _copy_strarray(const Tstrarray_base* source) {
  if (!source) return nullptr;
  try {
    // An array of this class is copied with its offsets and case rule; another implementation is
    // read through get_strings() and its offsets are rebuilt.
    auto* src = dynamic_cast<const kvutil::Tstring_array*>(source);
    kvutil::Tstring_array* a;
    if (src) {
      a = new kvutil::Tstring_array(*src);
    } else {
      a = new kvutil::Tstring_array(1024);
      if (a->is_usable()) *a = *source;
    }
    return usable_or_none(a);
  } catch (...) {
    return nullptr;
  }
}
