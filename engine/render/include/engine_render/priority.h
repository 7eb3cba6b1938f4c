#pragma once
// Optional values: the attributes of character and paragraph styles. Each is either set, with a
// value, or unset; unsetting keeps the old value out of sight, so that it can be revived. Styles
// are layered with += (every value set on top wins) and set_over (fills only what is unset).
//
// Stored form of one optional value: one byte, 0 (unset) or 1 (set), and when set the value:
//   bool            1 byte, 0 or 1
//   int, uint,      4 bytes, little-endian
//   enumerations
//   text            the characters and one NUL
//   colour          4 bytes, the colour's value
//   tab set         the tab set's stored form (tab_sets.h)
// Stored records are outside input: a reader never passes the end it was given.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine_render/tab_sets.h"
#include "kvutil/blob.h"
#include "kvutil/colour.h"
#include "platform/byte_order.h"

// Reads stored values from a blob between a position and an end; once a value does not fit, the
// reader stops for good and every later read fails.
class Tstored_reader {
 public:
  // The end is cut to the blob's size.
  Tstored_reader(const Tblob_base* blob, uint32_t position, uint32_t end)
      : data_(blob->get_buffer()), position_(position), end_(end < blob->size() ? end : blob->size()) {}

  bool failed() const { return failed_; }
  uint32_t position() const { return position_; }
  bool at_end() const { return failed_ || position_ >= end_; }

  bool read(bool& out) {
    uint8_t b;
    if (!byte(b)) return false;
    out = b != 0;
    return true;
  }
  bool byte(uint8_t& out) {
    if (!room(1)) return false;
    out = data_[position_++];
    return true;
  }
  bool read(uint32_t& out) {
    if (!room(4)) return false;
    out = platform::get_le32(data_ + position_);
    position_ += 4;
    return true;
  }
  bool read(int32_t& out) {
    uint32_t v;
    if (!read(v)) return false;
    out = static_cast<int32_t>(v);
    return true;
  }
  template <class E>
    requires std::is_enum_v<E>
  bool read(E& out) {
    uint32_t v;
    if (!read(v)) return false;
    out = static_cast<E>(v);
    return true;
  }
  // A NUL-terminated text that ends before the end.
  bool read(std::string& out);
  // A colour's value, copied into the owned colour object.
  bool read(Tcolor_base* colour);
  bool read(Ttab_set& tabs);

 private:
  bool room(uint32_t n) {
    if (failed_ || position_ > end_ || end_ - position_ < n) {
      failed_ = true;
      position_ = end_;
      return false;
    }
    return true;
  }

  const uint8_t* data_;
  uint32_t position_;
  uint32_t end_;
  bool failed_ = false;
};

// Appends stored values to a blob; the first failed append is kept and ends the writing.
class Tstored_writer {
 public:
  explicit Tstored_writer(Tblob_base* blob) : blob_(blob) {}
  TUEC result() const { return result_; }

  void write(bool v) { byte(v ? 1 : 0); }
  void byte(uint8_t v) { bytes(&v, 1); }
  void write(uint32_t v) {
    uint8_t b[4];
    platform::put_le32(b, v);
    bytes(b, 4);
  }
  void write(int32_t v) { write(static_cast<uint32_t>(v)); }
  template <class E>
    requires std::is_enum_v<E>
  void write(E v) {
    write(static_cast<uint32_t>(v));
  }
  void write(const std::string& v) { bytes(v.c_str(), static_cast<uint32_t>(v.size() + 1)); }
  void write(const Tcolor_base* colour) { write(colour->value()); }
  void write(const Ttab_set& tabs) {
    if (result_.Code == 0) result_ = tabs.store(blob_, true);
  }

 private:
  void bytes(const void* data, uint32_t n) {
    if (result_.Code == 0) result_ = blob_->append(data, n);
  }

  Tblob_base* blob_;
  TUEC result_{FACILITY_BLOB, 0};
};

// A colour object owned by its holder and changed in place by assignment.
class Towned_color {
 public:
  Towned_color() : colour_(_create_color_default()) {}
  Towned_color(const Towned_color& other) : Towned_color() { *colour_ = *other.colour_; }
  Towned_color& operator=(const Towned_color& other) {
    *colour_ = *other.colour_;
    return *this;
  }
  ~Towned_color() { colour_->DestroySelf(); }
  Tcolor_base* get() const { return colour_; }

 private:
  Tcolor_base* colour_;
};

template <class T>
class Tpriority {
 public:
  // Copies the value out when set; returns whether it is set.
  bool get(T* out) const {
    if (valid && out) *out = value;
    return valid;
  }
  void set(const T& v) {
    value = v;
    valid = true;
  }
  // Unsets; the value stays in place, unseen.
  void reset() { valid = false; }
  // Takes the other's set flag, and its value only when the other is set.
  Tpriority& operator=(const Tpriority& other) {
    if (this == &other) return *this;
    valid = other.valid;
    if (other.valid) value = other.value;
    return *this;
  }
  Tpriority& operator+=(const Tpriority& other) {
    if (other.valid) *this = other;
    return *this;
  }
  void set_over(const Tpriority& other) {
    if (!valid && other.valid) *this = other;
  }

  // Reads the stored form; a value cut short leaves this one as it was.
  void load(Tstored_reader& in) {
    bool set_flag;
    if (!in.read(set_flag)) return;
    if (!set_flag) {
      valid = false;
      return;
    }
    if constexpr (std::is_same_v<T, Towned_color>) {
      if (in.read(value.get())) valid = true;
    } else {
      T v = value;
      if (in.read(v)) {
        value = v;
        valid = true;
      }
    }
  }
  void store(Tstored_writer& out) const {
    out.write(valid);
    if (!valid) return;
    if constexpr (std::is_same_v<T, Towned_color>)
      out.write(value.get());
    else
      out.write(value);
  }

  bool valid = false;
  T value{};
};

using Tstring_priority = Tpriority<std::string>;
using Tcolor_priority = Tpriority<Towned_color>;
using Ttab_set_priority = Tpriority<Ttab_set>;

// A style record: its length L (the 4 bytes of L included) at offset 0 of the blob, then the
// stored attributes in order. Loading reads from position + 4, attribute by attribute while the
// position is below L (and the blob's end), and returns the position after the last one read.
template <class... A>
uint32_t load_style_record(const Tblob_base* blob, uint32_t position, A&... attributes) {
  if (blob->size() < 4) return blob->size();
  Tstored_reader in(blob, position + 4, platform::get_le32(blob->get_buffer()));
  ((in.at_end() ? void() : attributes.load(in)), ...);
  return in.position();
}

// Empties the blob, appends the attributes, then inserts L at offset 0; the insert's pair.
template <class... A>
TUEC store_style_record(Tblob_base* blob, const A&... attributes) {
  blob->reset();
  Tstored_writer out(blob);
  (attributes.store(out), ...);
  uint8_t length[4];
  platform::put_le32(length, blob->size() + 4);
  return blob->insert(length, 4, 0);
}
