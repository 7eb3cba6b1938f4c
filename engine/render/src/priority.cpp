// Reading the stored values of optional attributes.
#include "engine_render/priority.h"

#include <cstring>

// Reads stored values in sequence from a bounded buffer, moving position_ past each string and its
// terminating NUL. A string without a NUL or a tab set that cannot be loaded sets failed_.
bool Tstored_reader::read(std::string& out) {
  if (!room(1)) return false;
  const void* nul = std::memchr(data_ + position_, 0, end_ - position_);
  if (!nul) {
    failed_ = true;
    position_ = end_;
    return false;
  }
  const auto length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - (data_ + position_));
  out.assign(reinterpret_cast<const char*>(data_ + position_), length);
  position_ += length + 1;
  return true;
}

// The colour is stored as a number; the temporary object is released after copying.
bool Tstored_reader::read(Tcolor_base* colour) {
  uint32_t v;
  if (!read(v)) return false;
  Tcolor_base* made = _create_color_uint(v);
  if (!made) return false;
  *colour = *made;
  made->DestroySelf();
  return true;
}

bool Tstored_reader::read(Ttab_set& tabs) {
  if (failed_) return false;
  if (!tabs.load_from(data_, position_, end_)) {
    failed_ = true;
    return false;
  }
  return true;
}
