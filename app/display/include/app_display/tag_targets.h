#pragma once
// Following a hypertext tag: where a tag that a render interface received leads. Panes use it
// when the user follows a link. A stored tag is outside input: a value whose work or key lies
// outside its table gives key -1, and no table is read past its end.
#include <cstdint>

#include "engine_api/tag.h"

namespace app_core {
class TVLDR_Reference;
}

namespace display {

class TGeneric_Iterator;

// Where a tag leads: the work (catalogue index; -2 the shower's own), the data kind, the key (-1
// none) and an offset inside the key.
struct TTag_Target {
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Key = -1;
  int32_t Offset = 0;
};

// The target of a tag shown by the iterator: it starts as (the tag's work, DK_Unknown, the tag's
// value, 0) and each tag type changes it as the .cpp's table says; the types not listed there
// keep it.
TTag_Target Resolve_Tag(TGeneric_Iterator& iterator, const Ttag& tag);
// Sets the reference to the tag's target: its work (none for a work outside the catalogue), its
// kind, and the resolved key as both first and last key. The resolved offset is not used.
void Tag_To_Reference(TGeneric_Iterator& iterator, const Ttag& tag, app_core::TVLDR_Reference& reference);

}  // namespace display
