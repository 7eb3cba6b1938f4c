#pragma once
// The concrete string array, also the storage under the sorted, unsorted and hashed tables.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/strarray.h"

namespace kvutil {

class Tstring_array final : public Tstrarray_base {
 public:
  explicit Tstring_array(uint32_t allocation);
  Tstring_array(const Tstring_array& source);
  ~Tstring_array();
  // False when the storage could not be made (out of memory).
  bool is_usable() const { return strings_ && offsets_; }

  const char* operator[](uint32_t i) const override;
  Tstrarray_base& operator=(const char* text) override;
  Tstrarray_base& operator=(const Tstrarray_base& other) override;
  Tstring_array& operator=(const Tstring_array& other) {
    *this = static_cast<const Tstrarray_base&>(other);
    return *this;
  }
  Tstrarray_base& operator+=(const char* text) override;
  Tstrarray_base& operator+=(const Tstrarray_base& other) override;
  const char* as_string(char separator) const override;
  uint32_t count() const override { return entries() - 1; }
  void DestroySelf() override;
  bool find_binary(const char* text, uint32_t& pos, bool case_sensitive) override;
  bool has_data() const override { return count() != 0; }
  bool has_index(uint32_t i) const override { return i < count(); }
  uint32_t index(const char* text, bool case_sensitive) const override;
  TUEC insert(uint32_t i, const char* text) override;
  bool is_empty() const override { return count() == 0; }
  uint32_t last_index() const override { return count() - 1; }
  uint32_t length(uint32_t i) const override;
  void load(const Tblob_base* image) override;
  TUEC remove(const char* text) override;
  TUEC remove(uint32_t i) override;
  TUEC remove_all() override;
  void reorder(const Tnumeric_array_base*& order) override;
  TUEC replace(uint32_t i, const char* text) override;
  uint32_t size(uint32_t i) const override;
  void sort(bool case_sensitive) override;
  Tnumeric_array_base* sort_order(bool case_sensitive) override;
  void store(Tblob_base*& out) const override;
  Tblob_base* get_strings() const override { return strings_; }
  Tnumeric_array_base* get_offset() const override { return offsets_; }

  // Fast access for the tables: string i, which must be a valid index.
  const char* at(uint32_t i) const {
    return reinterpret_cast<const char*>(strings_->get_buffer()) + offsets_->to_pUint()[i];
  }
  // The sorting permutation as plain numbers (equal strings keep their order).
  std::vector<uint32_t> order_of(bool case_sensitive) const;
  // Replaces the contents by stored-image or separated-text bytes.
  void load_bytes(const void* data, size_t n);
  // Rebuilds the array in the given order (indices at or beyond count give empty strings).
  void reorder_by(const uint32_t* order, uint32_t n);

 private:
  uint32_t entries() const { return offsets_ ? offsets_->count() : 1; }
  // Makes the blob's bytes a well-formed image (leading NUL, separators, final NUL) and
  // rebuilds the offsets from the NUL bytes.
  void rebuild_offsets();
  TUEC success() const { return TUEC{FACILITY_STRING_ARRAY, 0}; }

  Tnumeric_array_base* offsets_ = nullptr;
  Tblob_base* strings_ = nullptr;
  bool case_sensitive_ = true;
  uint32_t serial_ = 0;
};

}  // namespace kvutil
