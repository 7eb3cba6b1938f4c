// Integer sets, set arrays, integer pairs, array lists and the uint array api object.
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/blob_impl.h"
#include "core/numarray_wrap.h"
#include "kvutil/intset.h"

namespace kvutil {

namespace {

// Stores sets of 32-bit numbers as bitmaps, and adds a sparse list of uint arrays, helpers that
// pack two 16-bit halves, and a counted wrapper around one uint array. Additions to a set first
// make room in the bitmap and then set bits; removals, differences and intersections clear bits
// and then trim zero bytes off the end, on which equality and the empty test rest. The exported
// creators hand out the objects, which end through DestroySelf or, for the wrapper, through
// destroy or detach. The list and the wrapper own the arrays they hold.
uint32_t next_set_serial() {
  static uint32_t counter = 0;
  return counter++;
}

// A set of unsigned numbers as a bitmap: number v is bit v mod 8 of byte v div 8. The bitmap
// never ends with a zero byte after a removal, difference or intersection, so equal sets have
// equal bytes.
class Tuint_set final : public Tuintset_base {
 public:
  Tuint_set() : bits_(0, 1024), serial_(next_set_serial()) { bits_.AddReference(); }

  void clear() override { bits_.resize(0); }
  // Number 19 is bit 3 of byte 2. A number past the end of the bitmap is not a member, so the
  // bound is tested before the byte is read.
  bool contains(uint32_t v) override {
    const uint32_t b = v >> 3;
    return b < bits_.size() && (bits_.get_buffer()[b] >> (v & 7) & 1) != 0;
  }
  uint32_t count() override {
    const uint8_t* p = bits_.get_buffer();
    uint32_t n = 0;
    for (uint32_t k = 0; k < bits_.size(); ++k) n += std::popcount(p[k]);
    return n;
  }
  void DestroySelf() override { delete this; }
  // Finds the smallest member at or above from, and leaves v alone when there is none. With
  // members 3 and 10 and from = 4, byte 0 is 0x08 and masks to 0, then byte 1 is 0x04 and gives 8
  // + 2 = 10. To walk the set, call again with v + 1, but stop at 0xFFFFFFFF, where that wraps to
  // 0.
  bool find_first(uint32_t& v, uint32_t from) override {
    const uint32_t size = bits_.size();
    if (size == 0) return false;
    const uint8_t* p = bits_.get_buffer();
    for (uint64_t b = from >> 3; b < size; ++b) {
      uint32_t byte = p[b];
      if (b == (from >> 3)) byte &= 0xFFu << (from & 7);
      if (byte != 0) {
        v = static_cast<uint32_t>(b * 8 + std::countr_zero(byte));
        return true;
      }
    }
    return false;
  }
  // The mirror of find_first: gives the largest member at or below from.
  bool find_last(uint32_t& v, uint32_t from) override {
    const uint32_t size = bits_.size();
    if (size == 0) return false;
    const uint64_t top = static_cast<uint64_t>(size) * 8 - 1;
    // Clamping from to the last bit of the bitmap keeps the byte index in range, so passing
    // 0xFFFFFFFF asks for the largest member.
    const uint32_t start = from < top ? from : static_cast<uint32_t>(top);
    const uint8_t* p = bits_.get_buffer();
    for (int64_t b = start >> 3; b >= 0; --b) {
      uint32_t byte = p[b];
      if (b == static_cast<int64_t>(start >> 3)) byte &= 0xFFu >> (7 - (start & 7));
      if (byte != 0) {
        // The byte sits in a 32-bit word, hence the 31: 0x04 has 29 leading zeros, which gives bit
        // 2.
        v = static_cast<uint32_t>(b * 8 + 31 - std::countl_zero(byte));
        return true;
      }
    }
    return false;
  }
  void get(Tnumeric_array_base& members) override {
    auto& out = Cnumeric_array::of(members);
    out.reset();
    const uint8_t* p = bits_.get_buffer();
    const uint32_t size = bits_.size();
    for (uint32_t b = 0; b < size; ++b) {
      // Each step drops the lowest set bit, so the loop runs once per member and the numbers come
      // out ascending: 0x0A gives 1, then 3.
      for (uint32_t byte = p[b]; byte != 0; byte &= byte - 1)
        out.append(b * 8 + std::countr_zero(byte));
    }
  }
  bool has_data() override { return bits_.size() != 0; }
  bool is_empty() override { return bits_.size() == 0; }
  void set(uint32_t v, bool flag) override {
    if (flag) {
      add(v);
    } else {
      remove(v);
      trim();
    }
  }
  void toggle(uint32_t v) override { set(v, !contains(v)); }
  // Hands out the live bitmap, not a copy. Whoever writes to it must keep the last byte nonzero,
  // because equality and is_empty depend on that.
  Tblob_base* get_buffer() override { return &bits_; }
  bool operator==(Tuintset_base& other) override {
    Tblob_base* o = other.get_buffer();
    return o->size() == bits_.size() &&
           (bits_.size() == 0 || std::memcmp(o->get_buffer(), bits_.get_buffer(), bits_.size()) == 0);
  }
  bool operator!=(Tuintset_base& other) override { return !(*this == other); }
  void operator=(uint32_t v) override {
    clear();
    add(v);
  }
  void operator=(Tuintset_base& other) override {
    if (&other == this) return;
    Tblob_base* o = other.get_buffer();
    if (bits_.resize(o->size()).Code != 0) return;
    if (o->size() != 0) std::memcpy(bits_.get_buffer(), o->get_buffer(), o->size());
  }
  void operator=(Tnumeric_array_base& values) override {
    auto& a = Cnumeric_array::of(values);
    std::vector<uint32_t> copy(a.data(), a.data() + a.count());
    clear();
    add_all(copy.data(), static_cast<uint32_t>(copy.size()));
  }
  void operator+=(uint32_t v) override { add(v); }
  void operator+=(Tnumeric_array_base& values) override {
    auto& a = Cnumeric_array::of(values);
    add_all(a.data(), a.count());
  }
  void operator+=(Tuintset_base& other) override {
    Tblob_base* o = other.get_buffer();
    const uint32_t n = o->size();
    if (n == 0 || o == &bits_) return;
    if (!make_room(n)) return;
    // Fetched only after make_room, since growing may move the buffer.
    uint8_t* p = bits_.get_buffer();
    const uint8_t* q = o->get_buffer();
    for (uint32_t k = 0; k < n; ++k) p[k] |= q[k];
  }
  void operator-=(uint32_t v) override { set(v, false); }
  void operator-=(Tnumeric_array_base& values) override {
    auto& a = Cnumeric_array::of(values);
    for (uint32_t k = 0; k < a.count(); ++k) remove(a.data()[k]);
    trim();
  }
  void operator-=(Tuintset_base& other) override {
    Tblob_base* o = other.get_buffer();
    if (bits_.size() == 0) return;
    if (o == &bits_) {
      clear();
      return;
    }
    const uint32_t n = o->size() < bits_.size() ? o->size() : bits_.size();
    uint8_t* p = bits_.get_buffer();
    const uint8_t* q = o->get_buffer();
    for (uint32_t k = 0; k < n; ++k) p[k] &= static_cast<uint8_t>(~q[k]);
    trim();
  }
  // Turns the numbers into a temporary set and intersects the bitmaps, so an empty array empties
  // this set.
  void operator&=(Tnumeric_array_base& values) override {
    Tuint_set other;
    other += values;
    *this &= other;
  }
  void operator&=(Tuintset_base& other) override {
    Tblob_base* o = other.get_buffer();
    if (o == &bits_) return;
    // Numbers beyond other's last byte cannot be in both sets, so that tail is cut off; the loop
    // below then stays within both buffers.
    if (o->size() < bits_.size()) bits_.resize(o->size());
    uint8_t* p = bits_.get_buffer();
    const uint8_t* q = o->get_buffer();
    for (uint32_t k = 0; k < bits_.size(); ++k) p[k] &= q[k];
    trim();
  }

 private:
  ~Tuint_set() = default;

  // Grows the bitmap, zero-filled, to at least n bytes.
  bool make_room(uint32_t n) {
    const uint32_t old = bits_.size();
    if (old >= n) return true;
    if (bits_.grow(n).Code != 0 || bits_.size() < n) return false;
    // The grown bytes are not assumed to be zero: any bit left in them would read as a member.
    std::memset(bits_.get_buffer() + old, 0, n - old);
    return true;
  }
  void add(uint32_t v) {
    if (!make_room((v >> 3) + 1)) return;
    bits_.get_buffer()[v >> 3] |= static_cast<uint8_t>(1u << (v & 7));
  }
  // Finds the largest number first, so that the bitmap grows once, up front. If that fails, none
  // of the numbers is added.
  void add_all(const uint32_t* values, uint32_t n) {
    if (n == 0) return;
    uint32_t top = values[0];
    for (uint32_t k = 1; k < n; ++k)
      if (values[k] > top) top = values[k];
    if (!make_room((top >> 3) + 1)) return;
    uint8_t* p = bits_.get_buffer();
    for (uint32_t k = 0; k < n; ++k) p[values[k] >> 3] |= static_cast<uint8_t>(1u << (values[k] & 7));
  }
  // Only clears the bit; the caller must run trim afterwards to bring back a nonzero last byte.
  void remove(uint32_t v) {
    const uint32_t b = v >> 3;
    if (b < bits_.size()) bits_.get_buffer()[b] &= static_cast<uint8_t>(~(1u << (v & 7)));
  }
  // With members 3 and 10 the bytes are 0x08 and 0x04; once 10 is removed the second is 0 and the
  // size drops to 1.
  void trim() {
    uint32_t n = bits_.size();
    const uint8_t* p = bits_.get_buffer();
    while (n > 0 && p[n - 1] == 0) --n;
    if (n != bits_.size()) bits_.resize(n);
  }

  Tblob bits_;
  [[maybe_unused]] TUEC last_error_{FACILITY_INTEGER_SET, 0};  // only Success is ever kept
  [[maybe_unused]] uint32_t serial_;
};

// Works on the numbers passed in: 3 and 7 pack to 3 * 65536 + 7 = 196615, and unpacking gives them
// back as long as the low half is at most 0xFFFF.
class Tuint_pair final : public Tuintpair_base {
 public:
  explicit Tuint_pair(uint32_t value) : value_(value) {}
  void DestroySelf() override { delete this; }
  uint32_t upb_high(uint32_t v) override { return v >> 16; }
  uint32_t upb_low(uint32_t v) override { return v & 0xFFFFu; }
  // The low half is not masked: a low part above 0xFFFF carries into the high half.
  uint32_t upb_packed(uint32_t high, uint32_t low) override { return (high & 0xFFFFu) * 65536u + low; }
  void upb_set(uint32_t& value, uint32_t high, uint32_t low) override {
    value = upb_packed(high, low);
  }
  void upb_unpack(uint32_t v, uint32_t& high, uint32_t& low) override {
    high = upb_high(v);
    low = upb_low(v);
  }

 private:
  [[maybe_unused]] uint32_t value_;  // kept as given; no operation reads it
};

// A sparse list of owned uint arrays addressed by number. Entries are pointer-sized.
class Tuint_array_list final : public Iuint_array_list {
 public:
  void clear() override {
    for (Entry& e : entries_)
      if (e != nullptr) e->DestroySelf();
    entries_.clear();
  }
  // The destructor frees no arrays, so clear has to come first.
  void DestroySelf() override {
    clear();
    delete this;
  }
  bool has_index(uint32_t i) override { return i < entries_.size() && entries_[i] != nullptr; }
  // The list takes over the array and destroys it on remove or clear. Inserting at 5 into an empty
  // list makes six entries, the first five null. The returned reference points into the vector, so
  // a later insert that enlarges the list invalidates it.
  Entry& insert(uint32_t i, Tnumeric_array_base* array) override {
    if (entries_.size() <= i) entries_.resize(static_cast<size_t>(i) + 1, nullptr);
    entries_[i] = array;  // an array already there is left to whoever holds it
    return entries_[i];
  }
  bool is_empty() override { return entries_.empty(); }
  uint32_t last_index() override {
    for (size_t k = entries_.size(); k-- > 0;)
      if (entries_[k] != nullptr) return static_cast<uint32_t>(k);
    return 0xFFFFFFFFu;
  }
  void make_index(uint32_t i) override {
    if (!has_index(i)) insert(i, Cnumeric_array::make(0, 16));
  }
  // An entry in the middle becomes null but keeps its slot, so the other arrays keep their
  // numbers; empty entries at the end are dropped.
  void remove(uint32_t i) override {
    if (has_index(i)) {
      entries_[i]->DestroySelf();
      entries_[i] = nullptr;
    }
    while (!entries_.empty() && entries_.back() == nullptr) entries_.pop_back();
  }
  // Does not enlarge the list; insert does that. The entry given for an index past the end is
  // reset at each such call, so an array stored there is neither kept nor destroyed by the list.
  Entry& operator[](uint32_t i) override {
    if (i < entries_.size()) return entries_[i];
    // Beyond the entries: an empty entry that is not part of the list.
    outside_ = nullptr;
    return outside_;
  }

  uint32_t entry_count() const { return static_cast<uint32_t>(entries_.size()); }

 private:
  ~Tuint_array_list() = default;
  std::vector<Entry> entries_;
  Entry outside_ = nullptr;
};

// A uint array wrapped as an engine api object, counted as the engine's api objects are: destroy
// frees it, attach adds a holder, and the detach of the last holder (or of none) frees it.
// Destroying the object destroys its array.
class Tuint_array_api final : public Tuint_array_api_base {
 public:
  explicit Tuint_array_api(Tnumeric_array_base* array) : array_(array) {}
  ~Tuint_array_api() override {
    if (array_ != nullptr) array_->DestroySelf();
  }
  void api_destroy() override { delete this; }
  void api_attach() override { ++holders_; }
  // The test sees the count before it is lowered. A new object has 0 holders, so a detach deletes
  // it at once; after one attach, the first detach only brings 1 back to 0 and the second deletes.
  void api_detach() override {
    if (holders_-- <= 0) delete this;
  }
  void append(uint32_t value) override { array_->append(value); }
  void append_array(Tuint_array_api_base* other) override {
    if (other == nullptr || other->array() == nullptr) return;
    *array_ += static_cast<Tmagnitude_array_base&>(*other->array());
  }
  void append_buffer(const uint32_t* values, uint32_t n) override { array_->append(values, n); }
  uint32_t get_count() override { return array_->count(); }
  void set_count(uint32_t n) override { array_->resize(n); }
  // An index outside the array gives 0, just like a stored 0; compare it with get_count to tell
  // them apart. set_element ignores such an index.
  uint32_t get_element(uint32_t i) override { return i < array_->count() ? (*array_)[i] : 0; }
  void set_element(uint32_t i, uint32_t value) override {
    if (i < array_->count()) (*array_)[i] = value;
  }
  bool has_index(uint32_t i) override { return array_->has_index(i); }
  uint32_t* pointer(uint32_t i) override { return array_->pointer(i); }
  void reset() override { array_->reset(); }
  Tnumeric_array_base*& array() override { return array_; }

 private:
  Tnumeric_array_base* array_;
  int32_t holders_ = 0;
};

}  // namespace

}  // namespace kvutil

using namespace kvutil;

VELDARO_EXPORT Tuintset_base* _create_uintset_default() { return new (std::nothrow) Tuint_set(); }

VELDARO_EXPORT Tuintset_base* _create_uintset_uint(uint32_t v) {
  auto* s = new (std::nothrow) Tuint_set();
  if (s != nullptr) *s += v;
  return s;
}

// A null array gives an empty set, not a null result.
VELDARO_EXPORT Tuintset_base* _create_uintset_ua(Tnumeric_array_base* values) {
  auto* s = new (std::nothrow) Tuint_set();
  if (s != nullptr && values != nullptr) *s += *values;
  return s;
}

VELDARO_EXPORT Tuintset_base* _copy_uintset(Tuintset_base* set) {
  auto* s = new (std::nothrow) Tuint_set();
  if (s != nullptr && set != nullptr) *s = *set;
  return s;
}

// Allocates one zeroed slot more than count, so that a null pointer marks the end for
// _delete_uintset_array.
VELDARO_EXPORT Tuintset_base** _create_uintset_array(uint32_t count) {
  auto** sets = static_cast<Tuintset_base**>(
      std::calloc(static_cast<size_t>(count) + 1, sizeof(Tuintset_base*)));
  if (sets == nullptr) return nullptr;
  for (uint32_t k = 0; k < count; ++k) {
    sets[k] = new (std::nothrow) Tuint_set();
    // The slots from k on are still null, so the deletion ends there after destroying the sets
    // already made.
    if (sets[k] == nullptr) return _delete_uintset_array(sets);
  }
  return sets;
}

// The index is not checked against the count: below it there is a set, at the count the closing
// null, and anything higher must not be asked for.
VELDARO_EXPORT Tuintset_base* _get_uintset(Tuintset_base** sets, uint32_t i) {
  return sets != nullptr ? sets[i] : nullptr;
}

// Stops at the first null, so a slot in the middle must not be cleared, or the sets after it are
// never reached. The null result lets a caller reset its pointer in the same statement.
VELDARO_EXPORT Tuintset_base** _delete_uintset_array(Tuintset_base** sets) {
  if (sets == nullptr) return nullptr;
  for (Tuintset_base** p = sets; *p != nullptr; ++p) (*p)->DestroySelf();
  std::free(sets);
  return nullptr;
}

VELDARO_EXPORT Tuintpair_base* _create_uintpair(uint32_t value) {
  return new (std::nothrow) Tuint_pair(value);
}

VELDARO_EXPORT Iuint_array_list* _create_uint_array_list() {
  return new (std::nothrow) Tuint_array_list();
}

// Copies each array and keeps its number, with gaps left as gaps. A null list, or one of another
// class, fails the cast and gives an empty list.
VELDARO_EXPORT Iuint_array_list* _copy_uint_array_list(Iuint_array_list* list) {
  auto* source = dynamic_cast<Tuint_array_list*>(list);
  auto* copy = new (std::nothrow) Tuint_array_list();
  if (copy == nullptr || source == nullptr) return copy;
  for (uint32_t i = 0; i < source->entry_count(); ++i) {
    if (source->has_index(i)) copy->insert(i, _copy_uintarray((*source)[i]));
  }
  return copy;
}

VELDARO_EXPORT Tuint_array_api_base* _create_ua_api(uint32_t count, uint32_t allocation) {
  Tnumeric_array_base* array = _create_uintarray(count, allocation);
  if (array == nullptr) return nullptr;
  auto* api = new (std::nothrow) Tuint_array_api(array);
  // No wrapper has taken over the array at this point, so it must be destroyed here.
  if (api == nullptr) array->DestroySelf();
  return api;
}
