// The unsigned-integer converter over a range table of the 51 code ranges.
#include <algorithm>
#include <cstdio>
#include <new>

#include "core/rangetable_impl.h"
#include "core/startlog.h"
#include "kvutil/uintconv.h"

namespace kvutil {

namespace {

// Codes of every range but the last: 6635541 plus the shared words.
constexpr uint32_t FIXED_CODES = 6635541;

// A broken precondition is a programming error of the caller: it is reported with the
// expression that failed, and the operation answers a harmless value instead of going on.
bool check(bool condition, const char* expression) {
  if (!condition) std::fprintf(stderr, "Assertion failed: %s\n", expression);
  return condition;
}

class Tuint_converter final : public Tuint_converter_base {
 public:
  explicit Tuint_converter(uint32_t shared_words) : table_(COUNT, nullptr) {
    KVUTIL_STARTUP_LOG("Tuint_converter::Tuint_converter(Trange_value*)",
                       "kvutil/src/core/uintconv.cpp");
    // The ranges must fit in 32 bits, so the shared-word range is capped at what is left.
    if (shared_words > 0xFFFFFFFFu - FIXED_CODES) shared_words = 0xFFFFFFFFu - FIXED_CODES;
    uint32_t lengths[COUNT];
    for (uint32_t& l : lengths) l = 65536;
    lengths[COMMON] = 150;
    lengths[SHARED_WORDS] = shared_words;
    lengths[LOCAL_WORDS] = 131072;
    lengths[VERSE] = 31104;
    lengths[CHAPTER] = 1189;
    lengths[BOOK] = 66;
    lengths[STRONGS] = 15000;
    lengths[INFIX] = 256;
    lengths[PREFIX] = 256;
    lengths[STANDALONE] = 256;
    lengths[SUFFIX] = 256;
    lengths[HIDDEN_VERSE] = 31104;
    lengths[LOCAL_WORDS_EX] = 4000000;
    for (uint32_t r = 0; r < INVALID; ++r) {
      const TUEC result = table_.set_length(r, lengths[r]);
      check(result.Code == 0, "result.Code == 0");
    }
    for (uint32_t r = 0; r < COUNT; ++r) starts_[r] = table_.first(r);
  }

  uint32_t count(uint32_t r) override {
    if (!valid(r)) return 0;
    return table_.length(r);
  }
  void decode(uint32_t code, uint32_t& range, uint32_t& offset) override {
    range = this->range(code);
    offset = code - (range < COUNT ? starts_[range] : table_.first(range));
    check(offset < table_.length(range) || range == INVALID, "i < table->length(r)");
  }
  void DestroySelf() override { delete this; }
  uint32_t encoded(uint32_t r, uint32_t offset) override {
    if (!valid(r)) return 0xFFFFFFFFu;
    return table_.first(r) + offset;
  }
  uint32_t first(uint32_t r) override { return valid(r) ? table_.first(r) : 0xFFFFFFFFu; }
  bool is_word(uint32_t code) override {
    uint32_t r, offset;
    decode(code, r, offset);
    switch (r) {
      case SHARED_WORDS:
      case LOCAL_WORDS:
      case VERSE:
      case CHAPTER:
      case BOOK:
      case VERSE_RANGE:
      case TOPIC:
      case HELP:
      case STRONGS:
      case OUTLINE:
      case MARKER:
      case BITMAP:
      case ERROR_TEXT:
      case QUESTION_TEXT:
      case LOCATION:
      case DATE_RANGE:
      case LAUNCH:
      case LOCAL_WORDS_EX:
        return true;
      case CONTROL:
        return offset >= 1 && offset <= 7;
      default:
        return false;
    }
  }
  uint32_t last(uint32_t r) override { return valid(r) ? table_.last(r) : 0xFFFFFFFFu; }
  uint32_t offset(uint32_t r, uint32_t code) override {
    if (!valid(r)) return 0xFFFFFFFFu;
    if (!check(code >= table_.first(r), "i >= table->first(r)")) return 0xFFFFFFFFu;
    if (!check(code <= table_.last(r), "i <= table->last(r)")) return 0xFFFFFFFFu;
    return code - table_.first(r);
  }
  uint32_t offset(uint32_t code) override {
    uint32_t r, o;
    decode(code, r, o);
    return o;
  }
  // The range of a code: the non-empty range that holds it, as the table's linear lookup from
  // range 0 finds it. Every code is decoded once or more while text is read, so the lookup runs
  // on the range starts kept at construction (the table does not change afterwards): the last
  // range starting at or below the code. Empty ranges start where the next range starts, so the
  // last of equal starts is the non-empty one; the last range runs to the end of 32 bits.
  uint32_t range(uint32_t code) override {
    if (!check(table_.is_valid(), "table->is_valid()")) return table_.range_linear(code, 0);
    return uint32_t(std::upper_bound(starts_, starts_ + COUNT, code) - starts_) - 1;
  }
  uint32_t get_FIRST() override { return FIRST; }
  uint32_t get_COMMON() override { return COMMON; }
  uint32_t get_SHARED_WORDS() override { return SHARED_WORDS; }
  uint32_t get_LOCAL_WORDS() override { return LOCAL_WORDS; }
  uint32_t get_VERSE() override { return VERSE; }
  uint32_t get_CHAPTER() override { return CHAPTER; }
  uint32_t get_BOOK() override { return BOOK; }
  uint32_t get_VERSE_RANGE() override { return VERSE_RANGE; }
  uint32_t get_CONTROL() override { return CONTROL; }
  uint32_t get_TOPIC() override { return TOPIC; }
  uint32_t get_HELP() override { return HELP; }
  uint32_t get_STRONGS() override { return STRONGS; }
  uint32_t get_OUTLINE() override { return OUTLINE; }
  uint32_t get_MARKER() override { return MARKER; }
  uint32_t get_BITMAP() override { return BITMAP; }
  uint32_t get_PARAGRAPH_TYPE() override { return PARAGRAPH_TYPE; }
  uint32_t get_TEXT_TYPE() override { return TEXT_TYPE; }
  uint32_t get_PRIORITY() override { return PRIORITY; }
  uint32_t get_PARAMETER() override { return PARAMETER; }
  uint32_t get_VERSE_FORMAT() override { return VERSE_FORMAT; }
  uint32_t get_EMBEDDING_TYPE() override { return EMBEDDING_TYPE; }
  uint32_t get_ERROR_TEXT() override { return ERROR_TEXT; }
  uint32_t get_INFIX() override { return INFIX; }
  uint32_t get_PREFIX() override { return PREFIX; }
  uint32_t get_STANDALONE() override { return STANDALONE; }
  uint32_t get_SUFFIX() override { return SUFFIX; }
  uint32_t get_QUESTION_TEXT() override { return QUESTION_TEXT; }
  uint32_t get_HIDDEN_VERSE() override { return HIDDEN_VERSE; }
  uint32_t get_PHOTO() override { return PHOTO; }
  uint32_t get_REFERENCE_WORK() override { return REFERENCE_WORK; }
  uint32_t get_LOCATION() override { return LOCATION; }
  uint32_t get_DATE_RANGE() override { return DATE_RANGE; }
  uint32_t get_LAUNCH() override { return LAUNCH; }
  uint32_t get_SYMBOL() override { return SYMBOL; }
  uint32_t get_NEW_ROW() override { return NEW_ROW; }
  uint32_t get_BEGIN_TABLE() override { return BEGIN_TABLE; }
  uint32_t get_END_TABLE() override { return END_TABLE; }
  uint32_t get_LOCAL_WORDS_EX() override { return LOCAL_WORDS_EX; }
  uint32_t get_INTERNAL_TEXT_TYPE() override { return INTERNAL_TEXT_TYPE; }
  uint32_t get_KEY() override { return KEY; }
  uint32_t get_PARAGRAPH_PLACEHOLDER() override { return PARAGRAPH_PLACEHOLDER; }
  uint32_t get_REFERENCE_WORK_ID() override { return REFERENCE_WORK_ID; }
  uint32_t get_INVALID() override { return INVALID; }
  uint32_t get_LAST() override { return LAST; }
  uint32_t get_COUNT() override { return COUNT; }

 private:
  bool valid(uint32_t r) {
    return check(table_.is_valid(), "table->is_valid()") &&
           check(table_.is_valid(r), "table->is_valid(r)");
  }

  Trange_table table_;
  uint32_t starts_[COUNT] = {};  // first code of each range
};

}  // namespace

}  // namespace kvutil

VELDARO_EXPORT Tuint_converter_base* _create_uintconv(uint32_t shared_words) {
  try {
    return new kvutil::Tuint_converter(shared_words);
  } catch (...) {
    return nullptr;
  }
}
