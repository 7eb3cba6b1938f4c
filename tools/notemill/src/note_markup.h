#pragma once
// The note editor's markup into compiler source markup.
#include <string>
#include <string_view>

namespace notemill {

// A tag whose content is a Bible reference ending in a verse or chapter number becomes a BIBLE
// tag in angle brackets ("<Rom. 8:28>" -> "<BIBLE:Rom 8:28>"); every other tag becomes its text
// in braces ("<b>" -> "{b}"). "#" is dropped, TAB becomes four blanks, CR LF becomes LF.
std::string convert_note_text(std::string_view note);

}  // namespace notemill
