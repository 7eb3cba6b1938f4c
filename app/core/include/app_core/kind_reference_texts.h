#pragma once
// The text of a key of some data kind, as the dispatcher keeps it for the current context and the
// panes show it: through the work's own key texts when a work is given, through the Bible
// information service otherwise.
#include <cstdint>
#include <string>

class Tgeneric_reference_api;

namespace app_core {

// The longest text Generic_Reference_Text gives.
inline constexpr uint32_t MAXIMUM_GENERIC_REFERENCE_TEXT = 511;

// The engine reference's own text in the abbreviation style (the place in its section's terms,
// without the work's name or offsets), cut to its first 511 characters; "" without a reference.
// Errors of the engine's text form pass on.
std::string Generic_Reference_Text(uint32_t style, Tgeneric_reference_api* reference);

// A work of 0 or more (a catalogue index): the work's key text of that kind ("" for an index
// outside the catalogue). A negative work: key -1 gives ""; the Bible, interlinear and treasury
// kinds give the verse's reference text, the commentary-book kind the book's name, the
// commentary-chapter kind the chapter's text, the lexicon kind the key's Strong's number ("NT:25");
// the other kinds give "" (their keys mean nothing without a work). Errors of the Bible
// information service and of the engine give "".
std::string Reference_Text_For_Kind(int32_t work, uint8_t kind, int32_t key);
// An index below -1: the work's dictionary key text of that index (a marker name); otherwise
// entry `index` of the work's dictionary entries; "" when there is none.
std::string Key_Text_Of_Index(int32_t work, int32_t index);
// The key of a reference text for the kind. Without a work (-1): the Bible, commentary, book and
// chapter commentary, interlinear and treasury kinds read a valid verse or verse range as the key
// of its first verse; the Englishman's and lexicon kinds read one Strong's number ("NT:25"); every
// other kind (the verse commentary included) gives -1. With a work (a catalogue index): the verse
// commentary kind gives Commentary_Key_For_Text; otherwise a text that is an integer is that
// key, the Bible-related kinds read a verse as above, the lexicon a Strong's number, and the kinds
// whose keys are names look the text up in the work's table of them (the dictionary's entries,
// the encyclopedia's topics, the map, photo, timeline and song names). -1 when the text does not
// parse or the work is outside the catalogue.
int32_t Parse_Reference_For_Kind(const std::string& text, int32_t work, uint8_t kind);

}  // namespace app_core
