// The text form of a generic reference: the place in the section's own terms (a verse, a
// chapter, an entry name, a Strong's number, ...), with the work's short name in front and the
// offsets behind when the caller asks for them.
#include <cstring>

#include "engine_api/exceptions.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/generic_reference.h"
#include "engine_refs/strongs.h"
#include "engine_refs/text.h"
#include "engine_refs/verse_range.h"
#include "kvutil/strtable.h"

namespace {

// Size of the buffer a name record is read into.
constexpr uint32_t NAME_RECORD_SIZE = 200;

std::string signed_decimal(uint32_t n) { return std::to_string(int32_t(n)); }

std::string offset_text(uint32_t offset) {
  return offset == Tkey_offset::END_OFFSET ? "end" : refs_text::decimal(offset);
}

// The names of the sections written in the text-section form.
const char* text_section_name(uint32_t section) {
  switch (section) {
    case SECTION_BIBLE_FOOTNOTES: return "BIBLE_FOOTNOTES";
    case SECTION_GENERAL_TEXT: return "GENERAL_TEXT";
    case SECTION_HELP_TEXT: return "HELP_TEXT";
    case SECTION_TOPIC_EQUALITY: return "TOPIC_EQUALITY";
    case SECTION_TOPIC_INCLUDES: return "TOPIC_INCLUDES";
    case SECTION_TOPIC_LIST: return "TOPIC_LIST";
    default: return nullptr;
  }
}

// The section whose name records name the places of a section, or INVALID_SECTION.
uint32_t names_section_of(uint32_t section) {
  switch (section) {
    case SECTION_MAP_DATA:
    case SECTION_MAP_TEXT: return SECTION_MAP_NAMES;
    case SECTION_PHOTO_DATA:
    case SECTION_PHOTO_TEXT: return SECTION_PHOTO_NAMES;
    case SECTION_TIMELINE_DATA: return SECTION_TIMELINE_NAMES;
    case SECTION_SONG_MUSIC:
    case SECTION_SONG_TEXT: return SECTION_SONG_NAMES;
    default: return INVALID_SECTION;
  }
}

}  // namespace

std::string Tgeneric_reference::format_output(const char* section_name, bool show_work) const {
  std::string text;
  if (show_work && ref_work != UNQUALIFIED_REFERENCE_WORK)
    text = installed_works().short_name(ref_work) + "#";
  text += section_name;
  text += ":(" + signed_decimal(_first.key) + "," + signed_decimal(_first.offset) + "), (" +
          signed_decimal(_last.key) + "," + signed_decimal(_last.offset) + ")";
  return text;
}

// A name record up to its first NUL; a missing record gives no text, one without a NUL in its
// first 200 bytes gives those bytes.
std::string Tgeneric_reference::name_record(uint32_t names_section) const {
  char buffer[NAME_RECORD_SIZE] = {};
  if (!installed_works().read(ref_work, names_section, _first.key, buffer, NAME_RECORD_SIZE))
    return std::string();
  return std::string(buffer, strnlen(buffer, NAME_RECORD_SIZE));
}

std::string Tgeneric_reference::place_text(uint32_t style, bool show_work) const {
  Tinstalled_works& works = installed_works();
  if (const char* name = text_section_name(_section)) return format_output(name, show_work);
  const uint32_t names_section = names_section_of(_section);
  if (names_section != INVALID_SECTION || _section == SECTION_FOOTNOTE_TEXT) {
    // These name the work whenever asked, the unqualified id included.
    std::string text = show_work ? works.short_name(ref_work) + "#" : std::string();
    if (_section == SECTION_FOOTNOTE_TEXT) return text + signed_decimal(_first.key);
    return text + name_record(names_section);
  }

  // The work's name goes first for the sections below only; any other section has no text.
  const auto prefix = [&] {
    return show_work && ref_work != UNQUALIFIED_REFERENCE_WORK ? works.short_name(ref_work) + "#"
                                                     : std::string();
  };
  switch (_section) {
    case SECTION_BIBLE_TEXT:
    case SECTION_ENGLISHMANS:
      if (_first.key == _last.key) return prefix() + Tbible_verse(_first.key).as_string(style);
      return prefix() + Tverse_range(_first.key, _last.key).as_text(style);
    case SECTION_BOOK_COMMENTARY:
      return prefix() + Tbible_book(_first.key).as_string(style);
    case SECTION_CHAPTER_COMMENTARY:
      return prefix() + Tbible_chapter(_first.key).as_string(style);
    case SECTION_DICTIONARY_TEXT: {
      Tstrtable_base* entries = works.string_table(ref_work, SECTION_DICTIONARY_ENTRIES);
      const char* entry =
          entries && entries->has_index(_first.key) ? entries->address(_first.key) : nullptr;
      return prefix() + (entry ? entry : "");
    }
    case SECTION_OUTLINE_TEXT: {
      std::string title;
      if (!works.outline_title(ref_work, _first.key, title)) title = "[ERROR]";
      return prefix() + title;
    }
    case SECTION_STRONGS_TEXT:
      if (_first.key != _last.key)
        throw Xinvalid_operation("Tgeneric_reference cannot handle a Strong's number range.");
      return prefix() + Tstrongs_number(_first.key).as_string(style);
    case SECTION_TOPIC_TEXT: {
      std::string name;
      works.topic_name(ref_work, _first.key, name);
      return prefix() + name;
    }
    case SECTION_VERSE_RANGE_COMMENTARY: {
      Tverse_range_base* range = works.key_to_verse_range(ref_work, _first.key);
      return prefix() + (range ? range->as_string(style) : "");
    }
    default:
      return std::string();
  }
}

std::string Tgeneric_reference::as_string(uint32_t style, bool show_work,
                                          bool show_offsets) const {
  std::string text = place_text(style, show_work);
  if (!show_offsets) return text;
  text += "[";
  if (_first.offset == 0 && _last.offset == Tkey_offset::END_OFFSET)
    text += "all";
  else if (_first.offset == Tkey_offset::END_OFFSET && _last.offset == Tkey_offset::END_OFFSET)
    text += "end";
  else
    text += offset_text(_first.offset) + "-" + offset_text(_last.offset);
  return text + "]";
}
