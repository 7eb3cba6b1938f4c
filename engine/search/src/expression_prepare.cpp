// Preparing an expression tree against the work being searched: every operand's text becomes
// stored codes of that work once per query, so that the record scan compares raw codes.
#include <memory>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "engine_search/expression.h"
#include "kvutil/strtable.h"
#include "kvutil/uintconv.h"
#include "kvutil/words.h"

namespace {

constexpr uint32_t ANY_CASE = 0xFFFFFFFFu;

struct Tword_code {
  uint32_t code;
  bool exact;
  Tword_mode mode;
};

// A word's code from the shared words, else the work's local words, else its extended local
// words; false when no table holds it.
bool to_uint(Tsearch_context* search, const std::string& text, Tword_code& out) {
  Tuint_converter_base* converter = search->converter();
  if (!converter || text.empty()) return false;
  Tword_base* word = _create_word_charptr(text.c_str());
  if (!word) return false;
  const struct {
    Tstrtable_base* table;
    uint32_t range;
  } tables[] = {
      {search->shared_words(), SHARED_WORDS},
      {search->work_table(SECTION_LOCAL_WORDS), LOCAL_WORDS},
      {search->work_table(SECTION_LOCAL_WORDS_EX), LOCAL_WORDS_EX},
  };
  bool found = false;
  for (const auto& t : tables) {
    if (!t.table) continue;
    bool exact = false;
    const uint32_t at = t.table->index(word, exact);
    if (!t.table->has_index(at)) continue;
    out = {converter->encoded(t.range, at), exact, word->mode()};
    found = true;
    break;
  }
  word->DestroySelf();
  return found;
}

}  // namespace

bool Tphrase_operand::set_single(uint32_t code) {
  _phrase.clear();
  if (code == 0xFFFFFFFFu) return false;
  _phrase = {code, ANY_CASE};
  if (_search) _search->optimize(_phrase);
  return true;
}

bool Tphrase_operand::prepare() {
  _phrase.clear();
  if (!_search) return false;
  Tuint_converter_base* converter = _search->converter();
  if (!converter) return false;
  // Every blank separates two words: two blanks in a row, or one at either end, give an empty
  // word, which no table holds.
  std::vector<uint32_t> phrase;
  size_t start = 0;
  for (;;) {
    const size_t blank = _name.find(' ', start);
    const std::string text = _name.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    Tword_code word{};
    if (!to_uint(_search, text, word)) return false;
    phrase.push_back(word.code);
    if (!_case_sensitive)
      phrase.push_back(ANY_CASE);
    else if (!word.exact)
      phrase.push_back(converter->encoded(PARAMETER, uint32_t(word.mode)));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  _search->optimize(phrase);
  _phrase.swap(phrase);
  return true;
}

bool Twildcard_operand::prepare() {
  _phrase = {_code, ANY_CASE};
  if (_search) _search->optimize(_phrase);
  return true;
}

bool Tstrongs_operand::prepare() {
  _phrase.clear();
  Tuint_converter_base* converter = _search ? _search->converter() : nullptr;
  if (!converter) return false;
  Tstrongs_number number(_name);
  if (!number.is_valid()) return false;
  return set_single(converter->encoded(STRONGS, number.as_key()));
}

namespace {

// The MARKER or LOCATION code of a name in one of the work's name tables; 0xFFFFFFFF for none.
uint32_t named_code(Tsearch_context* search, Tsection_id table_section, uint32_t range,
                    const std::string& name) {
  Tuint_converter_base* converter = search ? search->converter() : nullptr;
  Tstrtable_base* table = search ? search->work_table(table_section) : nullptr;
  if (!converter || !table) return 0xFFFFFFFFu;
  const uint32_t at = table->index(name.c_str());
  return table->has_index(at) ? converter->encoded(range, at) : 0xFFFFFFFFu;
}

}  // namespace

bool Tmarker_operand::prepare() {
  return set_single(named_code(_search, SECTION_MARKER_NAMES, MARKER, _name));
}

bool Tlocation_operand::prepare() {
  return set_single(named_code(_search, SECTION_LOCATIONS, LOCATION, _name));
}

bool Ttopic_operand::prepare() {
  _phrase.clear();
  Tuint_converter_base* converter = _search ? _search->converter() : nullptr;
  if (!converter) return false;
  const uint32_t id = _search->topic_id(_name);
  return id != 0xFFFFFFFFu && set_single(converter->encoded(TOPIC, id));
}

bool Tbible_operand::prepare() {
  _expression.reset();
  Tuint_converter_base* converter = _search ? _search->converter() : nullptr;
  if (!converter) return false;
  std::vector<uint32_t> codes;
  try {
    const Tbible_reference_list list{std::string_view(_name)};
    for (int i = 0; i < list.count(); ++i) {
      const Tverse_range* range = list.at(i);
      const uint32_t first = range->first_key();
      const uint32_t last = range->last_key();
      if (first == INVALID_KEY || last == INVALID_KEY || last < first) continue;
      for (uint32_t v = first; v <= last; ++v) codes.push_back(converter->encoded(VERSE, v));
      const uint32_t first_chapter = BibleInfo.chapter_of_verse(first);
      const uint32_t last_chapter = BibleInfo.chapter_of_verse(last);
      for (uint32_t c = first_chapter; c != INVALID_KEY && c <= last_chapter; ++c)
        codes.push_back(converter->encoded(CHAPTER, c));
      const uint32_t first_book = BibleInfo.book_of_verse(first);
      const uint32_t last_book = BibleInfo.book_of_verse(last);
      for (uint32_t b = first_book; b != INVALID_KEY && b <= last_book; ++b)
        codes.push_back(converter->encoded(BOOK, b));
      for (uint32_t position : _search->verse_range_positions(first, last))
        codes.push_back(converter->encoded(VERSE_RANGE, position));
    }
  } catch (const Xlarkmoor&) {
    // Without the Bible information the name names no verse.
    return false;
  }
  if (codes.empty()) return false;
  _expression = balanced_or_tree(_search, codes);
  return _expression->prepare();
}

bool Toperator::prepare() {
  switch (_type) {
    case AND: {
      // Both children are prepared, even when the left one fails.
      const bool left = _left && _left->prepare();
      const bool right = _right && _right->prepare();
      return _left && _right && left && right;
    }
    case MINUS:
      if (_right) _right->prepare();
      return _left && _left->prepare();
    case OR: {
      const bool left = _left && _left->prepare();
      const bool right = _right && _right->prepare();
      return left || right;
    }
    default:
      return false;
  }
}
