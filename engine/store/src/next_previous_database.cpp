#include "engine_store/next_previous_database.h"

#include <algorithm>

#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work.h"
#include "kvutil/numarray.h"

Tnext_previous_database::Tnext_previous_database(uint32_t work, uint32_t section,
                                                 uint32_t start_key, uint32_t end_key)
    : _rw(work), _section(section), _start_key(start_key), _end_key(end_key) {}

void Tnext_previous_database::invalidate_cache() {
  _current_key = _start_key = _end_key = 0xFFFFFFFFu;
  _values.clear();
}

bool Tnext_previous_database::set_key(uint32_t key) {
  if (key == _current_key) return true;
  _start_key = _end_key = key;
  const Treference_work work(_rw);
  if (!work.is_valid()) return false;
  Tscoped_blob blob;
  if (!work.read(_section, key, blob.get())) return false;
  Tscoped_array codes;
  codes.assign(decode_codes(blob.get()));
  work.deoptimize(codes.get());
  _values = codes.values();
  replace_special_embeddings();
  _current_key = key;
  return true;
}

void Tnext_previous_database::replace_special_embeddings() {
  if (!UintConverter) return;
  const uint32_t blank = UintConverter->encoded(CONTROL, 0);
  uint32_t closing = 0;  // the control that ends the span being blanked; 0 outside one
  for (uint32_t& code : _values) {
    uint32_t range = 0, offset = 0;
    UintConverter->decode(code, range, offset);
    const bool control = range == CONTROL;
    if (closing != 0) {
      if (control && offset == closing)
        closing = 0;
      else
        code = blank;
    } else if (control && (offset == 16 || offset == 18)) {
      closing = offset + 1;
    }
  }
}

bool Tnext_previous_database::matches(uint32_t code, uint32_t& kind) const {
  const uint32_t range = UintConverter ? UintConverter->range(code) : INVALID;
  switch (range) {
    case VERSE:
    case CHAPTER:
    case BOOK:
    case VERSE_RANGE:
      if (kind == TAG_BOOKS || kind == TAG_CHAPTERS || kind == TAG_VERSES || kind == TAG_LISTS ||
          kind == TAG_ANY) {
        kind = TAG_LISTS;
        return true;
      }
      return false;
    case TOPIC:
      if (kind == TAG_TOPICS || kind == TAG_ANY) {
        kind = TAG_TOPICS;
        return true;
      }
      return false;
    case STRONGS:
      if (kind == TAG_STRONGS_NUM || kind == TAG_ANY) {
        kind = TAG_STRONGS_NUM;
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool Tnext_previous_database::_get_next_embedding(uint32_t& position, uint32_t& kind) const {
  const uint64_t start = position == 0xFFFFFFFFu ? 0 : uint64_t(position) + 1;
  for (uint64_t i = start; i < _values.size(); ++i) {
    uint32_t found = kind;
    if (matches(_values[i], found)) {
      position = uint32_t(i);
      kind = found;
      return true;
    }
  }
  return false;
}

bool Tnext_previous_database::_get_previous_embedding(uint32_t& position, uint32_t& kind) const {
  // Positions count as signed numbers: from 0 or 0xFFFFFFFF nothing precedes.
  const int64_t last = int64_t(_values.size()) - 1;
  for (int64_t i = std::min(int64_t(int32_t(position)) - 1, last); i >= 0; --i) {
    uint32_t found = kind;
    if (matches(_values[size_t(i)], found)) {
      position = uint32_t(i);
      kind = found;
      return true;
    }
  }
  return false;
}

bool Tnext_previous_database::get_next_embedding(uint32_t key, uint32_t& position,
                                                 uint32_t& kind) {
  return set_key(key) && _get_next_embedding(position, kind);
}

bool Tnext_previous_database::get_previous_embedding(uint32_t key, uint32_t& position,
                                                     uint32_t& kind) {
  return set_key(key) && _get_previous_embedding(position, kind);
}

bool Tnext_previous_database::has_next_embedding(uint32_t key, uint32_t position, uint32_t kind) {
  return get_next_embedding(key, position, kind);
}

bool Tnext_previous_database::has_previous_embedding(uint32_t key, uint32_t position,
                                                     uint32_t kind) {
  return get_previous_embedding(key, position, kind);
}
