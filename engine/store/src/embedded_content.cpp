/*
 * Keeps the ranges of a work's text that carry embedded Bible content, and answers which verses
 * apply at a place and which places cover given verses. While text is built, start() and add()
 * collect begin and end marks; _resolve() pairs them into ranges, and _write() stores the range
 * table. Both run on reload and destruction, and until then lookups do not see the new marks. A
 * range's position in the table is also the number of the record holding its reference codes.
 */
#include "engine_store/embedded_content.h"

#include <algorithm>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/verse_range.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "platform/byte_order.h"

namespace {

// In these sections a range may run over several records; elsewhere begin and end must share a
// key.
bool spans_records(uint32_t section) {
  return section == SECTION_BIBLE_TEXT || section == SECTION_OUTLINE_TEXT;
}

// Sections compare as signed numbers, so 0xFFFFFFFF sorts before 0. The pairing relies on marks of
// one section, and of one key within it, standing together.
bool entry_less(const Tembedded_content::Tentry& a, const Tembedded_content::Tentry& b) {
  if (a.section != b.section) return int32_t(a.section) < int32_t(b.section);
  if (a.key != b.key) return a.key < b.key;
  return a.offset < b.offset;
}

}  // namespace

Tembedded_content::Tembedded_content(Treference_work_api_base* work,
                                     Tuint_converter_base* converter, TLogger* logger)
    : _logger(logger), _reference_work(work), _UintConverter(converter) {
  _read();
}

// The work must still be open here, because pending marks are written to it. The exception is
// caught because one leaving a destructor would end the program.
Tembedded_content::~Tembedded_content() {
  try {
    _resolve();
    _write();
  } catch (const Xlarkmoor&) {
    // The engine's error state keeps what went wrong.
  }
}

// The list is cleared first, so a missing table or a failed read leaves no ranges of an earlier
// work.
void Tembedded_content::_read() {
  _range.clear();
  _dirty = false;
  if (!_reference_work) return;
  Tscoped_blob blob;
  try {
    if (_reference_work->api_data_size(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT) == 0 ||
        !_reference_work->api_read(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT, blob.get()))
      return;
  } catch (const Xlarkmoor&) {
    // A handle that names no open work: no ranges.
    return;
  }
  // Whole 20-byte ranges only; a damaged tail is dropped.
  const uint8_t* bytes = blob.data();
  // A 45-byte table gives two ranges, and its last 5 bytes are ignored.
  for (uint32_t i = 0; i + Tcontent_range::STORED_SIZE <= blob.size();
       i += Tcontent_range::STORED_SIZE) {
    Tcontent_range range;
    range.first = {platform::get_le32(bytes + i), platform::get_le32(bytes + i + 4)};
    range.last = {platform::get_le32(bytes + i + 8), platform::get_le32(bytes + i + 12)};
    range.section = platform::get_le32(bytes + i + 16);
    _range.push_back(range);
  }
}

// Rewrites the whole table, five words a range, in the order _read() takes them. Nothing is
// written unless _add() has made a range.
void Tembedded_content::_write() {
  if (!_dirty || !_reference_work) return;
  _dirty = false;
  std::vector<uint32_t> words;
  for (const Tcontent_range& r : _range)
    words.insert(words.end(), {r.first.key, r.first.offset, r.last.key, r.last.offset, r.section});
  const std::string bytes = word_bytes(words);
  _reference_work->api_write(SECTION_GENERAL_DATA, GD_EMBEDDED_CONTENT, bytes.data(),
                             uint32_t(bytes.size()));
}

// Sets the place for the add() calls that follow, so it must come before the marks of each record.
void Tembedded_content::start(Tsection_id section, uint32_t key) {
  _section = section;
  _key = key;
}

void Tembedded_content::add(uint32_t offset, const Tnumeric_array_base* data, bool end) {
  Tentry entry;
  entry.end = end;
  entry.key = _key;
  entry.offset = offset;
  entry.section = _section;
  // The codes are copied, and they are what matches a begin to its end. A mark without data keeps
  // an empty list.
  if (data) {
    auto* codes = const_cast<Tnumeric_array_base*>(data);
    for (uint32_t i = 0; i < codes->count(); ++i) entry.data.push_back((*codes)[i]);
  }
  _data.push_back(std::move(entry));
}

std::string Tembedded_content::place(const Tentry& mark) const {
  const uint32_t work = _reference_work ? _reference_work->api_id() : 0xFFFFFFFFu;
  try {
    return Tgeneric_reference(work, mark.section, Tkey_offset(mark.key, 0),
                              Tkey_offset(mark.key, 0))
        .as_string(0, false, false);
  } catch (const Xlarkmoor&) {
    // Falls back to plain numbers, such as 3:12 for key 12 in section 3, so that a message can
    // still be logged.
    return std::to_string(mark.section) + ":" + std::to_string(mark.key);
  }
}

// The words passed are completed in the text: "start" becomes "starting" and "end" becomes
// "ending".
void Tembedded_content::report(const char* missing, const char* reported, const Tentry& mark) {
  if (!_logger) return;
  const std::string text = std::string("Could not find the ") + missing + " of embedded content " +
                           reported + "ing in " + place(mark);
  // The logger gets the address of the abort flag; once it is set, the loop in _resolve() stops.
  _logger->Log_Message(text.c_str(), 2, &_abort_process);
}

void Tembedded_content::_resolve() {
  if (_data.empty()) return;
  _abort_process = false;
  // The stable sort keeps marks at the same offset in the order they were added.
  std::stable_sort(_data.begin(), _data.end(), entry_less);
  for (size_t p = 0; p < _data.size() && !_abort_process; ++p) {
    Tentry& mark = _data[p];
    if (mark.end) {
      if (mark.active) report("start", "end", mark);
      continue;
    }
    if (!mark.active && _logger) {
      const std::string text = "INTERNAL: " + place(mark) + " was still active.";
      _logger->Log_Message(text.c_str(), 1, &_abort_process);
    }
    bool paired = false;
    for (size_t j = p + 1; j < _data.size(); ++j) {
      Tentry& other = _data[j];
      if (other.section != mark.section) break;
      // For example, a begin in key 5 can meet its partner in key 7 only in a section that spans
      // records.
      if (!spans_records(mark.section) && other.key != mark.key) break;
      if (other.data == mark.data) {
        _add(mark, other);
        mark.active = other.active = false;
        paired = true;
        break;
      }
    }
    if (!paired && mark.active) report("end", "start", mark);
  }
  // Marks left unpaired, or not reached after an abort, are dropped too, so none carries over to
  // the next work.
  _data.clear();
}

void Tembedded_content::_add(const Tentry& begin, const Tentry& end) {
  // A begin after its end, or a mark without references, makes no range.
  if (begin.key > end.key || (begin.key == end.key && begin.offset > end.offset)) return;
  if (begin.data.empty()) return;
  // Taken before the push, so the range's index and its record number agree; _context() reads
  // record k for range k. Reordering or removing ranges would break this link.
  const uint32_t k = uint32_t(_range.size());
  Tcontent_range range;
  range.first = {begin.key, begin.offset};
  range.last = {end.key, end.offset};
  range.section = begin.section;
  _range.push_back(range);
  if (_reference_work) {
    Tscoped_array codes;
    codes.assign(begin.data);
    // The codes are stored in the work's optimized form; _context() undoes this after decoding.
    _reference_work->api_optimize(codes.get());
    const std::string bytes = encode_codes(codes.values());
    _reference_work->api_write(SECTION_EMBEDDED_CONTENT, k, bytes.data(), uint32_t(bytes.size()));
  }
  _dirty = true;
}

// Turns the codes of range k into pairs of first and last verse. A verse gives a pair of itself
// twice, chapters and books give their outer verses, and invalid or other codes are skipped.
std::vector<std::pair<uint32_t, uint32_t>> Tembedded_content::_context(uint32_t k) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  if (!_reference_work || !_UintConverter) return out;
  Tscoped_blob blob;
  if (!_reference_work->api_read(SECTION_EMBEDDED_CONTENT, k, blob.get())) return out;
  Tscoped_array codes;
  codes.assign(decode_codes(blob.get()));
  _reference_work->api_deoptimize(codes.get());
  std::vector<uint32_t> ranges;
  for (uint32_t code : codes.values()) {
    uint32_t kind = 0, index = 0;
    _UintConverter->decode(code, kind, index);
    switch (kind) {
      case VERSE:
        if (BibleInfo.is_valid_verse(index)) out.emplace_back(index, index);
        break;
      case CHAPTER:
        if (BibleInfo.is_valid_chapter(index))
          out.emplace_back(BibleInfo.first_verse_of_chapter(index),
                           BibleInfo.last_verse_of_chapter(index));
        break;
      case BOOK:
        if (BibleInfo.is_valid_book(index))
          out.emplace_back(BibleInfo.first_verse_of_book(index), BibleInfo.last_verse_of_book(index));
        break;
      case VERSE_RANGE: {
        // The range table is read only when the first such code turns up, then kept for the rest
        // of this call.
        if (ranges.empty()) {
          Tscoped_blob table;
          if (_reference_work->api_read(SECTION_GENERAL_DATA, GD_RANGE_TABLE, table.get()))
            ranges = words_of(table.data(), table.size());
        }
        if (index >= ranges.size()) break;
        Tverse_range range;
        range.load_value(ranges[index]);
        if (range.is_valid()) out.emplace_back(range.first_key(), range.last_key());
        break;
      }
      default:
        break;
    }
  }
  return out;
}

void Tembedded_content::get_bible_context(Tbible_reference_list_base* list, uint32_t work_id,
                                          Tsection_id section, uint32_t key, uint32_t offset) {
  if (!list || !_reference_work || work_id != _reference_work->api_id()) return;
  for (uint32_t k = 0; k < _range.size(); ++k) {
    // Ranges may overlap; each one that includes the place adds its verses, so a verse can appear
    // more than once.
    if (!_range[k].includes(section, key, offset)) continue;
    for (const auto& [first, last] : _context(k)) {
      Tverse_range range(first, last);
      list->append(&range);
    }
  }
}

// Adds a hit for each key of each matching range and returns how many were added. A negative
// max_hits sets no limit, as the count never equals it.
int Tembedded_content::search(Tbible_reference_list_base* references, Tsection_id section,
                             Tsection_hits_base* hits, int max_hits) {
  if (max_hits == 0 || !references || !hits || !_reference_work) return 0;
  std::vector<std::pair<uint32_t, uint32_t>> query;
  for (int i = 0; i < references->count(); ++i) {
    const auto* range = static_cast<const Tverse_range*>((*references)[i]);
    if (range) query.emplace_back(range->first_key(), range->last_key());
  }
  const uint32_t work = _reference_work->api_id();
  int32_t added = 0;
  for (uint32_t k = 0; k < _range.size(); ++k) {
    const Tcontent_range& r = _range[k];
    // Tested first, because _context() reads and decodes a record for each range it is asked
    // about.
    if (r.section != section) continue;
    bool hit = false;
    for (const auto& [first, last] : _context(k)) {
      // The content must cover a whole query range: 8 to 15 matches a query of 10 to 12, but 11 to
      // 15 does not.
      for (const auto& [qf, ql] : query)
        if (first <= qf && last >= ql) hit = true;
      if (hit) break;
    }
    if (!hit) continue;
    // The 64-bit key lets the loop end when the last key is 0xFFFFFFFF, where a 32-bit one would
    // wrap to 0.
    for (uint64_t key = r.first.key; key <= r.last.key; ++key) {
      *hits += Tsection_hit(work, Tsection_id(section), uint32_t(key), 1, 1);
      if (++added == max_hits) return added;
    }
  }
  return added;
}

// Pending marks belong to the old work, so they are resolved and written before the pointer
// changes.
void Tembedded_content::reload(Treference_work_api_base* work) {
  _resolve();
  _write();
  _reference_work = work;
  _read();
}

void Tembedded_content::set(Treference_work_api_base* work) {
  const uint32_t current = _reference_work ? _reference_work->api_id() : 0xFFFFFFFFu;
  const uint32_t wanted = work ? work->api_id() : 0xFFFFFFFFu;
  // Works are compared by id, so the same work passed again causes no reload and leaves pending
  // marks waiting. With no current work it reloads in any case.
  if (current != wanted || !_reference_work) reload(work);
}

VELDARO_EXPORT Tembedded_content_base* create_embedded_content(
    const Treference_work_api_base* work, Tuint_converter_base* converter, TLogger* logger) {
  // The const is cast away because the object writes ranges back to the work.
  return null_on_exception([&]() -> Tembedded_content_base* {
    return new Tembedded_content(const_cast<Treference_work_api_base*>(work), converter, logger);
  });
}

VELDARO_EXPORT Tembedded_content_base* create_embedded_content_default() {
  return null_on_exception(
      []() -> Tembedded_content_base* { return new Tembedded_content(nullptr, nullptr, nullptr); });
}
