#pragma once
// Where a search hit lies in a key as the program shows it: the key rendered with the hits'
// highlight into an editor that nobody sees, and the place of the first hit's tag there.
#include <cstdint>

namespace app_core {
class TSearch_Hit_List;
}

namespace display {

// Renders the key of the work (catalogue index) for the data kind into a hidden editor wrapper
// (a child of the main window when there is one) through the work's section iterator, with the
// engine's search attachment list of the hits attached, and answers the editor's text position
// (paragraph in the high 16 bits, offset in the low) of the first search-item tag
// (TAG_SEARCH_ITEM). -1 when no hit of the list lies in the key, and for a work outside the
// catalogue. The editor, the iterator and the attachment list are released before it returns.
int32_t Locate_Attachment_In_Key(int32_t work, uint8_t kind, uint32_t key, app_core::TSearch_Hit_List& hits);

}  // namespace display
