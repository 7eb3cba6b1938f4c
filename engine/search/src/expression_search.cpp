// Evaluating an expression tree: the presearch keys that may match, and the search of one
// sequence of stored codes with the phrase-matching rule.
#include <algorithm>
#include <vector>

#include "engine_search/expression.h"

namespace {

// Stands after a word in _phrase when its case form is free. It is no code to look up, so the
// presearch skips it.
constexpr uint32_t ANY_CASE = 0xFFFFFFFFu;

}  // namespace

Texpression::Texpression(Tsearch_context* search)
    : _hits(search ? search->reference_work() : NO_REFERENCE_WORK,
            search ? search->section() : INVALID_SECTION),
      _search(search) {}

// Spares a record the scan when the presearch did not keep its key. Footnote text is exempt and is
// scanned whatever the key set holds.
bool Texpression::excluded(Tsection_id section, uint32_t key) const {
  return section != SECTION_FOOTNOTE_TEXT && _search && _search->use_presearch() &&
         !_keys.contains(key);
}

// Presearch.

bool Tphrase_operand::load_presearch() {
  _keys.clear();
  if (_phrase.empty() || !_search) return false;
  // The first word fills the key set and later words narrow it; intersecting from the start would
  // leave it empty.
  bool first = true;
  std::vector<uint32_t> keys, found;
  for (size_t i = 0; i < _phrase.size(); ++i) {
    const uint32_t item = _phrase[i];
    if (item == ANY_CASE) continue;
    // The records that hold the word, and those that hold a compound with the word as a part.
    found.clear();
    if (!is_stand_in(item) &&
        _search->get_presearch(_search->section(), item, keys, _search->first_key(), _search->last_key()))
      found = keys;
    if (i < _compounds_of.size() && !_compounds_of[i].empty()) {
      for (uint32_t compound : _compounds_of[i])
        if (_search->get_presearch(_search->section(), compound, keys, _search->first_key(), _search->last_key()))
          found.insert(found.end(), keys.begin(), keys.end());
      // The joined lists are out of order and may repeat a key: 3, 7 from the word and 5, 7 from a
      // compound become 3, 5, 7.
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    // One word without records rules out the whole phrase.
    if (found.empty()) {
      _keys.clear();
      return false;
    }
    if (first)
      _keys.assign(found);
    else
      _keys.intersect(found);
    first = false;
    if (_keys.is_empty()) return false;
  }
  return !_keys.is_empty();
}

bool Tbible_operand::load_presearch() {
  _keys.clear();
  if (!_expression || !_expression->load_presearch()) return false;
  _keys.assign(_expression->keys());
  return true;
}

bool Toperator::load_presearch() {
  _keys.clear();
  switch (_type) {
    case AND:
      // When the left side fails, _keys stays empty and the intersection below keeps it so. The
      // right side is loaded all the same.
      if (_left && _left->load_presearch()) _keys.assign(_left->keys());
      if (_right) {
        if (_right->load_presearch())
          _keys.intersect(_right->keys());
        else
          _keys.clear();
      } else {
        _keys.clear();
      }
      break;
    case MINUS:
      if (_left) {
        _left->load_presearch();
        _keys.assign(_left->keys());
      }
      if (_right) {
        _right->load_presearch();
        _keys.remove(_right->keys());
      }
      break;
    case OR:
      // The results can be ignored here because a side that fails leaves its own key set empty,
      // which adds nothing.
      if (_left) _left->load_presearch();
      if (_right) _right->load_presearch();
      if (_left) _keys.assign(_left->keys());
      if (_right) _keys.add(_right->keys());
      break;
    default:
      break;
  }
  return !_keys.is_empty();
}

// Search.

bool Tphrase_operand::word_code(uint32_t code) {
  return is_stand_in(code) ? code != HYPHEN_PART : _search->is_word(code);
}

bool Tphrase_operand::parameter_code(uint32_t code) { return !is_stand_in(code) && _search->is_parameter(code); }

// Compares the phrase with the codes from position p and returns the position after the last code
// taken, or 0 for no match; a match takes at least one code, so 0 is free for that. For the phrase
// A, any case, B, any case and the text A, parameter, punctuation, B, it passes the parameter,
// then the punctuation, and returns 4.
uint32_t Tphrase_operand::match(const uint32_t* c, uint32_t n, uint32_t p) {
  const uint32_t* phrase = _phrase.data();
  const uint32_t m = uint32_t(_phrase.size());
  uint32_t q = 0;
  uint32_t d = p;
  while (q < m && d < n && phrase[q] == c[d]) {
    ++q;
    ++d;
    // The mark takes up a phrase item but no code of the text, so q moves on even when no
    // parameter follows.
    if (q < m && phrase[q] == ANY_CASE) {
      ++q;
      while (d < n && parameter_code(c[d])) ++d;
    } else {
      // Each parameter in the text must be the one the phrase expects next.
      while (d < n && parameter_code(c[d])) {
        if (q < m && phrase[q] == c[d]) {
          ++q;
          ++d;
        } else {
          return 0;
        }
      }
    }
    if (q < m) {
      // The phrase expects a case form that the text does not have.
      if (parameter_code(phrase[q])) return 0;
      // Codes between the words of a phrase are passed over, but no other word; between the
      // parts of a hyphenated word of the query they must hold a hyphen.
      const bool hyphen_wanted = q < _hyphen_before.size() && _hyphen_before[q];
      bool hyphen = false;
      // The wanted item ends the scan too, even if it is not a word code itself.
      while (d < n && !word_code(c[d]) && c[d] != phrase[q]) {
        if (hyphen_wanted && std::find(_hyphens.begin(), _hyphens.end(), c[d]) != _hyphens.end()) hyphen = true;
        ++d;
      }
      if (hyphen_wanted && !hyphen) return 0;
    }
  }
  // The loop also ends when the text runs out or a code differs; the phrase is then unfinished.
  return q < m ? 0 : d;
}

bool Tphrase_operand::search(Tsection_id section, uint32_t key, const uint32_t* codes,
                             uint32_t count) {
  _hits.clear();
  if (!_search || excluded(section, key) || _phrase.empty()) return false;
  // A compound held as one word is searched as its parts: the codes with each such compound
  // replaced by its parts, each part standing for the compound's position.
  std::vector<uint32_t> parts, origin;
  if (!_compounds.empty()) {
    uint32_t d = 0;
    while (d < count && !_compounds.count(codes[d])) ++d;
    // The copy is made only when a compound occurs; otherwise the caller's codes are searched in
    // place.
    if (d < count) {
      parts.reserve(count + 8);
      origin.reserve(count + 8);
      for (d = 0; d < count; ++d) {
        const auto compound = _compounds.find(codes[d]);
        if (compound == _compounds.end()) {
          parts.push_back(codes[d]);
          origin.push_back(d);
          continue;
        }
        // A two-part compound at position 5 becomes part, hyphen, part, each with origin 5, so a
        // hit on either part is reported at position 5.
        for (uint32_t part : compound->second) {
          parts.push_back(part);
          origin.push_back(d);
        }
      }
    }
  }
  const bool expanded = !parts.empty();
  const uint32_t* searched = expanded ? parts.data() : codes;
  const uint32_t n = expanded ? uint32_t(parts.size()) : count;
  const uint32_t first = _phrase[0];
  const int32_t paragraph = _search->paragraph();
  const uint32_t work = _search->reference_work();
  for (uint32_t p = 0; p < n;) {
    if (searched[p] == first) {
      const uint32_t end = match(searched, n, p);
      if (end > p) {
        // Hits store an inclusive last position, hence end - 1. In the expanded list, p and end
        // count parts and must go back through origin to positions in the record.
        if (expanded)
          _hits.add(work, section, key, origin[p], origin[end - 1], paragraph);
        else
          _hits.add(work, section, key, p, end - 1, paragraph);
        // Scanning resumes behind the hit, so hits do not share codes of the searched list.
        p = end;
        continue;
      }
    }
    ++p;
  }
  return _hits.has_data();
}

bool Tbible_operand::search(Tsection_id section, uint32_t key, const uint32_t* codes,
                            uint32_t count) {
  // The key test is left to the inner tree, whose nodes hold key sets of their own.
  _hits.clear();
  if (!_expression || !_expression->search(section, key, codes, count)) return false;
  _hits = _expression->hits();
  return true;
}

bool Toperator::search(Tsection_id section, uint32_t key, const uint32_t* codes, uint32_t count) {
  _hits.clear();
  if (excluded(section, key)) return false;
  switch (_type) {
    case AND:
      if (_left && _right && _left->search(section, key, codes, count) &&
          _right->search(section, key, codes, count))
        _hits.merge(_left->hits(), _right->hits());
      break;
    case OR: {
      // Both sides are searched even when the left has hits, so that the record's hits include
      // those of either side.
      const bool left = _left && _left->search(section, key, codes, count);
      const bool right = _right && _right->search(section, key, codes, count);
      if (left && right)
        _hits.merge(_left->hits(), _right->hits());
      else if (left)
        _hits = _left->hits();
      else if (right)
        _hits = _right->hits();
      break;
    }
    case MINUS:
      // A hit on the right rules the record out, so the left is scanned only after the right has
      // found nothing.
      if (!_right || _right->search(section, key, codes, count)) break;
      if (_left && _left->search(section, key, codes, count)) _hits = _left->hits();
      break;
    default:
      break;
  }
  return _hits.has_data();
}
