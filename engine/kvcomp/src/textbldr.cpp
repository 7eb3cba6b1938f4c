// The text builder.
#include "engine_kvcomp/textbldr.h"

#include <cstring>
#include <string>

#include "engine_api/debug.h"
#include "engine_api/exceptions.h"

// Builds a zero-terminated text in a growing blob. Additions go through next_index, which makes
// room, moves the terminator and returns where the new bytes start; failures stay in last_error.
// Blanks are owed, not written: a word, suffix or standalone sets space_pending, a following
// prefix writes the blank, and an infix or suffix cancels it. A case mode lasts for one add_text
// call.
Ttext_builder::Ttext_builder() : buffer(_create_blob(1, 2048)), word(_create_word_default()) {
  // The destructor does not run when a constructor throws, so whichever part was made is released
  // here.
  if (!buffer || !word) {
    if (buffer) buffer->DestroySelf();
    if (word) word->DestroySelf();
    throw Xfatal("The text builder cannot get its memory");
  }
  (*buffer)[0] = 0;
}

Ttext_builder::~Ttext_builder() {
  buffer->DestroySelf();
  word->DestroySelf();
}

// The new bytes start on the old terminator. With "ab" stored (size 3) and n = 2, the result is 2
// and the new terminator goes to index 4. Callers check last_error before they write.
uint32_t Ttext_builder::next_index(uint32_t n) {
  const uint32_t at = buffer->size() - 1;
  last_error = buffer->make_index(at, n + 1);
  if (last_error.Code == 0) (*buffer)[at + n] = 0;
  return at;
}

void Ttext_builder::add_character(char c) {
  // A zero byte would end the text early for readers of a C string.
  if (c == 0) return;
  const uint32_t at = next_index(1);
  if (last_error.Code == 0) (*buffer)[at] = static_cast<uint8_t>(c);
}

void Ttext_builder::add_infix(char c) {
  space_pending = false;
  add_character(c);
}

void Ttext_builder::add_prefix(char c) {
  if (space_pending) add_character(' ');
  space_pending = false;
  add_character(c);
}

void Ttext_builder::add_standalone(char c) {
  add_prefix(c);
  space_pending = true;
}

void Ttext_builder::add_suffix(char c) {
  add_infix(c);
  space_pending = true;
}

TUEC Ttext_builder::add_text(const char* text) {
  return add_text(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

TUEC Ttext_builder::add_text(const char* text, uint32_t length) {
  debug_assert(last_error.Code == 0, "res.Code == 0", __FILE__, __LINE__, "");
  add_pending_space();
  if (length > 0 && text) {
    const uint32_t at = next_index(length);
    if (last_error.Code == 0) {
      char* start = reinterpret_cast<char*>(buffer->pointer(at));
      std::memcpy(start, text, length);
      // The case mode works on a terminated text: the added bytes end at the terminator.
      if (current_mode != AS_IS) word->wb_make(start, current_mode);
    }
  }
  // The mode is dropped even when the text was null, empty or failed to fit.
  current_mode = AS_IS;
  return last_error;
}

TUEC Ttext_builder::add_word(const char* text) {
  return add_word(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

TUEC Ttext_builder::add_word(const char* text, uint32_t length) {
  const TUEC result = add_text(text, length);
  space_pending = true;
  return result;
}

TUEC Ttext_builder::clear() {
  debug_assert(last_error.Code == 0, "res.Code == 0", __FILE__, __LINE__, "");
  last_error = buffer->resize(1);
  if (buffer->size() >= 1) (*buffer)[0] = 0;
  return last_error;
}

void Ttext_builder::reset() {
  clear();
  current_mode = AS_IS;
  space_pending = false;
}

// The static copy is shared by all builders, so the next call on any of them replaces the text
// behind an earlier result.
const char* Ttext_builder::to_pchar() const {
  static std::string copy;
  copy.assign(reinterpret_cast<const char*>(buffer->get_buffer()), size());
  return copy.c_str();
}

VELDARO_EXPORT Ttext_builder_base* create_textbldr() {
  return null_on_exception([] { return new Ttext_builder(); });
}
