#pragma once
// Keys carried from one data kind to another: a Bible verse to the commentary on its book,
// chapter or verse range and back. Book and chapter commentary keys are the Bible information's
// book and chapter keys; verse commentary keys are the commentary work's own keys of its verse
// ranges.
#include <cstdint>
#include <string>

class Tuint_array_api_base;

namespace app_core {

// The key of the source kind (in the source work, a catalogue index) in the target kind (in the
// target work); -1 when the kinds are not convertible (Kinds_Convertible). A kind that does not
// convert to the Bible keeps the key; otherwise the key is brought to its first verse and from
// there to the target kind's key of that verse: its book, its chapter, or the target work's key
// of the verse's text.
int32_t Convert_Key_Kind(int32_t source_work, uint8_t source_kind, int32_t key, int32_t target_work,
                         uint8_t target_kind);

// The key of the commentary work's verse entry closest to the range text (Closest_Entry: the
// entry holding its first verse, else its last, else the last entry starting before it); -1 when
// the work has no verse commentary or the text names no verse range.
int32_t Commentary_Key_For_Text(int32_t work, const std::string& text);

// The engine's comparison code of two date ranges: 0 the first lies wholly before the second, 1
// it overlaps its start, 2 it lies inside, 3 it overlaps its end, 4 it lies wholly after, 5 it
// contains the second or either text is no valid range.
uint32_t Compare_Date_Ranges(const std::string& first, const std::string& second);
// A new engine unsigned-integer array holding the one value; the caller owns it and releases it
// through the engine.
Tuint_array_api_base* New_Uint_Array(uint32_t value);

}  // namespace app_core
