// The interlinear view and the operations on word mappings.
#include "engine_render/interlinear.h"

#include <algorithm>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/adapters.h"
#include "engine_kvcomp/api_text_work.h"
#include "engine_refs/strongs.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/strarray.h"

namespace {

// Lines up a verse's source words with the words of its translation and renders each aligned group
// as lines of an interlinear display. A stored mapping is a flat list of phrases, each a count of
// source words followed by references to target words. The mapping functions unpack it, repack it
// and turn it round so that it counts target words instead. The view finds its works through the
// interlinear work, set_verse cuts a verse into segments, and the render methods draw one segment
// by index, so set_verse has to come first. kjv_to_strongs reads whatever verse it is given and
// needs no segments.
constexpr uint32_t FIRST_REFERENCE = 51;   // a reference is a word number + 51 (from 0)
constexpr uint32_t ONE_BASED_SHIFT = 50;   // a one-based word number + 50
constexpr char NO_BREAK_SPACE = char(160);
constexpr uint32_t STYLE_GREEK = 5;
constexpr uint32_t STYLE_HEBREW = 6;
constexpr uint32_t STYLE_TEXT = 20;
// The display type of a Strong's number without its testament ("746").
constexpr uint32_t STRONGS_PLAIN = 1;

// The installed work named at the entry of the work's section-30 names; no work when the entry
// or the work is missing.
Treference_work work_named(const Treference_work& work, uint32_t entry) {
  Tstrtable_base* names = work.string_table(SECTION_REFERENCE_WORKS);
  if (!names || !names->has_index(entry)) return Treference_work(NO_REFERENCE_WORK);
  return Treference_work(ReferenceWorkManager->index((*names)[entry]));
}

// The u32 values of a general-data item that must be exactly `count` words long.
std::vector<uint32_t> item_words(const Treference_work& work, uint32_t item, uint32_t count) {
  // The size is checked before the read, so an item that is too short or too long throws instead
  // of yielding partial values.
  if (work.data_size(SECTION_GENERAL_DATA, item) != count * 4) throw Xinvalid_data("Invalid size");
  std::vector<uint8_t> bytes(count * 4);
  if (!work.read(SECTION_GENERAL_DATA, item, bytes.data(), count * 4))
    throw Xinvalid_data("Invalid size");
  return words_of(bytes.data(), count * 4);
}

template <class T>
const T* at(const std::vector<T>& list, uint32_t index) {
  // The pointer leads into the list itself and holds only while the list is unchanged; an index
  // past the end gives null.
  return index < list.size() ? &list[index] : nullptr;
}

template <class T>
void append_if(std::vector<T>& to, const std::vector<T>& from, uint32_t index) {
  // A place the list lacks adds nothing, so a work that is absent or has no such verse simply
  // leaves its field of the segment empty.
  if (const T* v = at(from, index)) to.push_back(*v);
}

// A word's place that renders no word (a Strong's number of the text) adds nothing.
void append_if(std::vector<std::string>& to, const std::vector<std::string>& from, uint32_t index) {
  if (const std::string* v = at(from, index); v && !v->empty()) to.push_back(*v);
}

}  // namespace

// ---- word mappings ----

uint32_t Tinterlinear_mapping_interface::reformat(const Tflat& flat, Tstructured& structured) {
  // Splits the flat form into phrases of a count followed by one-based word numbers, and returns
  // the highest number seen. For example 2, 51, 53, 0, 52 becomes {2, 1, 3} and {0, 2}, and the
  // result is 3.
  structured.clear();
  uint32_t highest = 0;
  for (uint32_t v : flat) {
    // A value below 51 opens a phrase. A reference that comes before any count opens one with
    // count 0, so that back() below has a phrase to extend.
    if (v < FIRST_REFERENCE || structured.empty()) {
      structured.push_back({v < FIRST_REFERENCE ? v : 0});
      if (v < FIRST_REFERENCE) continue;
    }
    structured.back().push_back(v - ONE_BASED_SHIFT);
    highest = std::max(highest, v - ONE_BASED_SHIFT);
  }
  return highest;
}

// The inverse of the function above. The count is written as it stands, so it reads back as a
// count only while it is below 51; empty phrases are left out.
void Tinterlinear_mapping_interface::reformat(const Tstructured& structured, Tflat& flat) {
  flat.clear();
  for (const auto& phrase : structured) {
    if (phrase.empty()) continue;
    flat.push_back(phrase[0]);
    for (size_t i = 1; i < phrase.size(); ++i) flat.push_back(phrase[i] + ONE_BASED_SHIFT);
  }
}

// Gives each phrase the one-based numbers of its source places, counted through the whole verse.
// Counts 2, 0, 1 give {1, 2}, {3}, {4}.
Tinterlinear_mapping_interface::Tstructured Tinterlinear_mapping_interface::build_source_index(
    const Tstructured& mapping) {
  Tstructured index;
  uint32_t next = 1;
  for (const auto& phrase : mapping) {
    const uint32_t c = phrase.empty() ? 0 : phrase[0];
    std::vector<uint32_t> numbers;
    // A phrase with count 0 still takes one number, matching the place it holds in the lists of
    // Strong's numbers, where set_verse also steps once for it.
    for (uint32_t k = 0; k < std::max<uint32_t>(c, 1); ++k) numbers.push_back(next++);
    index.push_back(std::move(numbers));
  }
  return index;
}

bool Tinterlinear_mapping_interface::find(uint32_t target, const Tstructured& mapping,
                                          uint32_t& phrase) {
  // The first element of a phrase is its count and must not be taken for a word number, so the
  // search starts at the second. If several phrases name the target, the first one wins.
  for (uint32_t p = 0; p < mapping.size(); ++p)
    if (std::find(mapping[p].begin() + (mapping[p].empty() ? 0 : 1), mapping[p].end(), target) !=
        mapping[p].end()) {
      phrase = p;
      return true;
    }
  return false;
}

// Walks the target words in order and opens a new phrase whenever the phrase they belong to
// changes. With {2, 1, 3} and {0, 2} and three targets, the result is {1, 1, 2}, {1, 3}, {1, 1,
// 2}: the first phrase appears twice because target 2 interrupts it.
void Tinterlinear_mapping_interface::reverse(Tstructured& structured, uint32_t target_count) {
  const Tstructured old = structured;
  structured.clear();
  const Tstructured sources = build_source_index(old);
  // NONE differs from every value that now can take, so the first target always opens a phrase and
  // back() is never called on an empty list. UNMAPPED lets neighbouring targets without a source
  // share one phrase that has no references.
  constexpr uint32_t NONE = 0xFFFFFFFFu, UNMAPPED = 0xFFFFFFFEu;
  uint32_t previous = NONE;
  for (uint32_t t = 1; t <= target_count; ++t) {
    uint32_t p = 0;
    const uint32_t now = find(t, old, p) ? p : UNMAPPED;
    if (now == previous) {
      ++structured.back()[0];
    } else {
      std::vector<uint32_t> phrase{1};
      if (now != UNMAPPED) phrase.insert(phrase.end(), sources[p].begin(), sources[p].end());
      structured.push_back(std::move(phrase));
    }
    previous = now;
  }
}

// Only the highest referenced target is known here, so unmapped words after it get no phrase in
// the reversed mapping.
void Tinterlinear_mapping_interface::reverse(Tflat& flat) {
  Tstructured structured;
  if (flat.empty()) return;
  const uint32_t target_count = reformat(flat, structured);
  reverse(structured, target_count);
  reformat(structured, flat);
}

// ---- the view ----

Tinterlinear_interface::Tinterlinear_interface(uint32_t interlinear, uint32_t transliterated,
                                               uint32_t strongs, uint32_t alternate_strongs,
                                               uint32_t parsings)
    : _alternate_strongs(alternate_strongs), _interlinear(interlinear), _strongs(strongs),
      _parsings(parsings), _text_type(Treference_work(interlinear)),
      _transliterated(transliterated) {
  locate_reference_works();
}

// The first link names the source work and the second the target. A parsings work passed to the
// constructor takes precedence; otherwise the interlinear work may name one, and without that item
// there are no parsings.
void Tinterlinear_interface::locate_reference_works() {
  const std::vector<uint32_t> links = item_words(_interlinear, GD_INTERLINEAR, 2);
  _source = work_named(_interlinear, links[0]);
  _target = work_named(_interlinear, links[1]);
  if (_parsings.is_valid()) return;
  if (!_interlinear.has_data(SECTION_GENERAL_DATA, GD_PARSINGS)) return;
  _parsings = work_named(_interlinear, item_words(_interlinear, GD_PARSINGS, 1)[0]);
}

// The values are cleared first, so a caller that ignores a false result sees an empty list.
// Mappings are read through this function alone, without the deoptimize step that read adds for
// text and Strong's codes.
bool Tinterlinear_interface::read_compressed(const Treference_work& work, uint32_t section,
                                             uint32_t key, std::vector<uint32_t>& values) {
  values.clear();
  Tscoped_blob blob;
  if (!work.is_valid() || !work.read(section, key, blob.get())) return false;
  values = decode_codes(blob.get());
  return true;
}

bool Tinterlinear_interface::read(const Treference_work& work, uint32_t section, uint32_t key,
                                  std::vector<uint32_t>& values) {
  if (!read_compressed(work, section, key, values)) return false;
  Tscoped_array codes;
  codes.assign(values);
  if (!values.empty()) work.deoptimize(codes.get());
  values = codes.values();
  return true;
}

// Renders the verse of one work and returns its words, indexed the way the mapping counts them. It
// reads _verse, so set_verse must have stored the verse already; a work without the verse gives an
// empty list.
std::vector<std::string> Tinterlinear_interface::words_of(const Treference_work& work) const {
  std::vector<std::string> out;
  std::vector<uint32_t> codes;
  if (!read(work, SECTION_BIBLE_TEXT, _verse.key, codes)) return out;
  Tscoped_array array;
  array.assign(codes);
  Tstrarray_base* words = _create_strarray(1024);
  if (!words) throw Xfatal("Out of memory");
  Trenderer renderer(work);
  renderer.render_strings(array.get(), words);
  for (uint32_t i = 0; i < words->count(); ++i) out.emplace_back((*words)[i]);
  // The array has to be released by hand, which is possible here because its strings were copied
  // into out.
  words->DestroySelf();
  // A mapping counts words by word offset, where a Strong's number that a word of the text
  // carries is a word-like item of its own that renders no word: it gets an empty place, so that
  // the mapping's numbers name the text's words. When the rendered words do not match the word
  // codes one to one, they stay as rendered.
  std::vector<std::string> aligned;
  size_t next = 0, numbers = 0;
  for (const uint32_t code : codes) {
    // Codes that are not words take no place in the mapping's count and are passed over.
    if (!UintConverter->is_word(code)) continue;
    uint32_t range = 0, index = 0;
    UintConverter->decode(code, range, index);
    if (range == STRONGS) {
      aligned.emplace_back();
      ++numbers;
    } else {
      // next keeps counting past the end of out, so the final comparison notices when there are
      // more word codes than rendered words. Codes for word, Strong's number, word with "a" and
      // "b" rendered give "a", "", "b", and reference 53 then finds "b" at index 2.
      aligned.push_back(next < out.size() ? out[next] : std::string());
      ++next;
    }
  }
  return numbers > 0 && next == out.size() ? aligned : out;
}

std::vector<uint32_t> Tinterlinear_interface::strongs_of(const Treference_work& work) const {
  std::vector<uint32_t> codes;
  read(work, SECTION_ENGLISHMANS, _verse.key, codes);
  strongs_filter(codes);
  return codes;
}

// Keeps only the codes of the STRONGS range and turns each into its index in that range, so the
// first code of the range becomes 0. Dropped codes leave no gap, which makes a position in the
// result the ordinal of a Strong's number.
void Tinterlinear_interface::strongs_filter(std::vector<uint32_t>& values) {
  const uint32_t first = UintConverter->first(STRONGS), last = UintConverter->last(STRONGS);
  std::vector<uint32_t> kept;
  for (uint32_t v : values)
    if (v >= first && v <= last) kept.push_back(v - first);
  values = std::move(kept);
}

// Joins the words in reverse order into a single entry with a blank before each: "a", "b" becomes
// " b a". Lists of fewer than two words stay as they are.
void Tinterlinear_interface::reverse(std::vector<std::string>& words) {
  if (words.size() < 2) return;
  std::string joined;
  for (auto w = words.rbegin(); w != words.rend(); ++w) joined += " " + *w;
  words.assign(1, joined);
}

bool Tinterlinear_interface::is_9999_number(uint32_t number) const {
  // The "9999" entries stand for words the translators added. The Greek marker exists only in
  // tables that carry one; the last Greek entry is otherwise a word of its own.
  static const uint32_t hebrew = Tstrongs_number::parse("OT:9999");
  static const uint32_t greek = Tstrongs_number::parse("NT:9999");
  // Both markers are parsed once, at the first call. The NO_STRONGS test keeps a missing number
  // from matching if a parse itself gave that value.
  return number != NO_STRONGS && (number == hebrew || number == greek);
}

// Returns false only for an invalid verse. A verse without a mapping counts as set and has no
// segments.
bool Tinterlinear_interface::set_verse(const Tbible_verse& verse) {
  if (!verse.is_valid()) return false;
  // This must precede the calls to words_of and strongs_of, which take the key from _verse.
  _verse = verse;
  _segment.clear();
  std::vector<uint32_t> mapping;
  if (!read_compressed(_interlinear, SECTION_INTERLINEAR, verse.key, mapping)) return true;
  if (_reverse_mapping) Tinterlinear_mapping_interface::reverse(mapping);

  const std::vector<std::string> source = words_of(_source), target = words_of(_target),
                                 parsings = words_of(_parsings),
                                 transliterated = words_of(_transliterated);
  const std::vector<uint32_t> alternate = strongs_of(_alternate_strongs),
                              strongs = strongs_of(_strongs);

  // si counts words and ni counts places in the Strong's lists. They drift apart because a phrase
  // with count 0 uses a Strong's place but no source word: for 1, 51, 0, 52, 1, 53 the third
  // phrase takes source word 1 and Strong's number 2, both from zero.
  uint32_t si = 0, ni = 0;
  for (size_t p = 0; p < mapping.size();) {
    const uint32_t c = mapping[p++];
    Tsegment s;
    if (!_reverse_mapping) {
      if (c == 0) {
        append_if(s.alternate_strongs, alternate, ni);
        append_if(s.strongs, strongs, ni);
        ++ni;
      }
      for (uint32_t k = 0; k < c; ++k, ++ni, ++si) {
        append_if(s.alternate_strongs, alternate, ni);
        append_if(s.strongs, strongs, ni);
        append_if(s.transliterated, transliterated, si);
        append_if(s.source, source, si);
        append_if(s.parsings, parsings, si);
      }
      // The references of a phrase run until the next value below 51, which is the count of the
      // next phrase.
      for (; p < mapping.size() && mapping[p] >= FIRST_REFERENCE; ++p)
        append_if(s.target, target, mapping[p] - FIRST_REFERENCE);
    } else {
      // In a reversed mapping the count runs over the target words in order, and the references
      // name places on the source side.
      for (uint32_t k = 0; k < c; ++k, ++si) append_if(s.target, target, si);
      for (; p < mapping.size() && mapping[p] >= FIRST_REFERENCE; ++p) {
        const uint32_t x = mapping[p] - FIRST_REFERENCE;
        append_if(s.source, source, x);
        append_if(s.parsings, parsings, x);
        append_if(s.alternate_strongs, alternate, x);
        append_if(s.strongs, strongs, x);
        append_if(s.transliterated, transliterated, x);
      }
    }
    _segment.push_back(std::move(s));
  }

  if (!_show_9999_numbers) {
    // Going from the end, an erase moves only segments that were already examined. One marked
    // number in either list removes the whole segment.
    for (size_t i = _segment.size(); i-- > 0;) {
      const Tsegment& s = _segment[i];
      const auto marked = [&](const std::vector<uint32_t>& list) {
        return std::any_of(list.begin(), list.end(), [&](uint32_t n) { return is_9999_number(n); });
      };
      if (marked(s.strongs) || marked(s.alternate_strongs)) _segment.erase(_segment.begin() + i);
    }
  }
  // Each list is turned round only now, because joining it into one entry earlier would break the
  // indexing by word.
  for (Tsegment& s : _segment) {
    if (_reverse_source) reverse(s.source);
    if (_reverse_parsings) reverse(s.parsings);
    if (_reverse_target) reverse(s.target);
  }
  return true;
}

// ---- rendering ----

const Tinterlinear_interface::Tsegment& Tinterlinear_interface::checked_segment(uint32_t i) const {
  if (i >= _segment.size()) throw Xout_of_bounds("Invalid segment");
  return _segment[i];
}

void Tinterlinear_interface::add_tag(Ttag_type type, uint32_t value, uint32_t offset) {
  const Ttag tag{type, value, offset, TAG_NO_WORK};
  _stream.add_tag(&tag);
}

void Tinterlinear_interface::render(const std::string& text, uint32_t style, bool word) {
  _text_type.set(_interlinear, Tinternal_style::name[style], true);
  _stream.begin_text_type(_text_type, P_INTERNAL_STYLE);
  if (word)
    _stream.add_word(text.c_str());
  else
    _stream.add_text(text.c_str());
  _stream.end_text_type(P_INTERNAL_STYLE);
}

// The whole list goes out as one word, held together by no-break spaces. An empty list becomes a
// blank, so the line still has content.
void Tinterlinear_interface::render(const std::vector<std::string>& list, uint32_t style) {
  std::string text;
  for (size_t k = 0; k < list.size(); ++k) {
    if (k > 0) text += NO_BREAK_SPACE;
    text += list[k];
  }
  render(list.empty() ? std::string(" ") : text, style, true);
}

void Tinterlinear_interface::render(char character) {
  render(std::string(1, character), STYLE_TEXT, false);
}

void Tinterlinear_interface::end_line() {
  // The blank owed after the last word separates nothing: the line ends here.
  _stream.flush();
  _stream.reset();
}

void Tinterlinear_interface::render_line(Ttag_type type, uint32_t offset,
                                         const std::vector<std::string>& words, uint32_t style) {
  add_tag(type, 0, offset);
  render(words, style);
  end_line();
}

// Old Testament source text is drawn right to left in the Hebrew style, and the direction is put
// back afterwards so that it does not carry over to the next line.
void Tinterlinear_interface::render_source(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  _stream.reset();
  const bool old_testament = _verse.book().is_old_testament();
  if (old_testament) _stream.set_direction(Right_To_Left);
  render_line(TAG_WORDS, i, s.source, old_testament ? STYLE_HEBREW : STYLE_GREEK);
  if (old_testament) _stream.set_direction(Left_To_Right);
}

void Tinterlinear_interface::render_target(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  _stream.reset();
  // The source line uses the bare segment index as its tag offset; the other word lines add a
  // constant of their own, so the offset also tells which line was tagged.
  render_line(TAG_WORDS, i + TARGET_OFFSET, s.target, STYLE_TEXT);
}

void Tinterlinear_interface::render_transliterated(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  _stream.reset();
  render_line(TAG_WORDS, i + TRANSLITERATED_OFFSET, s.transliterated, STYLE_TEXT);
}

void Tinterlinear_interface::render_parsings(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  _stream.reset();
  render_line(TAG_PARSINGS, i + PARSINGS_OFFSET, s.parsings, STYLE_TEXT);
}

void Tinterlinear_interface::render_strongs(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  render_numbers(i, s.strongs, s.alternate_strongs, 1);
}

void Tinterlinear_interface::render_alternate_strongs(uint32_t i) {
  const Tsegment& s = checked_segment(i);
  render_numbers(i, s.alternate_strongs, s.strongs, 0);
}

void Tinterlinear_interface::render_numbers(uint32_t i, const std::vector<uint32_t>& shown,
                                            const std::vector<uint32_t>& other, uint32_t flag) {
  _stream.reset();
  // With nothing to show, only a blank is drawn, even if the other list has entries.
  if (shown.empty()) {
    render(" ", STYLE_TEXT, true);
    end_line();
    return;
  }
  // Every position of either list: an entry that one list lacks shows as missing there.
  const size_t n = std::max(shown.size(), other.size());
  for (uint32_t j = 0; j < n; ++j) {
    const uint32_t value = j < shown.size() ? shown[j] : NO_STRONGS;
    const uint32_t companion = j < other.size() ? other[j] : NO_STRONGS;
    if (j > 0) render(NO_BREAK_SPACE);
    const bool differ = value != companion;
    if (differ) render('<');
    if (value == NO_STRONGS) {
      render("???", STYLE_ERROR_TEXT, false);
    } else {
      // The offset packs the verse key, segment, position and list into one number; segment 3,
      // position 2, flag 1 adds 3 * 128 + 2 * 2 + 1 = 389 to the verse part. The fields stay apart
      // while positions are below 64 and segments below 512.
      add_tag(TAG_STRONGS_NUM, value, _verse.key * 65536u + i * 128u + j * 2u + flag);
      Tstrongs_number number(value);
      render(number.as_string(STRONGS_PLAIN), STYLE_STRONGS, false);
      if (companion == NO_STRONGS) render("?", STYLE_ERROR_TEXT, false);
    }
    if (differ) render('>');
  }
  end_line();
}

// ---- Strong's numbers behind a position of the target text ----

bool Tinterlinear_interface::kjv_to_strongs(uint32_t verse_key, uint32_t offset,
                                            std::string& result) {
  result.clear();
  Treference_work target_work = _target, alternate_work = _alternate_strongs;
  Tapi_text_work target_text(&target_work), alternate_text(&alternate_work);
  Toffset_converter_base* target =
      offsetconv(_target.id(), SECTION_BIBLE_TEXT, verse_key, &target_text, UintConverter);
  if (!target) return false;
  const uint32_t o = target->word_offset(offset);
  target->DestroySelf();

  std::vector<uint32_t> mapping;
  if (!read_compressed(_interlinear, SECTION_INTERLINEAR, verse_key, mapping)) return false;
  // The reversal is unconditional here, whatever _reverse_mapping says, since the search starts
  // from a target word.
  Tinterlinear_mapping_interface::reverse(mapping);
  Tinterlinear_mapping_interface::Tstructured phrases;
  Tinterlinear_mapping_interface::reformat(mapping, phrases);

  uint64_t sum = 0;
  for (const auto& phrase : phrases) {
    sum += phrase.empty() ? 0 : phrase[0];
    // The phrase wanted is the first whose running total exceeds the zero-based word offset. With
    // counts 1, 2 and word 1, the totals are 1 and 3, so the second phrase is taken.
    if (sum <= o) continue;
    Toffset_converter_base* numbers = offsetconv(_alternate_strongs.id(), SECTION_ENGLISHMANS,
                                                 verse_key, &alternate_text, UintConverter);
    if (!numbers) return true;
    Tnumeric_array_base* codes = numbers->data();
    for (size_t k = 1; k < phrase.size(); ++k) {
      // Mapping numbers start from one while uint_offset is given a number from zero.
      const uint32_t at = numbers->uint_offset(phrase[k] - 1);
      if (!codes || at >= codes->count()) continue;
      uint32_t range = 0, index = 0;
      UintConverter->decode((*codes)[at], range, index);
      if (range != STRONGS) continue;
      if (!result.empty()) result += ' ';
      result += Tstrongs_number(index).as_string(STRONGS_PLAIN);
    }
    // The converter is released only after the loop, which still reads the codes obtained from it.
    numbers->DestroySelf();
    return true;
  }
  return false;
}
