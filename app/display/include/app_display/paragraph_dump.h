#pragma once
// What a paragraph's exception report writes: its listing (one line per field, as its debug
// listing names the fields) and the dump of its buffer, one line per position, appended to a
// file.
#include <string>
#include <vector>

namespace display {

class TParagraph;

std::vector<std::string> Paragraph_Listing(TParagraph& paragraph);
// The position's offset, a blank and either the character in double quotes with its code, or
// the object type's name.
std::string Describe_Position(TParagraph& paragraph, int32_t position);
// Appends one line per position to the file (a Windows path), then " - End of Paragraph -". A
// failing write ends the dump.
void Dump_Buffer(TParagraph& paragraph, const std::string& file);
// The name of an object type ("OT_Font").
const char* Object_Type_Name(int type);

}  // namespace display
