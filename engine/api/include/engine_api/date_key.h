#pragma once
// Date keys: a date-range key of a reference work paired with its index in the work's date-key
// table. The table is item 41 of the work's general data (section 10): the date-range keys in
// the order they were added, each an unsigned 32-bit little-endian number (4 bytes); a key's
// index is its position there. A table whose size is no multiple of 4 reads as its whole
// entries only.
#include <cstdint>
#include <vector>

#include "engine_api/tapi.h"
#include "platform/export.h"

class Treference_work_api_base;

class ENGINE_INTERFACE Tdate_key_base {
 public:
  virtual uint32_t as_key() = 0;
  virtual uint32_t as_index() = 0;
  virtual void DestroySelf() = 0;
  virtual ~Tdate_key_base() = default;
};

class Tdate_key final : public Tdate_key_base {
 public:
  // The key's index in the work's table; a key not in it is appended and the table written
  // back (a work without a table gets one of this key, index 0).
  Tdate_key(uint32_t reference_work, uint32_t key);
  // The key at the index of the table, 0xFFFFFFFF when the table has none; the table is not
  // changed. (The index comes first, as in the export.)
  Tdate_key(uint32_t index, uint32_t reference_work, bool);

  uint32_t as_key() override { return _key; }
  uint32_t as_index() override { return _index; }
  void DestroySelf() override { delete this; }

  // The work's table, empty when it has none.
  static std::vector<uint32_t> read_table(uint32_t reference_work);

 private:
  uint32_t _key = 0xFFFFFFFFu;
  uint32_t _index = 0;
};

// New date keys over the work of the client's handle; the caller ends them with DestroySelf.
// Null when the work is not open (the engine error state tells why).
VELDARO_EXPORT Tdate_key_base* _create_datekey_rw(Treference_work_api_base* refwork, uint32_t key);
VELDARO_EXPORT Tdate_key_base* _create_datekey_index(uint32_t index,
                                                     Treference_work_api_base* refwork);
