/*
 * Carries hits found in the Englishman's text over to the Bible text. Preparing a key turns each
 * hit's start and stop into word numbers, looks these up in the key's mapping record and finds the
 * codes of the mapped Bible words. The resulting stretches are kept in three parallel arrays,
 * sorted by start. Fetching walks these arrays and gives a front and a back attachment for each
 * stretch, so a key has to be prepared before its attachments are fetched.
 */
#include "engine_navigate/englishmans_attachment_list.h"

#include <algorithm>
#include <numeric>

#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/uintconv.h"

namespace {

constexpr uint32_t MASKED = 0xFFFFFFFFu;
// Mapping values from this one on name Bible words (the word index + 51); lower ones are steps.
constexpr uint32_t FIRST_WORD_VALUE = 51;

// The key's record as codes; deoptimized through the work when asked. False without a record.
bool read_codes(const Treference_work& work, uint32_t section, uint32_t key, bool deoptimize,
                std::vector<uint32_t>& codes) {
  if (!work.is_valid()) return false;
  Tscoped_blob blob;
  if (!work.read(section, key, blob.get())) return false;
  codes = decode_codes(blob.get());
  // The mapping record is used as stored; the two texts are deoptimized first, because the
  // converter's ranges are then used to tell their words from other codes.
  if (deoptimize) {
    Tscoped_array array;
    assign_values(array.get(), codes);
    work.deoptimize(array.get());
    codes = array.values();
  }
  return true;
}

// Every code that is not a word replaced by MASKED.
std::vector<uint32_t> masked(std::vector<uint32_t> codes) {
  // Masking keeps the length, so a position in the mask is also a position in the record.
  for (uint32_t& c : codes)
    if (!UintConverter->is_word(c)) c = MASKED;
  return codes;
}

// The number of words at positions 0 to p (the first word is number 1).
uint32_t word_number(const std::vector<uint32_t>& mask, uint32_t p) {
  if (mask.empty()) return 0;
  // A position past the end is cut to the last one. In the mask word, MASKED, word, position 1
  // gives 1 and position 2 gives 2.
  const size_t end = std::min<size_t>(p, mask.size() - 1) + 1;
  return uint32_t(std::count_if(mask.begin(), mask.begin() + end,
                                [](uint32_t c) { return c != MASKED; }));
}

// The position of the word with w words before it; the last position when there is none.
uint32_t word_position(const std::vector<uint32_t>& mask, uint32_t w) {
  uint32_t before = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == MASKED) continue;
    // Here w counts from 0, while word_number counts from 1: in the mask word, MASKED, word, w = 1
    // gives position 2.
    if (before == w) return uint32_t(i);
    ++before;
  }
  return mask.empty() ? 0 : uint32_t(mask.size() - 1);
}

// The Bible word indexes that the mapping gives the Englishman's words first to last.
std::vector<uint32_t> mapped_words(const std::vector<uint32_t>& mapping, uint32_t first,
                                   uint32_t last) {
  std::vector<uint32_t> words;
  uint32_t n = 0;
  for (uint32_t value : mapping) {
    if (value < FIRST_WORD_VALUE) {
      // A step of 0 still moves on one word. With the mapping 1, 53, 2, 54 and only word 1 wanted,
      // n becomes 1, the value 53 gives Bible word 2, and the step to 3 ends the walk.
      n += std::max<uint32_t>(value, 1);
      if (n > last) break;
    } else if (first <= n && n <= last) {
      words.push_back(value - FIRST_WORD_VALUE);
    }
  }
  return words;
}

}  // namespace

Tenglishmans_attachment_list::Tenglishmans_attachment_list(uint32_t priority,
                                                           Tsection_hits_base* hits,
                                                           const Treference_work& mapping,
                                                           const Treference_work& englishmans)
    : Tsection_attachment_list(priority, hits),
      _bible(ReferenceWorkManager->index("KJV")),
      _englishmans(englishmans),
      _mapping(mapping) {}

bool Tenglishmans_attachment_list::prepare(const Treference_work&, uint32_t) {
  // The arguments are ignored: the base list is prepared on the Englishman's text, whose codes the
  // hit offsets count.
  return Tsection_attachment_list::prepare(_englishmans, SECTION_ENGLISHMANS);
}

bool Tenglishmans_attachment_list::prepare(uint32_t section, uint32_t key) {
  // Cleared before the first early return, so that fetch gives nothing of the previous key when
  // this one is refused.
  _bible_index.clear();
  _bible_start.clear();
  _bible_stop.clear();
  _index = 0;
  _last = 0;
  _front = false;
  if (!Tsection_attachment_list::prepare(section, key)) return false;
  std::vector<uint32_t> mapping, bible, englishmans;
  if (!read_codes(_mapping, SECTION_INTERLINEAR, key, false, mapping) ||
      !read_codes(_bible, SECTION_BIBLE_TEXT, key, true, bible) ||
      !read_codes(_englishmans, SECTION_ENGLISHMANS, key, true, englishmans))
    return false;
  const std::vector<uint32_t> bible_mask = masked(bible);
  const std::vector<uint32_t> englishmans_mask = masked(englishmans);
  const uint32_t parameter_first = UintConverter->first(PARAMETER);
  const uint32_t parameter_last = UintConverter->last(PARAMETER);

  // The key's hit ends, two at a time: a pair is one hit's start and end.
  uint32_t ignored_section = 0, start = 0, stop = 0;
  std::vector<uint32_t> ignored_codes;
  while (Tsection_attachment_list::fetch(ignored_section, start, ignored_codes)) {
    // Read right after the start's fetch; it becomes the parameter in both attachments of the
    // hit's words.
    const uint32_t hit = used_index();
    if (!Tsection_attachment_list::fetch(ignored_section, stop, ignored_codes)) break;
    // The stop is exclusive, so the last word is counted at stop - 1: start 4 and stop 7 cover
    // positions 4 to 6. A hit of a single code uses its first word alone.
    const uint32_t first_word = word_number(englishmans_mask, start);
    const uint32_t last_word =
        start + 1 < stop ? word_number(englishmans_mask, stop - 1) : first_word;
    for (uint32_t w : mapped_words(mapping, first_word, last_word)) {
      const uint32_t s = word_position(bible_mask, w);
      // The stretch also takes in the parameter codes right behind the word, so that the back
      // attachment does not part them from it.
      uint32_t e = s + 1;
      while (e < bible.size() && bible[e] >= parameter_first && bible[e] <= parameter_last) ++e;
      _bible_start.push_back(s);
      _bible_stop.push_back(e);
      _bible_index.push_back(hit);
    }
  }
  if (_bible_start.empty()) return false;

  std::vector<size_t> order(_bible_start.size());
  std::iota(order.begin(), order.end(), 0);
  // Hits come in their own order, but their Bible words may lie anywhere in the verse. Sorting a
  // list of indexes lets the three arrays be rearranged alike, and the stable sort leaves words
  // with equal starts in the order found.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return _bible_start[a] < _bible_start[b]; });
  std::vector<uint32_t> index, starts, stops;
  for (size_t i : order) {
    index.push_back(_bible_index[i]);
    starts.push_back(_bible_start[i]);
    stops.push_back(_bible_stop[i]);
  }
  _bible_index.swap(index);
  _bible_start.swap(starts);
  _bible_stop.swap(stops);
  _index = 0;
  _last = uint32_t(_bible_start.size() - 1);
  _front = true;
  return true;
}

bool Tenglishmans_attachment_list::fetch(uint32_t& section, uint32_t& offset,
                                         std::vector<uint32_t>& codes) {
  if (_bible_start.empty() || _last < _index) return false;
  Tuint_converter_base& c = *UintConverter;
  const uint32_t i = _bible_index[_index];
  const uint32_t p = text_priority();
  section = SECTION_BIBLE_TEXT;
  // A stretch takes two fetches, and only the back one moves on. With one stretch, the third fetch
  // finds _index 1 past _last 0 and answers false.
  if (_front) {
    offset = _bible_start[_index];
    codes = {c.encoded(INTERNAL_TEXT_TYPE, 17), c.encoded(PRIORITY, p), c.encoded(CONTROL, 8),
             c.encoded(PARAMETER, i)};
  } else {
    offset = _bible_stop[_index];
    codes = {c.encoded(CONTROL, 9), c.encoded(PARAMETER, i), c.encoded(PRIORITY, p)};
    ++_index;
  }
  _front = !_front;
  return true;
}
