#pragma once
// The offset converter: positions in a record of compiled text counted two ways, as a code offset
// (the index of a code in the record's code array; search hits and tags use these) and as a word
// offset (the number of word-like items before a position, by which parallel texts such as the
// Englishman's concordance and interlinear mappings are aligned). Word-like are the codes for
// which the converter's is_word holds: words, references, topics, help, Strong's numbers,
// outlines, markers, bitmaps, error and question texts, locations, date ranges, launches and the
// controls 1 to 7; the codes that belong to them (parameters) are not.
#include <cstdint>

#include "engine_kvcomp/text_work.h"
#include "section_ids/section_ids.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"

class ENGINE_INTERFACE Toffset_converter_base {
 public:
  virtual bool set(uint32_t reference_work, Tsection_id section, uint32_t key) = 0;
  virtual uint32_t uint_offset(uint32_t word_offset) const = 0;
  virtual uint32_t word_offset(uint32_t uint_offset) const = 0;
  virtual Tnumeric_array_base* data() = 0;
  virtual void DestroySelf() = 0;
  virtual ~Toffset_converter_base() = default;

 protected:
  Toffset_converter_base() = default;
};

class Toffset_converter final : public Toffset_converter_base {
 public:
  // The work and converter are borrowed and must outlive the converter; with a null work the
  // converter holds no record and never loads one.
  Toffset_converter(Ttext_work* work, Tuint_converter_base* converter);
  ~Toffset_converter() override;
  Toffset_converter(const Toffset_converter&) = delete;
  Toffset_converter& operator=(const Toffset_converter&) = delete;

  // Loads the record (section, key) of the work unless the same triple is loaded already; the
  // work number takes part only in that comparison. False, with no record loaded, when the
  // record cannot be read.
  bool set(uint32_t reference_work, Tsection_id section, uint32_t key) override;
  // The code offset of word-like item w (from 0); the last code offset when there are not that
  // many; 0xFFFFFFFF for an empty record.
  uint32_t uint_offset(uint32_t word_offset) const override;
  // The number of word-like items at code offsets below min(u, last code offset); 0 for an
  // empty record.
  uint32_t word_offset(uint32_t uint_offset) const override;
  // The loaded codes, full (common values expanded), each code that is not word-like replaced
  // by 0xFFFFFFFF; owned by the converter.
  Tnumeric_array_base* data() override { return _data; }
  void DestroySelf() override { delete this; }

  uint32_t key() const { return _key; }
  uint32_t reference_work() const { return _reference_work; }
  Tsection_id section() const { return _section; }

 private:
  void clear_record();

  Tnumeric_array_base* _data;
  Ttext_work* pRW;
  Tuint_converter_base* UintConverter;
  uint32_t _key = 0xFFFFFFFFu;
  uint32_t _reference_work = 0xFFFFFFFFu;
  Tsection_id _section = INVALID_SECTION;
};

// A new converter of the work that has already tried to load the record; owned by the caller and
// released through DestroySelf; null (with the engine error state filled) when it cannot be made.
VELDARO_EXPORT Toffset_converter_base* create_offsetconv(uint32_t reference_work,
                                                         Tsection_id section, uint32_t key,
                                                         Ttext_work* work,
                                                         Tuint_converter_base* converter);
