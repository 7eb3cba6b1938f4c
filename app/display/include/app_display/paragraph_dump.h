#pragma once
// What a paragraph's exception report writes: its listing (its debug listing's 24 lines) and the
// dump of its buffer, one line per position, appended to a file.
#include <cstdint>
#include <string>
#include <vector>

namespace display {

class TParagraph;

std::vector<std::string> Paragraph_Listing(TParagraph& paragraph);
// The position, a blank and either the character in double quotes with its code, or the object
// type's name, with ": " and the alignment, tag type, value, decoration or embedding type for
// the codes that carry one.
std::string Describe_Position(TParagraph& paragraph, int32_t position);
// Appends one line per position to the file (a Windows path; never written through a link at
// its name): the logical offset and the position (width 4, then " ($" + hex + ") "), the
// position's description, a tag's data, type, value and offset, every code's index, and for a
// nested display its sizing followed by the dump of its first paragraph, one level deeper
// (running line number first, 26 more blanks of indentation). Then " - End of Paragraph -". The
// dump is appended whole, or not at all when the file cannot be written.
void Dump_Buffer(TParagraph& paragraph, const std::string& file);
// The lines Dump_Buffer appends, the end line included.
std::vector<std::string> Buffer_Dump_Lines(TParagraph& paragraph);
// Appends the lines, each ended by CR LF, as Dump_Buffer does.
void Append_Dump(const std::vector<std::string>& lines, const std::string& file);
// The name of an object type ("OT_Font").
const char* Object_Type_Name(int type);

}  // namespace display
