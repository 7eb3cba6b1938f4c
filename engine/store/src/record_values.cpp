/*
 * Converts record bytes to and from lists of 32-bit values in two forms: plain little-endian words
 * of four bytes each, and the coded form that the numeric array's stream operators read and write.
 * The scoped blobs and arrays here own their buffers for one call, and results leave as standard
 * vectors and strings.
 */
#include "engine_store/record_values.h"

#include <cstring>

#include "engine_store/abstract_reference_work.h"
#include "kvutil/stream.h"
#include "platform/byte_order.h"

std::vector<uint32_t> read_words(Tabstract_reference_work_base* work, uint32_t section,
                                 uint32_t key) {
  Tscoped_blob blob;
  if (!work->read(section, key, blob.get())) return {};
  return words_of(blob.data(), blob.size());
}

void read_words(Tabstract_reference_work_base* work, uint32_t section, uint32_t key,
                Tnumeric_array_base* out) {
  const std::vector<uint32_t> words = read_words(work, section, key);
  out->resize(uint32_t(words.size()));
  for (uint32_t i = 0; i < words.size(); ++i) (*out)[i] = words[i];
}

std::string word_bytes(const uint32_t* words, uint32_t count) {
  std::string out;
  out.reserve(size_t(count) * 4);
  for (uint32_t i = 0; i < count; ++i) platform::append_le32(out, words[i]);
  return out;
}

std::string word_bytes(const std::vector<uint32_t>& words) {
  return word_bytes(words.data(), uint32_t(words.size()));
}

// Bytes after the last whole word are dropped: 10 bytes give 2 words.
std::vector<uint32_t> words_of(const uint8_t* bytes, uint32_t size) {
  std::vector<uint32_t> out(size / 4);
  for (uint32_t i = 0; i < out.size(); ++i) out[i] = platform::get_le32(bytes + 4 * i);
  return out;
}

std::vector<uint32_t> decode_codes(Tblob_base* blob) {
  if (!blob || !blob->has_data()) return {};
  Tscoped_array array;
  Tinstrm_base* in = _create_instrm(blob, 0);
  *in >> *array.get();
  in->DestroySelf();
  return array.values();
}

// Checks a decode by encoding the values again: if the result differs in length from the blob,
// some bytes were not plain whole codes, and the values are cleared. A blob that decodes to no
// values also fails.
bool decode_whole_codes(Tblob_base* blob, std::vector<uint32_t>& values) {
  values = decode_codes(blob);
  if (!values.empty() && encode_codes(values).size() == blob->size()) return true;
  values.clear();
  return false;
}

std::string encode_codes(const std::vector<uint32_t>& values) {
  Tscoped_blob blob;
  Tscoped_array array;
  array.assign(values);
  Toutstrm_base* out = _create_outstrm(blob.get());
  *out << *array.get();
  out->DestroySelf();
  return blob.bytes();
}

// Stops at the first zero, or at the blob's size when it holds none, so the bytes need no
// terminator.
std::string Tscoped_blob::text() const {
  if (!_blob->size()) return {};
  const char* p = reinterpret_cast<const char*>(_blob->pointer(0));
  return std::string(p, strnlen(p, _blob->size()));
}

std::vector<uint32_t> values_of(Tnumeric_array_base* array) {
  const uint32_t n = array->count();
  return n ? std::vector<uint32_t>(array->to_pUint(), array->to_pUint() + n)
           : std::vector<uint32_t>();
}

void assign_values(Tnumeric_array_base* array, const std::vector<uint32_t>& values) {
  array->resize(uint32_t(values.size()));
  if (!values.empty()) std::memcpy(array->to_pUint(), values.data(), values.size() * 4);
}
