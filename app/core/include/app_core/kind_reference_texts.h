#pragma once
// The text of a key of some data kind, as the dispatcher keeps it for the current context and the
// panes show it: through the work's own key texts when a work is given, through the Bible
// information service otherwise.
#include <cstdint>
#include <string>

namespace app_core {

// A work of 0 or more (a catalogue index): the work's key text of that kind ("" for an index
// outside the catalogue). A negative work: key -1 gives ""; the Bible, interlinear and treasury
// kinds give the verse's reference text, the commentary-book kind the book's name, the
// commentary-chapter kind the chapter's text; the unknown and commentary-verse kinds give "", and
// so, for now, do the other kinds (their reference values without a work are not made yet).
// Errors of the Bible information service give "".
std::string Reference_Text_For_Kind(int32_t work, uint8_t kind, int32_t key);
// An index below -1: the work's dictionary key text of that index (a marker name); otherwise
// entry `index` of the work's dictionary entries; "" when there is none.
std::string Key_Text_Of_Index(int32_t work, int32_t index);

}  // namespace app_core
