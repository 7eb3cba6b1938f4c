#pragma once
// The copy commands of a program editor: a paragraph's (or the current entry's) text, and the
// current entry selected whole, each on the clipboard with its heading and the line naming the
// work it came from. The text goes as plain text and as rich text (Plain_Rich_Text); the entry
// also in the program's own form (its compiler source, as the editor renders it).
#include <cstdint>
#include <string>

namespace display {

class TVLDR_Virtual_Editor;

// The key text of the editor: with an index from 0, the plain text of that paragraph (soft line
// ends ignored); with -1, the plain text of the paragraphs of the editor's current key (the key
// of its caret). Empty without an editor, without a data source, for an index past the last
// paragraph, and, with -1, when the current key lies outside the source's key range.
std::string Control_Key_Text(TVLDR_Virtual_Editor* editor, int32_t index);

// Copies the editor's key text (Control_Key_Text with the index) of the work (catalogue index):
// the heading and CR LF when the heading is not empty, then a tab, the key text, CR LF, the
// work's source line and CR LF. app_core::COMPUTED_HEADING asks for the reference text (with its
// script markers) of the editor's data kind at the paragraph's key (the current key for -1). An
// empty key text copies nothing; false then.
bool Copy_Key_To_Clipboard(int32_t work, TVLDR_Virtual_Editor* editor, int32_t index, const std::string& heading);

// When the editor's current key lies in its source's key range: selects the paragraphs of that
// key (selection 0) for the time of the copy, takes their plain text and their program form, and
// copies the heading (COMPUTED_HEADING as above), CR LF, the plain text, CR LF, the work's source
// line and CR LF, with the rich text and the program form. The selection the editor had is put
// back afterwards. False, with nothing copied, when there is nothing to select.
bool Copy_Selection_With_Source(TVLDR_Virtual_Editor* editor, int32_t work, const std::string& heading);

// Copies the footnotes of the key of the work (catalogue index) and kind, as the footnote pane
// does: a hidden editor shows them through a footnote iterator, and its whole plain text is put
// between message 1340 ("Footnotes for $1", $1 the key's reference text for the kind) with CR LF
// and CR LF, the work's source line and CR LF, as plain text only (no rich text, no program
// form). A key without footnotes copies nothing; false then.
bool Copy_Footnotes(int32_t work, uint8_t kind, uint32_t key);

}  // namespace display
