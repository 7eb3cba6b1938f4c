#pragma once
// The rich-text form of a plain copied text, for the clipboard's "text/rtf": one document in the
// program's code page (Windows-1252) with one font, each line a paragraph.
#include <string>

namespace app_core {

// The text as a rich-text document: "{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Times New
// Roman;}}\f0\fs24 ", then the text with every CR LF, lone CR or lone LF written "\par" and a
// line end, a tab "\tab ", "\", "{" and "}" escaped with a backslash, a byte from 0x80 up as
// "\'" and two lower-case hexadecimal digits, other control characters left out; then "}".
std::string Plain_Rich_Text(const std::string& text);

}  // namespace app_core
