// Input and output streams of variable-length values over a borrowed blob.
#include <new>
#include <vector>

#include "core/numarray_wrap.h"
#include "core/varint.h"
#include "kvutil/stream.h"

namespace kvutil {

namespace {

// Reads values from a blob. The cursor is kept as a byte offset into the blob's data, so a
// blob whose buffer moves keeps a meaningful position, and every read stops at the logical end.
class Tint_istream {
 public:
  Tint_istream(Tblob_base* blob, uint32_t offset) : blob_(blob), offset_(offset) {}

  bool inside() const { return offset_ < blob_->size(); }
  uint32_t position() const { return offset_; }
  void set_position(uint32_t offset) { offset_ = offset; }
  void set_position(const uint8_t* address) { offset_ = blob_->index(address); }

  // One value; at or past the end nothing is read and 0xFFFFFFFF results.
  uint32_t read() {
    const uint8_t* base = blob_->get_buffer();
    const uint32_t size = blob_->size();
    if (offset_ >= size) return 0xFFFFFFFFu;
    uint32_t v;
    const uint8_t* next = varint::decode(base + offset_, base + size, v);
    offset_ = static_cast<uint32_t>(next - base);
    return v;
  }

  void read_all(Cnumeric_array::Array& out) {
    out.resize(0);
    const uint8_t* base = blob_->get_buffer();
    const uint32_t size = blob_->size();
    if (offset_ >= size) return;
    const uint8_t* end = base + size;
    const uint8_t* p = base + offset_;
    // Every code takes at least one byte: room for one value per remaining byte is made once,
    // and the array is cut to the values read. (An array that grew by its allocation step as
    // values came would be copied once per step: quadratic in the record's length.)
    const uint32_t room = size - offset_;
    out.resize(room);
    if (out.count() == room) {
      uint32_t* values = out.data();
      uint32_t n = 0;
      while (p < end) p = varint::decode(p, end, values[n++]);
      out.resize(n);
    } else {
      // A fixed array without room for them all keeps what fits.
      out.reset();
      while (p < end) {
        uint32_t v;
        p = varint::decode(p, end, v);
        out.push(v);
      }
    }
    offset_ = size;
  }

  // Moves to the first value with low <= value <= high, leaving the cursor at its code.
  bool find(uint32_t low, uint32_t high) {
    const uint8_t* base = blob_->get_buffer();
    const uint32_t size = blob_->size();
    if (offset_ >= size) return false;
    const uint8_t* end = base + size;
    const uint8_t* p = base + offset_;
    while (p < end) {
      const uint8_t* start = p;
      uint32_t v;
      p = varint::decode(p, end, v);
      if (low <= v && v <= high) {
        offset_ = static_cast<uint32_t>(start - base);
        return true;
      }
    }
    offset_ = size;
    return false;
  }

  bool find_any(const uint32_t* values, uint32_t n) {
    if (n == 0) return false;
    uint32_t low = values[0], high = values[0];
    for (uint32_t k = 1; k < n; ++k) {
      if (values[k] < low) low = values[k];
      if (values[k] > high) high = values[k];
    }
    while (find(low, high)) {
      const uint32_t at = offset_;
      const uint32_t v = read();
      for (uint32_t k = 0; k < n; ++k) {
        if (values[k] == v) {
          offset_ = at;
          return true;
        }
      }
    }
    return false;
  }

 private:
  Tblob_base* blob_;
  uint32_t offset_;
};

class Tinstrm final : public Tinstrm_base {
 public:
  Tinstrm(Tblob_base* blob, uint32_t offset) : in_(blob, offset) {}
  bool to_bool() override { return in_.inside(); }
  Tinstrm_base& operator>>(Tnumeric_array_base& values) override {
    in_.read_all(Cnumeric_array::of(values));
    return *this;
  }
  Tinstrm_base& operator>>(uint32_t& value) override {
    value = in_.read();
    return *this;
  }
  uint32_t advance() override { return in_.read(); }
  void DestroySelf() override { delete this; }
  bool find(uint32_t value) override { return in_.find(value, value); }
  bool find(uint32_t low, uint32_t high) override { return in_.find(low, high); }
  bool find(Tnumeric_array_base& values) override {
    auto& a = Cnumeric_array::of(values);
    return in_.find_any(a.data(), a.count());
  }
  uint32_t position() override { return in_.position(); }
  void set_position(uint32_t offset) override { in_.set_position(offset); }
  void set_position(const uint8_t* address) override { in_.set_position(address); }

 private:
  Tint_istream in_;
};

// Appends values at the end of a blob.
class Tint_ostream {
 public:
  explicit Tint_ostream(Tblob_base* blob) : blob_(blob) {}
  bool overlaps(const uint32_t* values, uint32_t count) const {
    const auto v = reinterpret_cast<uintptr_t>(values);
    const auto b = reinterpret_cast<uintptr_t>(blob_->get_buffer());
    return b != 0 && v < b + blob_->size() && b < v + sizeof(uint32_t) * count;
  }
  void write(uint32_t v) {
    const uint32_t at = blob_->size();
    const uint32_t n = varint::encoded_size(v);
    if (blob_->make_index(at, n).Code != 0 || blob_->size() < at + n) return;
    varint::encode(v, blob_->get_buffer() + at);
  }
  void write(const uint32_t* values, uint32_t count) {
    // Size the blob once for the whole run.
    uint64_t total = 0;
    for (uint32_t k = 0; k < count; ++k) total += varint::encoded_size(values[k]);
    const uint32_t at = blob_->size();
    if (total == 0) return;
    if (at + total > UINT32_MAX || blob_->make_index(at, static_cast<uint32_t>(total)).Code != 0 ||
        blob_->size() < at + total) {
      for (uint32_t k = 0; k < count; ++k) write(values[k]);  // as much as fits
      return;
    }
    uint8_t* p = blob_->get_buffer() + at;
    for (uint32_t k = 0; k < count; ++k) p += varint::encode(values[k], p);
  }

 private:
  Tblob_base* blob_;
};

class Toutstrm final : public Toutstrm_base {
 public:
  explicit Toutstrm(Tblob_base* blob) : out_(blob) {}
  Toutstrm_base& operator<<(Tnumeric_array_base& values) override {
    auto& a = Cnumeric_array::of(values);
    if (out_.overlaps(a.data(), a.count())) {
      // The values lie in the blob, whose buffer may move while it grows.
      std::vector<uint32_t> copy(a.data(), a.data() + a.count());
      out_.write(copy.data(), static_cast<uint32_t>(copy.size()));
    } else {
      out_.write(a.data(), a.count());
    }
    return *this;
  }
  Toutstrm_base& operator<<(uint32_t value) override {
    out_.write(value);
    return *this;
  }
  void DestroySelf() override { delete this; }

 private:
  Tint_ostream out_;
};

}  // namespace

}  // namespace kvutil

VELDARO_EXPORT Tinstrm_base* _create_instrm(Tblob_base* blob, uint32_t offset) {
  if (blob == nullptr) return nullptr;
  return new (std::nothrow) kvutil::Tinstrm(blob, offset);
}

VELDARO_EXPORT Toutstrm_base* _create_outstrm(Tblob_base* blob) {
  if (blob == nullptr) return nullptr;
  return new (std::nothrow) kvutil::Toutstrm(blob);
}
