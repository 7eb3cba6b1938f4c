/*
 * Turns a tag type into a data kind and uses it to find the nearest hit of that kind before or
 * after a position in a hit list.
 */
#include "app_script/pane_navigation.h"

#include "foundation/data_kinds.h"

namespace app_script {

uint8_t Hit_Kind_Of_Tag(Ttag_type type) {
  using namespace foundation;
  switch (type) {
    case TAG_BOOKS: return DK_Commentary_Book;
    case TAG_CHAPTERS: return DK_Commentary_Chapter;
    case TAG_HELP: return DK_Help;
    case TAG_OUTLINE: return DK_Book;
    case TAG_STRONGS_NUM: return DK_Lexicon;
    case TAG_TOPICS: return DK_Encyclopedia;
    case TAG_VERSES: return DK_Bible;
    case TAG_PHOTO: return DK_Photo;
    case TAG_LOCATION: return DK_Map;
    case TAG_DATE_RANGE: return DK_Timeline;
    case TAG_MACRO: return DK_Macro;
    case TAG_SCRIPT: return DK_Script;
    case TAG_FOOTNOTE:
    case TAG_FOOTNOTE_KEY: return DK_Footnote;
    default: return 0;
  }
}

int32_t Step_Hit_Of_Tag(const std::vector<uint8_t>& hit_kinds, int32_t current, Ttag_type type, bool forward) {
  const uint8_t kind = Hit_Kind_Of_Tag(type);
  const int32_t count = int32_t(hit_kinds.size());
  if (forward) {
    // A negative current means no hit yet, so the search starts at index 0.
    for (int32_t i = current < 0 ? 0 : current + 1; i < count; ++i)
      if (hit_kinds[size_t(i)] == kind) return i;
  } else {
    // A negative or too large current starts at the last hit; otherwise current itself is skipped,
    // so from 2 the search begins at 1.
    for (int32_t i = (current < 0 || current > count) ? count - 1 : current - 1; i >= 0; --i)
      if (hit_kinds[size_t(i)] == kind) return i;
  }
  // No wrapping: without a match the caller gets current back unchanged, even when it is negative.
  return current;
}

}  // namespace app_script
