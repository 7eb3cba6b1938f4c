#pragma once
// The contents windows of a paragraph's buffer, opened from the buffer's "Contents" listing item:
// "Paragraph buffer contents", a grid with one cell per position (its description), a "Save"
// button below that appends the buffer's dump to C:\BUFFER.TXT, and beside it "Special Codes
// contents", the object index of each code position (empty for characters). Clicking a cell of
// the first grid opens a window on the object of that code: a font's information, a colour, a
// brush, a picture, a tag's or an indent's fields.
//
// The windows show the paragraph as it was when they opened: what they show and what "Save"
// writes is taken then, so a paragraph freed meanwhile is never read.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

namespace display {

class TGrid_Window;
class TParagraph;

// Closes the open pair, then opens the two windows over the paragraph at the screen's top left.
void Show_Contents(TParagraph& paragraph);
// The open windows; nullptr when closed.
TGrid_Window* Paragraph_Contents_Window();
TGrid_Window* Special_Codes_Window();
// The file "Save" appends to.
inline constexpr const char* BUFFER_DUMP_FILE = "C:\\BUFFER.TXT";

}  // namespace display
