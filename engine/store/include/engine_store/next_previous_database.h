#pragma once
// The next/previous embedding finder: within one record of a work, read as its compiled text
// codes, the next or the previous position that holds a Bible reference (verse, chapter, book or
// verse range), a topic or a Strong's number. The codes of the record decoded last are kept, so
// that steps through one record read it once. Codes between CONTROL 16 and CONTROL 17, and
// between CONTROL 18 and CONTROL 19, are never found.
#include <cstdint>
#include <vector>

#include "engine_api/tag.h"

class Tnext_previous_database {
 public:
  Tnext_previous_database(uint32_t work, uint32_t section, uint32_t start_key, uint32_t end_key);

  // Loads the key, then searches from the position (0xFFFFFFFF: before the first code) towards
  // the end or the start; on success the position and the kind found are set. False when the
  // key cannot be read or nothing of the kind follows (or precedes).
  bool get_next_embedding(uint32_t key, uint32_t& position, uint32_t& kind);
  bool get_previous_embedding(uint32_t key, uint32_t& position, uint32_t& kind);
  // The same searches; the caller's values stay as they are.
  bool has_next_embedding(uint32_t key, uint32_t position, uint32_t kind);
  bool has_previous_embedding(uint32_t key, uint32_t position, uint32_t kind);
  void invalidate_cache();

  uint32_t current_key() const { return _current_key; }

 private:
  bool set_key(uint32_t key);
  void replace_special_embeddings();
  // Whether the code is a reference of the wanted kind; the kind found in `kind`.
  bool matches(uint32_t code, uint32_t& kind) const;
  bool _get_next_embedding(uint32_t& position, uint32_t& kind) const;
  bool _get_previous_embedding(uint32_t& position, uint32_t& kind) const;

  uint32_t _rw;
  uint32_t _section;
  uint32_t _current_key = 0xFFFFFFFFu;
  uint32_t _start_key;
  uint32_t _end_key;
  std::vector<uint32_t> _values;
};
