#pragma once
// The shared-words table: a case-insensitive static table without duplicates over the image of
// the words common to all reference works. Words are numbered by their position; the table's
// count is the length of the converter's shared-words code range.
//
// Through this interface the table answers count, wildcard_find, DestroySelf, has_index,
// index(word, exact), last_index, includes and operator[](const uint32_t&); every other operation
// of the string-table interface gives a fixed answer without reaching the table.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/statictable.h"

class KVUTIL_INTERFACE Ishared : public Tstrtable_base {
 public:
  // The text of word i (held by the library until the next such call); an empty text when i is
  // no valid index.
  virtual const char* operator[](const uint32_t& i) const = 0;

 protected:
  Ishared() = default;
  ~Ishared() = default;
};

// A shared-words table over an image in memory, which must outlive it.
VELDARO_EXPORT Ishared* _create_shared(const void* image);
// The same for an image of known size; nothing past image + size is read.
VELDARO_EXPORT Ishared* _create_shared_sized(const void* image, uint32_t size);
