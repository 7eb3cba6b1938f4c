/*
 * Creates key-offset objects on the heap for callers that hold them by base pointer, returning
 * null when memory runs out.
 */
#include "engine_refs/key_offset.h"

#include <new>

Tkey_offset_api_base* _create_keyoffset_default() { return new (std::nothrow) Tkey_offset(); }

Tkey_offset_api_base* _create_keyoffset_key(uint32_t key) {
  return new (std::nothrow) Tkey_offset(key);
}

Tkey_offset_api_base* _create_keyoffset_offset(uint32_t key, uint32_t offset) {
  return new (std::nothrow) Tkey_offset(key, offset);
}

Tkey_offset_api_base* _copy_keyoffset(const Tkey_offset_api_base* other) {
  if (!other) return new (std::nothrow) Tkey_offset();
  // The cast is unchecked: other must really be a Tkey_offset.
  return new (std::nothrow) Tkey_offset(static_cast<const Tkey_offset&>(*other));
}
