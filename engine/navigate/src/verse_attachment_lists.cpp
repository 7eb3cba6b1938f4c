#include "engine_navigate/verse_attachment_lists.h"

#include "engine_api/exceptions.h"
#include "engine_navigate/work_iterator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/uintconv.h"
#include "section_ids/section_ids.h"

namespace {
constexpr uint32_t NONE = 0xFFFFFFFFu;

// The attachments of a verse go behind the code that opens its record (see opens_record), or in
// front of its first code when the record opens with anything else. Without a record (or with an
// empty one) offset 1 is also the record's start and end.
uint32_t verse_attachment_offset(const Treference_work& work, uint32_t section, uint32_t key) {
  Tscoped_blob blob;
  if (work.id() == NO_REFERENCE_WORK || !work.read(section, key, blob.get())) return 1;
  Tscoped_array codes;
  codes.assign(decode_codes(blob.get()));
  work.deoptimize(codes.get());
  return codes->count() == 0 || opens_record((*codes.get())[0]) ? 1 : 0;
}
}  // namespace

Tchapter_attachment_list::Tchapter_attachment_list(uint32_t priority)
    : Tattachment_list(priority), _verse(NONE) {}

bool Tchapter_attachment_list::prepare(const Treference_work& work, uint32_t section) {
  _work = work;
  return section == SECTION_BIBLE_TEXT;
}

bool Tchapter_attachment_list::prepare(uint32_t section, uint32_t key) {
  _verse = Tbible_verse(key);
  if (_verse.is_valid() && BibleInfo.verse_number(key) == 1) {
    _offset = verse_attachment_offset(_work, section, key);
    return true;
  }
  _verse = Tbible_verse(NONE);
  return false;
}

bool Tchapter_attachment_list::fetch(uint32_t&, uint32_t& offset, std::vector<uint32_t>& codes) {
  if (!_verse.is_valid()) return false;
  offset = _offset;
  codes = {UintConverter->encoded(CONTROL, 10),
           UintConverter->encoded(PARAMETER, BibleInfo.chapter_of_verse(_verse.as_key()))};
  _verse = Tbible_verse(NONE);
  return true;
}

uint32_t Tverse_attachment_list::icon_id = NONE;
uint32_t Tverse_attachment_list::icon_index = 0;

Tverse_attachment_list::Tverse_attachment_list(uint32_t priority)
    : Tattachment_list(priority), _section(SECTION_BIBLE_TEXT) {
  icon_id = ReferenceWorkManager->index("VELDRIN");
  icon_index = 0;
}

bool Tverse_attachment_list::prepare(const Treference_work& work, uint32_t section) {
  _work = work;
  return section == SECTION_BIBLE_TEXT;
}

bool Tverse_attachment_list::prepare(uint32_t section, uint32_t key) {
  _section = section;
  _key = key;
  if (key == NONE) return false;
  _offset = verse_attachment_offset(_work, section, key);
  return true;
}

bool Tverse_attachment_list::fetch(uint32_t& section, uint32_t& offset,
                                   std::vector<uint32_t>& codes) {
  if (_key == NONE) return false;
  Tuint_converter_base& c = *UintConverter;
  const uint32_t p = text_priority();
  section = _section;
  offset = _offset;
  codes = {c.encoded(INTERNAL_TEXT_TYPE, 12), c.encoded(PRIORITY, p), c.encoded(VERSE_FORMAT, 30),
           c.encoded(VERSE, _key),            c.encoded(PARAMETER, 0), c.encoded(INFIX, 0),
           c.encoded(PRIORITY, p)};
  // Without the study-notes work there is no icon to show (its id would not fit the code). A
  // notes work found damaged shows no icon: its own pane names the damage, and the Bible's text
  // stays readable.
  bool has_note = false;
  if (_note_reference_work != NONE && icon_id < ReferenceWorkManager->count() && CommentaryManager) {
    try {
      has_note = CommentaryManager->has_note(_key, _note_reference_work);
    } catch (const Xinvalid_data&) {
      has_note = false;
    }
  }
  if (has_note)
    codes.insert(codes.end(), {c.encoded(CONTROL, 13), c.encoded(PARAMETER, 0),
                               c.encoded(REFERENCE_WORK_ID, icon_id), c.encoded(BITMAP, icon_index)});
  _key = NONE;
  return true;
}
