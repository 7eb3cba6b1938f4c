#pragma once
// Grammatical parsing codes of Greek words, decoded into readable lines.
//
// A code is a string of letters and digits: its first character names the part of speech and the
// characters after it its properties (see parsing_decoder.cpp for the letters). The code is read
// as if padded with blanks to 9 characters. An unknown gender, number or case letter gives an
// empty line in its place; an unknown letter of any other property adds no line. Codes come from
// stored tags and are outside input: every letter is looked up, nothing is read past the code.
//
// A tag may hold several codes, separated by characters that are neither letters, digits, blank
// nor underscore: "{" says that what follows is how the word is used ("Used as"), "|" that the
// text allows another parsing ("Variant"); each following code is set off by a "-" line.
#include <string>
#include <vector>

namespace app_script {

// Appends the lines of one code.
void Decode_Parsing(const std::string& code, std::vector<std::string>& lines);

// Appends the lines of every code of a tag's text (already filtered, see Filter_Parsing_Text).
void Decode_Parsing_Codes(const std::string& text, std::vector<std::string>& lines);

// A parsings tag's text made ready for decoding: bit 7 of every character cleared, blanks, tabs
// and control characters removed.
std::string Filter_Parsing_Text(const std::string& text);

}  // namespace app_script
