#pragma once
// What compiled text needs of the reference work it belongs to: the work's string tables (local
// words, paragraph and text type names and the other name tables that codes index), its
// records, the conversion of codes to and from its common values, its verse-range array and its
// topics. The encoder, the decoder and the offset converter reach their work only through this
// face; a reference-work handle serves it, and so can any store of records (tests, tools).
#include <cstdint>

#include "section_ids/section_ids.h"
#include "engine_refs/verse_range.h"
#include "kvutil/blob.h"
#include "kvutil/numarray.h"
#include "kvutil/strtable.h"

class Ttext_work {
 public:
  virtual ~Ttext_work() = default;

  // The string table of a section, owned by the work; null when the work has none.
  virtual Tstrtable_base* string_table(Tsection_id section) = 0;
  // The record (section, key) into the blob; false when it cannot be read.
  virtual bool read(Tsection_id section, uint32_t key, Tblob_base* blob) = 0;
  // Stores the blob as the record (section, key); false when it cannot be written.
  virtual bool write(Tsection_id section, uint32_t key, Tblob_base* blob) = 0;
  // Codes equal to a common value become its position, and back (compiled_text.h).
  virtual void optimize(Tnumeric_array_base& codes) = 0;
  virtual void deoptimize(Tnumeric_array_base& codes) = 0;
  // The work's verse-range array, loaded; the work keeps it.
  virtual Tverse_range_array_base* verse_range_array() = 0;
  // The work's index of a topic name, the topic defined when it is new.
  virtual uint32_t define_topic(const char* name) = 0;
};
