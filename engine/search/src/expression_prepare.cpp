// Preparing an expression tree against the work being searched: every operand's text becomes
// stored codes of that work once per query, so that the record scan compares raw codes.
#include <cstring>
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

namespace {

// The parts of a word between its hyphens; the word itself when it has no two parts.
std::vector<std::string> hyphen_parts(const std::string& word) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t hyphen = word.find('-', start);
    const std::string part = word.substr(start, hyphen == std::string::npos ? std::string::npos : hyphen - start);
    if (!part.empty()) parts.push_back(part);
    if (hyphen == std::string::npos) break;
    start = hyphen + 1;
  }
  if (parts.size() < 2) return {word};
  return parts;
}

std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

constexpr uint32_t LONGEST_WORD = 256;

}  // namespace

bool Tphrase_operand::prepare() {
  _phrase.clear();
  _compounds.clear();
  _compounds_of.clear();
  _hyphen_before.clear();
  _hyphens.clear();
  if (!_search) return false;
  Tuint_converter_base* converter = _search->converter();
  if (!converter) return false;
  // Every blank separates two words: two blanks in a row, or one at either end, give an empty
  // word, which no table holds. A hyphenated word is searched as its parts, so that it finds the
  // compound held as one word and the same words written apart alike.
  std::vector<uint32_t> phrase;
  std::vector<std::string> texts;  // per phrase item: the word in lower case; empty for a case item
  std::vector<bool> hyphen_before;  // per phrase item: a word after a hyphen of the same query word
  uint32_t unknown = 0;
  size_t start = 0;
  for (;;) {
    const size_t blank = _name.find(' ', start);
    const std::string text = _name.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (text.empty()) return false;
    bool joined = false;
    for (const std::string& part : hyphen_parts(text)) {
      Tword_code word{};
      const bool found = to_uint(_search, part, word);
      if (!found) {
        // A word no table holds may still be a part of a compound.
        if (STAND_IN_FIRST + unknown >= OTHER_PART) return false;
        word = {STAND_IN_FIRST + unknown++, true, Tword_mode{}};
      }
      phrase.push_back(word.code);
      texts.push_back(lower_ascii(part));
      hyphen_before.push_back(joined);
      joined = true;
      if (!_case_sensitive) {
        phrase.push_back(ANY_CASE);
      } else if (!word.exact) {
        phrase.push_back(converter->encoded(PARAMETER, uint32_t(word.mode)));
      } else {
        continue;
      }
      texts.emplace_back();
      hyphen_before.push_back(false);
    }
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  // To stored form, all but the stand-ins, which keep their place.
  std::vector<uint32_t> stored;
  for (uint32_t item : phrase)
    if (!is_stand_in(item)) stored.push_back(item);
  _search->optimize(stored);
  for (size_t i = 0, w = 0; i < phrase.size() && w < stored.size(); ++i)
    if (!is_stand_in(phrase[i])) phrase[i] = stored[w++];

  // The compounds of the word tables that hold a word of the phrase as one of their parts.
  _compounds_of.assign(phrase.size(), {});
  const struct {
    Tstrtable_base* table;
    uint32_t range;
  } tables[] = {
      {_search->shared_words(), SHARED_WORDS},
      {_search->work_table(SECTION_LOCAL_WORDS), LOCAL_WORDS},
      {_search->work_table(SECTION_LOCAL_WORDS_EX), LOCAL_WORDS_EX},
  };
  for (const auto& t : tables) {
    if (!t.table) continue;
    Tnumeric_array_base* hits = nullptr;
    t.table->wildcard_find("*-*", false, hits, 0xFFFFFFFFu);
    if (!hits) continue;
    for (uint32_t h = 0; h < hits->count(); ++h) {
      const uint32_t at = (*hits)[h];
      const char* stored = _search->word_text(t.table, at);
      if (!stored) continue;
      const std::vector<std::string> parts = hyphen_parts(std::string(stored, strnlen(stored, LONGEST_WORD)));
      if (parts.size() < 2) continue;
      std::vector<uint32_t> codes;
      std::vector<size_t> holders;
      for (const std::string& part : parts) {
        if (!codes.empty()) codes.push_back(HYPHEN_PART);
        const std::string lowered = lower_ascii(part);
        uint32_t code = OTHER_PART;
        // Every place of the word in the phrase holds the compound (the same code at each).
        for (size_t i = 0; i < texts.size(); ++i)
          if (!texts[i].empty() && texts[i] == lowered) {
            code = phrase[i];
            holders.push_back(i);
          }
        codes.push_back(code);
      }
      if (holders.empty()) continue;
      std::vector<uint32_t> compound = {converter->encoded(t.range, at)};
      _search->optimize(compound);
      if (compound.size() != 1 || _compounds.count(compound[0])) continue;
      _compounds.emplace(compound[0], std::move(codes));
      for (size_t i : holders) _compounds_of[i].push_back(compound[0]);
    }
    hits->DestroySelf();
  }
  // A word that no table holds and no compound holds matches nothing.
  for (size_t i = 0; i < phrase.size(); ++i)
    if (is_stand_in(phrase[i]) && _compounds_of[i].empty()) {
      _compounds.clear();
      _compounds_of.clear();
      return false;
    }
  // A hyphen in the text: the punctuation codes of "-" and the hyphen between a compound's parts.
  _hyphens = {converter->encoded(PREFIX, '-'), converter->encoded(INFIX, '-'), converter->encoded(SUFFIX, '-'),
              converter->encoded(STANDALONE, '-')};
  _search->optimize(_hyphens);
  _hyphens.push_back(HYPHEN_PART);
  _hyphen_before.swap(hyphen_before);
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
