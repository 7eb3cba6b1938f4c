#pragma once
// Records that hold arrays of unsigned 32-bit little-endian words, and records that hold one
// stream of variable-length codes: reading them from a work and writing them back.
#include <cstdint>
#include <string>
#include <vector>

#include "kvutil/blob.h"
#include "kvutil/numarray.h"

class Tabstract_reference_work_base;

// The record's whole words (a trailing part word is ignored); empty when there is no record.
std::vector<uint32_t> read_words(Tabstract_reference_work_base* work, uint32_t section,
                                 uint32_t key);
// The same into a kvutil array (resized to the word count).
void read_words(Tabstract_reference_work_base* work, uint32_t section, uint32_t key,
                Tnumeric_array_base* out);
// The words as little-endian bytes.
std::string word_bytes(const uint32_t* words, uint32_t count);
std::string word_bytes(const std::vector<uint32_t>& words);
// Little-endian bytes as words (a trailing part word is ignored).
std::vector<uint32_t> words_of(const uint8_t* bytes, uint32_t size);

// The values of a blob read as variable-length codes to its end.
std::vector<uint32_t> decode_codes(Tblob_base* blob);
// The same, refusing (false, empty) a blob that ends inside a code or holds a code in other than
// its shortest form (writers always write the shortest).
bool decode_whole_codes(Tblob_base* blob, std::vector<uint32_t>& values);
// The values written as variable-length codes.
std::string encode_codes(const std::vector<uint32_t>& values);

// The values of a kvutil uint array, and the array made to hold exactly the given values.
std::vector<uint32_t> values_of(Tnumeric_array_base* array);
void assign_values(Tnumeric_array_base* array, const std::vector<uint32_t>& values);

// A blob owned for the life of a scope.
class Tscoped_blob {
 public:
  explicit Tscoped_blob(uint32_t allocation = 1024) : _blob(_create_blob(0, allocation)) {}
  ~Tscoped_blob() { _blob->DestroySelf(); }
  Tscoped_blob(const Tscoped_blob&) = delete;
  Tscoped_blob& operator=(const Tscoped_blob&) = delete;
  Tblob_base* get() const { return _blob; }
  Tblob_base* operator->() const { return _blob; }
  const uint8_t* data() const { return _blob->size() ? _blob->pointer(0) : nullptr; }
  uint32_t size() const { return _blob->size(); }
  std::string bytes() const {
    return _blob->size() ? std::string(reinterpret_cast<const char*>(_blob->pointer(0)), _blob->size())
                         : std::string();
  }
  // The text the blob holds, up to its first zero byte or its end.
  std::string text() const;

 private:
  Tblob_base* _blob;
};

// A kvutil uint array owned for the life of a scope.
class Tscoped_array {
 public:
  explicit Tscoped_array(uint32_t allocation = 16) : _array(_create_uintarray(0, allocation)) {}
  ~Tscoped_array() { _array->DestroySelf(); }
  Tscoped_array(const Tscoped_array&) = delete;
  Tscoped_array& operator=(const Tscoped_array&) = delete;
  Tnumeric_array_base* get() const { return _array; }
  Tnumeric_array_base* operator->() const { return _array; }
  std::vector<uint32_t> values() const { return values_of(_array); }
  void assign(const std::vector<uint32_t>& values) { assign_values(_array, values); }

 private:
  Tnumeric_array_base* _array;
};
