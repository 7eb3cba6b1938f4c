#pragma once
// The copy commands' texts on the clipboard in their fixed shape: an optional heading, the text
// and the line naming the work it came from; verse ranges as numbered verses (at most 705);
// pictures as bitmaps.
#include <cstdint>
#include <string>

class QImage;

namespace app_core {

class TVLDR_Reference;

// The heading argument that asks for the heading to be computed from the key.
inline const std::string COMPUTED_HEADING(1, '\0');

// Copies the key's text of the work and kind (with language tags while "Include Language Tags"
// is on): CR LF, the heading (when not empty; COMPUTED_HEADING gives the key's reference text
// with its script markers) and CR LF, the text, the work's source line and CR LF, with its rich
// text (Plain_Rich_Text). A key without text copies its picture (Render_Section_Bitmap, then
// Copy_Bitmap_To_Clipboard); one without a picture either copies nothing. Answers whether
// something was copied.
bool Copy_Reference_To_Clipboard(int32_t work, uint8_t kind, uint32_t key, const std::string& heading);

// Copies the verse range's text of the work (Verse_Range_Text_For_Work) followed by CR LF, with
// its rich text (Plain_Rich_Text). A text that is no verse range copies nothing and is an
// application error: the text and message 395.
void Copy_Verse_Range_To_Clipboard(int32_t work, const std::string& reference);

// Copies the verses of a reference value (Verse_Range_Copy_Text from its first to its last key,
// headed by its reference text in the default abbreviation style) followed by CR LF, with its
// rich text. The verses come from the value's work, or, for a value without a work in the
// catalogue, from the default work of its data kind; none there raises std::out_of_range.
void Copy_Reference_Value_To_Clipboard(TVLDR_Reference& reference);

// Puts the picture on the clipboard (as an image and as PNG bytes under the program's picture
// type) and keeps a copy of it as the last copied picture. While "Clipboard\Message" is on and
// the clipboard holds a picture, asks first (message 258, help context 5200, "Don't ask this
// question again"); any answer but Yes copies nothing, and a ticked box turns the question off
// (stored as preference 115). Answers whether the picture was copied. Raises
// std::runtime_error when there is no clipboard.
bool Copy_Bitmap_To_Clipboard(const QImage& picture);
// The picture last copied; a null image when none.
const QImage& Last_Copied_Bitmap();

}  // namespace app_core
