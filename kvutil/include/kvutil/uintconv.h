/*
 * Declares the range ids and the abstract converter that works on them. A caller gets a converter
 * from _create_uintconv, passes it range ids and codes as plain uint32_t, and ends its life with
 * DestroySelf. The length of the SHARED_WORDS range is fixed at creation and shifts the ranges
 * laid behind it, so a code should be decoded with the same shared_words count it was encoded
 * with.
 */
#pragma once
// The unsigned-integer converter: the 32-bit text code space cut into 51 ranges laid end to end,
// one per kind of token. Turns (range, offset) into a code and back.
#include <cstdint>
#include "kvutil/api.h"

// The enum is unscoped, so its names convert to the uint32_t parameters below without a cast, but
// they also land in the global namespace of every includer.
enum Tuint_range_id : uint32_t {
  FIRST = 0,
  COMMON = 0,
  SHARED_WORDS = 1,
  LOCAL_WORDS = 2,
  VERSE = 3,
  CHAPTER = 4,
  BOOK = 5,
  VERSE_RANGE = 6,
  CONTROL = 7,
  TOPIC = 8,
  HELP = 9,
  STRONGS = 10,
  OUTLINE = 11,
  MARKER = 12,
  BITMAP = 13,
  PARAGRAPH_TYPE = 14,
  TEXT_TYPE = 15,
  PRIORITY = 16,
  PARAMETER = 17,
  VERSE_FORMAT = 18,
  EMBEDDING_TYPE = 19,
  ERROR_TEXT = 20,
  INFIX = 21,
  PREFIX = 22,
  STANDALONE = 23,
  SUFFIX = 24,
  QUESTION_TEXT = 25,
  HIDDEN_VERSE = 26,
  PHOTO = 27,
  REFERENCE_WORK = 28,
  LOCATION = 29,
  DATE_RANGE = 30,
  LAUNCH = 31,
  SYMBOL = 32,
  NEW_ROW = 33,
  BEGIN_TABLE = 34,
  END_TABLE = 35,
  LOCAL_WORDS_EX = 36,
  // The numbering jumps here: ids 37 to 45 have no name, yet they count towards the 51 ranges.
  INTERNAL_TEXT_TYPE = 46,
  KEY = 47,
  PARAGRAPH_PLACEHOLDER = 48,
  REFERENCE_WORK_ID = 49,
  INVALID = 50,
  LAST = 50,
  // One past LAST (50 + 1), so a loop over the ids runs while r < COUNT.
  COUNT = 51,
};

class KVUTIL_INTERFACE Tuint_converter_base {
 public:
  virtual uint32_t count(uint32_t r) = 0;
  virtual void decode(uint32_t code, uint32_t& range, uint32_t& offset) = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t encoded(uint32_t r, uint32_t offset) = 0;
  virtual uint32_t first(uint32_t r) = 0;
  virtual bool is_word(uint32_t code) = 0;
  virtual uint32_t last(uint32_t r) = 0;
  // Range first, then code; both are uint32_t, so swapped arguments still compile.
  virtual uint32_t offset(uint32_t r, uint32_t code) = 0;
  virtual uint32_t offset(uint32_t code) = 0;
  virtual uint32_t range(uint32_t code) = 0;
  // From here on there is one getter per enumerator, aliases included, in the order of the enum.
  // Inserting or moving a virtual changes the vtable layout, so library and callers must then be
  // rebuilt together.
  virtual uint32_t get_FIRST() = 0;
  virtual uint32_t get_COMMON() = 0;
  virtual uint32_t get_SHARED_WORDS() = 0;
  virtual uint32_t get_LOCAL_WORDS() = 0;
  virtual uint32_t get_VERSE() = 0;
  virtual uint32_t get_CHAPTER() = 0;
  virtual uint32_t get_BOOK() = 0;
  virtual uint32_t get_VERSE_RANGE() = 0;
  virtual uint32_t get_CONTROL() = 0;
  virtual uint32_t get_TOPIC() = 0;
  virtual uint32_t get_HELP() = 0;
  virtual uint32_t get_STRONGS() = 0;
  virtual uint32_t get_OUTLINE() = 0;
  virtual uint32_t get_MARKER() = 0;
  virtual uint32_t get_BITMAP() = 0;
  virtual uint32_t get_PARAGRAPH_TYPE() = 0;
  virtual uint32_t get_TEXT_TYPE() = 0;
  virtual uint32_t get_PRIORITY() = 0;
  virtual uint32_t get_PARAMETER() = 0;
  virtual uint32_t get_VERSE_FORMAT() = 0;
  virtual uint32_t get_EMBEDDING_TYPE() = 0;
  virtual uint32_t get_ERROR_TEXT() = 0;
  virtual uint32_t get_INFIX() = 0;
  virtual uint32_t get_PREFIX() = 0;
  virtual uint32_t get_STANDALONE() = 0;
  virtual uint32_t get_SUFFIX() = 0;
  virtual uint32_t get_QUESTION_TEXT() = 0;
  virtual uint32_t get_HIDDEN_VERSE() = 0;
  virtual uint32_t get_PHOTO() = 0;
  virtual uint32_t get_REFERENCE_WORK() = 0;
  virtual uint32_t get_LOCATION() = 0;
  virtual uint32_t get_DATE_RANGE() = 0;
  virtual uint32_t get_LAUNCH() = 0;
  virtual uint32_t get_SYMBOL() = 0;
  virtual uint32_t get_NEW_ROW() = 0;
  virtual uint32_t get_BEGIN_TABLE() = 0;
  virtual uint32_t get_END_TABLE() = 0;
  virtual uint32_t get_LOCAL_WORDS_EX() = 0;
  virtual uint32_t get_INTERNAL_TEXT_TYPE() = 0;
  virtual uint32_t get_KEY() = 0;
  virtual uint32_t get_PARAGRAPH_PLACEHOLDER() = 0;
  virtual uint32_t get_REFERENCE_WORK_ID() = 0;
  virtual uint32_t get_INVALID() = 0;
  virtual uint32_t get_LAST() = 0;
  virtual uint32_t get_COUNT() = 0;

 protected:
  Tuint_converter_base() = default;
  // Protected and not virtual: delete through this interface does not compile, which leaves
  // DestroySelf as the way to release a converter.
  ~Tuint_converter_base() = default;
};

// A converter whose SHARED_WORDS range holds shared_words codes.
VELDARO_EXPORT Tuint_converter_base* _create_uintconv(uint32_t shared_words);
