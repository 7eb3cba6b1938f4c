// The offset converter.
#include "engine_kvcomp/offset_converter.h"

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"

namespace {
// Marks the places of codes that are not words, so that positions stay the same while words are
// counted.
constexpr uint32_t NOT_A_WORD = 0xFFFFFFFFu;
}

Toffset_converter::Toffset_converter(Ttext_work* work, Tuint_converter_base* converter)
    : _data(_create_uintarray(0, 16)), pRW(work), UintConverter(converter) {
  if (!_data || !converter) {
    if (_data) _data->DestroySelf();
    throw Xinvalid_operation("An offset converter needs a converter");
  }
}

Toffset_converter::~Toffset_converter() { _data->DestroySelf(); }

void Toffset_converter::clear_record() {
  _reference_work = 0xFFFFFFFFu;
  _section = INVALID_SECTION;
  _key = 0xFFFFFFFFu;
  _data->reset();
}

// Loads a record and keeps it for later questions. Asking for the same one again returns at once
// without reading. A failed read clears the remembered place, so the next call tries again.
bool Toffset_converter::set(uint32_t reference_work, Tsection_id section, uint32_t key) {
  if (reference_work == _reference_work && section == _section && key == _key) return true;
  _reference_work = reference_work;
  _section = section;
  _key = key;
  _data->reset();
  Tblob_base* record = _create_blob(0, 1024);
  if (!record || !pRW || !pRW->read(section, key, record)) {
    if (record) record->DestroySelf();
    clear_record();
    return false;
  }
  read_code_array(record, *_data);
  record->DestroySelf();
  // Positions refer to the codes before optimizing, so it is undone first.
  pRW->deoptimize(*_data);
  uint32_t* codes = _data->count() ? _data->to_pUint() : nullptr;
  for (uint32_t i = 0, n = _data->count(); i < n; ++i)
    if (!UintConverter->is_word(codes[i])) codes[i] = NOT_A_WORD;
  return true;
}

// Finds the position of word w, counted from 0. With words at positions 1, 2 and 4 of five codes,
// w = 2 gives 4; a w past the last word gives the last position, also 4.
uint32_t Toffset_converter::uint_offset(uint32_t w) const {
  const uint32_t n = _data->count();
  if (n == 0) return 0xFFFFFFFFu;
  const uint32_t* codes = _data->to_pUint();
  uint32_t passed = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (codes[i] == NOT_A_WORD) continue;
    if (passed >= w) return i;
    ++passed;
  }
  return n - 1;
}

// Counts the words in front of position u. In the same five codes u = 4 gives 2, and a greater u
// is cut to the last position and gives 2 as well.
uint32_t Toffset_converter::word_offset(uint32_t u) const {
  const uint32_t n = _data->count();
  if (n == 0) return 0;
  const uint32_t* codes = _data->to_pUint();
  const uint32_t limit = u < n - 1 ? u : n - 1;
  uint32_t words = 0;
  for (uint32_t i = 0; i < limit; ++i)
    if (codes[i] != NOT_A_WORD) ++words;
  return words;
}

VELDARO_EXPORT Toffset_converter_base* create_offsetconv(uint32_t reference_work,
                                                         Tsection_id section, uint32_t key,
                                                         Ttext_work* work,
                                                         Tuint_converter_base* converter) {
  return null_on_exception([&]() -> Toffset_converter_base* {
    auto* c = new Toffset_converter(work, converter);
    // The result is not needed: if the read fails the converter is empty and answers 0xFFFFFFFF
    // and 0.
    c->set(reference_work, section, key);
    return c;
  });
}
