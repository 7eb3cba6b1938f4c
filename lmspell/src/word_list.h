#pragma once
// Lookup and insertion in a word-list text (the layout is described in lmspell/speller.h).
// The lists are kept as one string each and searched by a binary search over byte positions
// that snaps to line starts, so a lookup allocates nothing and insertion rebuilds the string once.
#include <cstddef>
#include <string>
#include <string_view>

namespace lmspell {

// Where the search for word ends, counted from 1: the start of the line equal to the word, or of
// the first line greater than it, or the text's length + 1 when the word is greater than all.
// 0 when the text is shorter than 2 bytes. Lines compare by unsigned byte value.
size_t Search_Position(std::string_view text, std::string_view word);

// Whether the word, exactly as given, is a line of the text.
bool In_Word_List(std::string_view text, std::string_view word);

// Inserts the word where it keeps the order; false when it was there already.
bool Insert_Word(std::string& text, std::string_view word);

}  // namespace lmspell
