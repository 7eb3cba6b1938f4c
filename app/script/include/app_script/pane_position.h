#pragma once
// Where a pane stands, as the automatic cross-reference feature (Pathmark) asks for it: the pane's
// own place, the place the tag at its caret points to, and the context the search is made in.
// The record lives in memory only; it is never stored or sent to another process.
//
// A tag is the four-word reference record of a dispatch (type, value, offset, work id); all zero
// is the empty tag.
#include <array>
#include <cstdint>

namespace app_script {

using TPosition_Tag = std::array<uint32_t, 4>;

struct TPane_Position {
  // Where the pane stands.
  struct TPlace {
    int32_t Work = -1;
    uint8_t Kind = 0;
    int32_t Key = 0;
    // Two words the pane leaves as the caller set them.
    uint32_t Reserved[2] = {0, 0};
    TPosition_Tag Tag{};
    int32_t Caret = 0;
  } Place;
  // What the tag at the caret (or the first tag of the second selection) points to.
  struct TTarget {
    int32_t Work = -1;
    uint8_t Kind = 0;
    int32_t Key = -1;
    TPosition_Tag Tag{};
    // The tag's offset within its paragraph.
    int32_t Tag_Offset = 0;
  } Target;
  // The context of the search.
  struct TContext {
    int32_t Work = -1;
    uint8_t Kind = 0;
    int32_t Key = 0;
    TPosition_Tag Tag{};
    int32_t Zero = 0;
  } Context;
};

}  // namespace app_script
