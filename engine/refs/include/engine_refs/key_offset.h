#pragma once
// Key offsets: one position in a section of a reference work, the key of a record and an offset
// into that key's decoded text (0xFFFFFFFF when no offset was given). Ordered by key, then by
// offset, both unsigned.
#include <cstdint>

#include "engine_api/tapi.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tkey_offset_api_base : public Tapi {
 public:
  // The other operand must be a key offset made by this engine.
  virtual bool api_equal_to(const Tkey_offset_api_base* other) = 0;
  virtual bool api_greater_than(const Tkey_offset_api_base* other) = 0;
  virtual bool api_greater_than_or_equal_to(const Tkey_offset_api_base* other) = 0;
  virtual bool api_less_than(const Tkey_offset_api_base* other) = 0;
  virtual bool api_less_than_or_equal_to(const Tkey_offset_api_base* other) = 0;
  virtual uint32_t api_key() = 0;
  virtual bool api_not_equal_to(const Tkey_offset_api_base* other) = 0;
  virtual uint32_t api_offset() = 0;
  virtual void api_set_key(uint32_t key) = 0;
  virtual void api_set_offset(uint32_t offset) = 0;
  virtual void DestroySelf() = 0;
};

class ENGINE_INTERFACE Tkey_offset_api : public Tkey_offset_api_base {};

class ENGINE_INTERFACE Tkey_offset : public Tkey_offset_api {
 public:
  static constexpr uint32_t NO_OFFSET = 0xFFFFFFFFu;
  // The end of the key's text, as generic references use it.
  static constexpr uint32_t END_OFFSET = 0xFFFFFFFEu;

  Tkey_offset() { set(0xFFFFFFFFu, NO_OFFSET); }
  explicit Tkey_offset(uint32_t key) { set(key, NO_OFFSET); }
  Tkey_offset(uint32_t key, uint32_t offset) { set(key, offset); }
  Tkey_offset(const Tkey_offset& other) : Tkey_offset_api() { set(other.key, other.offset); }
  Tkey_offset& operator=(const Tkey_offset& other) {
    set(other.key, other.offset);
    return *this;
  }

  void set(uint32_t k, uint32_t o) {
    key = k;
    offset = o;
  }
  void set_key(uint32_t k) { key = k; }
  void set_offset(uint32_t o) { offset = o; }

  bool operator<(const Tkey_offset& b) const {
    return key < b.key || (key == b.key && offset < b.offset);
  }
  bool operator>(const Tkey_offset& b) const { return b < *this; }
  bool operator==(const Tkey_offset& b) const { return key == b.key && offset == b.offset; }
  bool operator<=(const Tkey_offset& b) const { return *this == b || *this < b; }
  bool operator>=(const Tkey_offset& b) const { return *this == b || *this > b; }
  bool operator!=(const Tkey_offset& b) const { return !(*this == b); }

  bool api_equal_to(const Tkey_offset_api_base* o) override { return *this == of(o); }
  bool api_greater_than(const Tkey_offset_api_base* o) override { return *this > of(o); }
  bool api_greater_than_or_equal_to(const Tkey_offset_api_base* o) override {
    return *this >= of(o);
  }
  bool api_less_than(const Tkey_offset_api_base* o) override { return *this < of(o); }
  bool api_less_than_or_equal_to(const Tkey_offset_api_base* o) override {
    return *this <= of(o);
  }
  uint32_t api_key() override { return key; }
  bool api_not_equal_to(const Tkey_offset_api_base* o) override { return *this != of(o); }
  uint32_t api_offset() override { return offset; }
  void api_set_key(uint32_t k) override { key = k; }
  void api_set_offset(uint32_t o) override { offset = o; }
  void DestroySelf() override { delete this; }

  uint32_t key = 0xFFFFFFFFu;
  uint32_t offset = NO_OFFSET;

 private:
  // A null operand reads as the default key offset.
  static const Tkey_offset& of(const Tkey_offset_api_base* o) {
    static const Tkey_offset none;
    return o ? static_cast<const Tkey_offset&>(*o) : none;
  }
};

VELDARO_EXPORT Tkey_offset_api_base* _create_keyoffset_default();
VELDARO_EXPORT Tkey_offset_api_base* _create_keyoffset_key(uint32_t key);
VELDARO_EXPORT Tkey_offset_api_base* _create_keyoffset_offset(uint32_t key, uint32_t offset);
VELDARO_EXPORT Tkey_offset_api_base* _copy_keyoffset(const Tkey_offset_api_base* other);
