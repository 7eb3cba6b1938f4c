/*
 * Implements a reference to a stretch of a work: the work, a section and a first and last
 * position. Most setters change a field and then call validate(), which caches its verdict in the
 * valid flag; inclusion, overlap and storing consult that flag without checking again. Two static
 * switches, shared by all references, govern sort order and whether validation happens. References
 * are stored as five little-endian words that carry keys but no offsets. The api_ methods adapt
 * the same operations to nullable interface pointers.
 */
#include "engine_refs/generic_reference.h"

#include <new>
#include <tuple>

#include "engine_api/exceptions.h"
#include "engine_refs/sections.h"
#include "engine_refs/text.h"
#include "platform/byte_order.h"

// Changing this alters operator< for all references at once, so an ordered container filled under
// the other setting would no longer be in order.
bool Tgeneric_reference::sort_ref_work_first = true;
// When false, validate() marks a reference valid whatever it holds.
bool Tgeneric_reference::do_validation = true;

namespace {

// In a record's first word the work number starts at bit 8, so this is bit 19 of the work. Work
// numbers must stay below 524288 to be read back as themselves.
constexpr uint32_t UNQUALIFIED_BIT = 1u << 27;
const Tkey_offset NO_POSITION;

// The sections in which a reference to a work can be valid.
constexpr uint32_t REFERENCEABLE[] = {
    SECTION_BIBLE_FOOTNOTES, SECTION_BIBLE_TEXT, SECTION_BITMAP_NAMES, SECTION_BITMAPS,
    SECTION_BOOK_COMMENTARY, SECTION_CHAPTER_COMMENTARY, SECTION_DICTIONARY_TEXT,
    SECTION_ENGLISHMANS, SECTION_GENERAL_DATA, SECTION_GENERAL_TEXT, SECTION_HELP_NAMES,
    SECTION_HELP_TEXT, SECTION_INTERLINEAR, SECTION_LOCAL_WORDS, SECTION_MAP_DATA,
    SECTION_MAP_NAMES, SECTION_MAP_TEXT, SECTION_OUTLINE_TEXT, SECTION_PARAGRAPH_TYPE_NAMES,
    SECTION_PARAGRAPH_TYPES, SECTION_PHOTO_DATA, SECTION_PHOTO_NAMES, SECTION_PHOTO_TEXT,
    SECTION_REFERENCE_WORKS, SECTION_STRONGS_TEXT, SECTION_TEXT_TYPE_NAMES, SECTION_TEXT_TYPES,
    SECTION_TOPIC_LIST, SECTION_TOPIC_NAMES, SECTION_TOPIC_TEXT, SECTION_TREASURY,
    SECTION_VERSE_RANGE_COMMENTARY, SECTION_TIMELINE_DATA, SECTION_TIMELINE_NAMES,
    SECTION_LOCAL_WORDS_EX, SECTION_FOOTNOTE_TEXT, SECTION_SONG_MUSIC, SECTION_SONG_NAMES,
    SECTION_SONG_TEXT,
};

// Relies on each interface object really being a Tkey_offset, as the cast is unchecked. Null gives
// the default position.
const Tkey_offset& position_of(const Tkey_offset_api* value) {
  return value ? static_cast<const Tkey_offset&>(*value) : NO_POSITION;
}

Tkey_offset keys_only(const Tkey_offset& position) {
  // With the same offset everywhere, positions compare by key alone.
  return Tkey_offset(position.key, Tkey_offset::END_OFFSET);
}

}  // namespace

bool Tgeneric_reference::section_can_be_referenced(uint32_t section) {
  for (uint32_t s : REFERENCEABLE)
    if (s == section) return true;
  return false;
}

Tgeneric_reference::Tgeneric_reference() = default;

Tgeneric_reference::Tgeneric_reference(const Tgeneric_reference& other)
    : Tgeneric_reference_api(other),
      ref_work(other.ref_work),
      _section(other._section),
      _first(other._first),
      _last(other._last),
      valid(other.valid),
      _tag(other._tag) {}

// A last key of 0xFFFFFFFF means "no end given", and the reference then covers the first position
// alone.
Tgeneric_reference::Tgeneric_reference(uint32_t work, uint32_t section, const Tkey_offset& first,
                                       const Tkey_offset& last)
    : ref_work(work),
      _section(section),
      _first(first),
      _last(last.key == 0xFFFFFFFFu ? first : last) {
  validate();
}

Tgeneric_reference::Tgeneric_reference(uint32_t section, const Tkey_offset& first)
    : ref_work(UNQUALIFIED_REFERENCE_WORK), _section(section), _first(first), _last(first) {
  validate();
}

// Unlike the constructor with a single position, this one discards the offsets and refers to whole
// keys.
Tgeneric_reference::Tgeneric_reference(uint32_t section, const Tkey_offset& first,
                                       const Tkey_offset& last)
    : ref_work(UNQUALIFIED_REFERENCE_WORK),
      _section(section),
      _first(keys_only(first)),
      _last(keys_only(last.key == 0xFFFFFFFFu ? first : last)) {
  validate();
}

Tgeneric_reference& Tgeneric_reference::operator=(const Tgeneric_reference& other) {
  ref_work = other.ref_work;
  _section = other._section;
  _first = other._first;
  _last = other._last;
  valid = other.valid;
  _tag = other._tag;
  // The error state belongs to the object and is cleared, not copied. The valid flag is copied
  // without a new check.
  last_error = TUEC{FACILITY_GENERIC_REFERENCE, 0};
  return *this;
}

bool Tgeneric_reference::operator==(const Tgeneric_reference& o) const {
  // The tag and the valid flag take no part, so references that differ in those alone are equal.
  return ref_work == o.ref_work && _section == o._section && _first == o._first &&
         _last == o._last;
}

bool Tgeneric_reference::operator<(const Tgeneric_reference& o) const {
  const auto position = [](const Tgeneric_reference& r) {
    return std::make_tuple(r._first.key, r._first.offset, r._last.key, r._last.offset);
  };
  // Sections are small non-negative numbers: signed and unsigned order agree.
  if (sort_ref_work_first) {
    return std::tuple_cat(std::make_tuple(ref_work, _section), position(*this)) <
           std::tuple_cat(std::make_tuple(o.ref_work, o._section), position(o));
  }
  return std::tuple_cat(std::make_tuple(int32_t(_section), ref_work), position(*this)) <
         std::tuple_cat(std::make_tuple(int32_t(o._section), o.ref_work), position(o));
}

// Recomputes the valid flag from the current fields and the installed works, so the verdict can go
// stale when the works change.
bool Tgeneric_reference::validate() {
  valid = true;
  if (!do_validation) return valid;
  Tinstalled_works& works = installed_works();
  if (!works.is_reference_work_valid(ref_work)) return valid = false;
  if (_first.key > _last.key) return valid = false;
  // Offsets matter only when both ends share a key: both must then be present and in order. From
  // key 5 to key 6 any offsets will do.
  if (_first.key == _last.key &&
      (_first.offset == Tkey_offset::NO_OFFSET || _first.offset > _last.offset ||
       _last.offset == Tkey_offset::NO_OFFSET))
    return valid = false;
  // An unqualified reference names no work to look in, so the section and data checks are skipped.
  // For others the two end keys are looked up, not the keys between them.
  if (ref_work != UNQUALIFIED_REFERENCE_WORK &&
      (!section_can_be_referenced(_section) || !works.has_data(ref_work, _section, _first.key) ||
       !works.has_data(ref_work, _section, _last.key)))
    return valid = false;
  return valid;
}

void Tgeneric_reference::reset() {
  set(NO_REFERENCE_WORK, NO_SECTION, NO_POSITION, NO_POSITION);
  // set() does not touch the tag, so it is cleared separately.
  _tag = NO_TAG;
}

// Changes both ends before a single check. An offset of KEEP_OFFSET takes the new key but leaves
// the old offset in place.
void Tgeneric_reference::set(uint32_t work, uint32_t section, const Tkey_offset& first,
                             const Tkey_offset& last) {
  ref_work = work;
  _section = section;
  _first.key = first.key;
  if (first.offset != KEEP_OFFSET) _first.offset = first.offset;
  _last.key = last.key;
  if (last.offset != KEEP_OFFSET) _last.offset = last.offset;
  validate();
}

// Moving 10-20 to 30-40 through the two single setters passes through 30-20, which is invalid
// until the second call; set() avoids that.
void Tgeneric_reference::set_first_value(const Tkey_offset& value) {
  _first = value;
  validate();
}

void Tgeneric_reference::set_last_value(const Tkey_offset& value) {
  _last = value;
  validate();
}

void Tgeneric_reference::set_reference_work(uint32_t work) {
  ref_work = work;
  validate();
}

void Tgeneric_reference::set_section(uint32_t section) {
  _section = section;
  validate();
}

TUEC Tgeneric_reference::set_error(uint32_t code) {
  // A nonzero code throws and leaves last_error as it was; zero clears it.
  if (code != 0) throw Xlarkmoor("Tgeneric_reference error: " + refs_text::decimal(code));
  return last_error = TUEC{FACILITY_GENERIC_REFERENCE, 0};
}

// Returns true when other lies within this reference, ends included; whole becomes true only when
// the two are equal. Invalid references include nothing.
bool Tgeneric_reference::includes(const Tgeneric_reference& other, bool& whole) const {
  whole = false;
  if (!valid || !other.valid) return false;
  if (*this == other) return whole = true;
  return ref_work == other.ref_work && _section == other._section && other._first >= _first &&
         other._last <= _last;
}

bool Tgeneric_reference::overlap(const Tgeneric_reference& other,
                                 Tgeneric_reference& result) const {
  // The result may be one of the two operands: work on copies.
  const bool lower_is_this = *this < other;
  const Tgeneric_reference low(lower_is_this ? *this : other);
  const Tgeneric_reference high(lower_is_this ? other : *this);
  result.reset();
  if (!low.valid || !high.valid || low.ref_work != high.ref_work ||
      low._section != high._section)
    return false;
  // With equal starts, operator< has put the one with the smaller end first, so low is itself the
  // common part.
  if (low._first == high._first) {
    result = low;
    return true;
  }
  // high starts later, so the common part runs from its start to the smaller end: 1-10 and 5-20
  // give 5-10. Sharing one position is enough. The result also takes high's tag. If there is no
  // overlap, it stays reset.
  if (high._first <= low._last) {
    result = high;
    result.set_last_value(low._last < high._last ? low._last : high._last);
    return true;
  }
  return false;
}

bool Tgeneric_reference::overlap_keys_only(const Tgeneric_reference& other,
                                           Tgeneric_reference& result) const {
  Tgeneric_reference a(*this);
  Tgeneric_reference b(other);
  // Set directly so that validation runs once, in set_last_value(), when both ends have lost their
  // offsets.
  a._first = keys_only(a._first);
  a.set_last_value(keys_only(a._last));
  b._first = keys_only(b._first);
  b.set_last_value(keys_only(b._last));
  return a.overlap(b, result);
}

void Tgeneric_reference::write_record(uint8_t* record) const {
  // Work 5 and section 3 give 0x503. An unqualified work is written as the flag bit alone, with no
  // number.
  const uint32_t head = (_section & 0xFFu) | (ref_work == UNQUALIFIED_REFERENCE_WORK
                                                  ? UNQUALIFIED_BIT
                                                  : ref_work << 8);
  platform::put_le32(record, head);
  platform::put_le32(record + 4, _first.key);
  // The offset words are written as zero and read_record() skips them, so offsets do not survive
  // storing.
  platform::put_le32(record + 8, 0);
  platform::put_le32(record + 12, _last.key);
  platform::put_le32(record + 16, 0);
}

void Tgeneric_reference::read_record(const uint8_t* record) {
  // Gives the offsets and the tag their defaults, since the record supplies neither.
  reset();
  const uint32_t head = platform::get_le32(record);
  _section = head & 0xFFu;
  ref_work = (head & UNQUALIFIED_BIT) ? UNQUALIFIED_REFERENCE_WORK : head >> 8;
  _first.key = platform::get_le32(record + 4);
  _last.key = platform::get_le32(record + 12);
  // Set without calling validate(): store() refuses invalid references, but the work may not be
  // installed where the record is read.
  valid = true;
}

// Appends the record to the blob. A blob that cannot grow or an invalid reference throws, while a
// failed append is returned and kept in last_error.
TUEC Tgeneric_reference::store(Tblob_base* blob) {
  last_error = TUEC{FACILITY_GENERIC_REFERENCE, 0};
  if (!blob || !blob->can_grow())
    throw Xinvalid_operation(
        "Cannot store a Tgeneric_reference object in a Tblob_base*, since the Tblob cannot "
        "grow, in Tgeneric_reference::store(Tblob_base*).");
  if (!valid)
    throw Xinvalid_operation(
        "Cannot store a Tgeneric_reference object in a Tblob_base, since the object is "
        "invalid, in Tgeneric_reference::store(Tblob_base*).");
  uint8_t record[STORED_SIZE];
  write_record(record);
  // Word 0, then words 1-2, then words 3-4, each appended on its own.
  static constexpr uint32_t PIECES[3][2] = {{0, 4}, {4, 8}, {12, 8}};
  for (const auto& piece : PIECES) {
    const TUEC result = blob->append(record + piece[0], piece[1]);
    // Pieces appended before the failure stay in the blob.
    if (result.Code != 0) return last_error = result;
  }
  return last_error;
}

TUEC Tgeneric_reference::load(const Tblob_base* blob) {
  if (!blob || blob->size() == 0 || !blob->get_buffer())
    throw Xinvalid_data(
        "The given blob did not have any data in it, so the data for a Tgeneric_reference "
        "object could not be loaded, in Tgeneric_reference::load(const Tblob&)");
  if (blob->size() < STORED_SIZE)
    throw Xinvalid_data(
        "The given blob did not have enough data in it, so the data for a Tgeneric_reference "
        "object could not be loaded, in Tgeneric_reference::load(const Tblob&)");
  // Reads from the start of the buffer; bytes after the record are ignored.
  read_record(blob->get_buffer());
  return last_error = TUEC{FACILITY_GENERIC_REFERENCE, 0};
}

void Tgeneric_reference::api_as_string(uint32_t style, char* buffer, uint32_t size) {
  refs_text::copy_bounded(as_string(style, false, false), buffer, size);
}

Tkey_offset_api* Tgeneric_reference::api_first_value() {
  // The caller gets its own copy and must release it; null means the allocation failed.
  return new (std::nothrow) Tkey_offset(_first);
}

Tkey_offset_api* Tgeneric_reference::api_last_value() {
  return new (std::nothrow) Tkey_offset(_last);
}

void Tgeneric_reference::api_get_data(uint32_t& work, Tsection_api_base* section,
                                      Tkey_offset_api** first, Tkey_offset_api** last) {
  work = ref_work;
  if (section) section->api_set_id(_section);
  // A slot must already hold an object to be filled: that object is destroyed and replaced by a
  // new one that the caller owns. Null slots are skipped, so a caller can leave out an end it does
  // not need.
  const auto replace = [](Tkey_offset_api** slot, const Tkey_offset& value) {
    if (!slot || !*slot) return;
    (*slot)->DestroySelf();
    *slot = new (std::nothrow) Tkey_offset(value);
  };
  replace(first, _first);
  replace(last, _last);
}

bool Tgeneric_reference::api_includes(Tgeneric_reference_api* other, bool& whole) {
  whole = false;
  return other && includes(*reference_of(other), whole);
}

bool Tgeneric_reference::api_overlap(Tgeneric_reference_api* other,
                                     Tgeneric_reference_api* result) {
  if (!other || !result) return false;
  return overlap(*reference_of(other), *reference_of(result));
}

bool Tgeneric_reference::api_overlap_keys_only(Tgeneric_reference_api* other,
                                               Tgeneric_reference_api* result) {
  if (!other || !result) return false;
  return overlap_keys_only(*reference_of(other), *reference_of(result));
}

void Tgeneric_reference::api_set_all(uint32_t work, uint32_t section, Tkey_offset_api* first,
                                     Tkey_offset_api* last) {
  // Unlike set(), this turns an unqualified work into NO_REFERENCE_WORK and does not validate, so
  // the valid flag keeps its earlier value until another setter runs.
  ref_work = work == UNQUALIFIED_REFERENCE_WORK ? NO_REFERENCE_WORK : work;
  _section = section;
  _first = position_of(first);
  _last = position_of(last);
}

void Tgeneric_reference::api_set_first_value(Tkey_offset_api* value) {
  set_first_value(position_of(value));
}

void Tgeneric_reference::api_set_last_value(Tkey_offset_api* value) {
  set_last_value(position_of(value));
}

void Tgeneric_reference::api_set_section(Tsection_api_base* section) {
  set_section(section ? section->api_id() : uint32_t(NO_SECTION));
}
