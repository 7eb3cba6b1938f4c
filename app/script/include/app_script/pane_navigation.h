#pragma once
// Stepping through a list of hits by tag type: the next and prior tag commands of a pane whose
// content is a hit list move to the next (previous) hit whose data kind goes with the tag type.
#include <cstdint>
#include <vector>

#include "engine_api/tag.h"

namespace app_script {

// The data kind of a hit that a tag type steps over: TAG_BOOKS 7, TAG_CHAPTERS 8, TAG_HELP 15,
// TAG_OUTLINE 5, TAG_STRONGS_NUM 17, TAG_TOPICS 11, TAG_VERSES 3, TAG_PHOTO 23, TAG_LOCATION 21,
// TAG_DATE_RANGE 31, TAG_MACRO 20, TAG_SCRIPT 25, TAG_FOOTNOTE and TAG_FOOTNOTE_KEY 13; any other
// type 0.
uint8_t Hit_Kind_Of_Tag(Ttag_type type);

// The index of the next (previous) hit after (before) the current one whose kind goes with the
// tag type; from -1 the search starts at the first (last) hit. No such hit: the current index.
int32_t Step_Hit_Of_Tag(const std::vector<uint8_t>& hit_kinds, int32_t current, Ttag_type type, bool forward);

}  // namespace app_script
