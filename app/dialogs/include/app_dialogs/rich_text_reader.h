#pragma once
// Reading a rich-text (RTF) file's text into a text document, for the start-up hints: the text
// with its paragraphs (\par), line breaks (\line), tabs (\tab), bold (\b), italic (\i), underline
// (\ul, ended by \ulnone or \ul0), font size (\fs, in half points) and \plain; characters given
// by code (\'hh in the program's code page Windows-1252, \uN with the \ucN stand-in characters
// that follow it skipped) and the escaped "\\", "\{", "\}". Groups keep their formatting to
// themselves. The font, colour and style tables, the document information, pictures and every
// group marked "\*" are left out, as are all other control words.
#include <string>

class QTextDocument;

namespace app_dialogs {

// Replaces the document's content with the text of the rich-text bytes. Unbalanced braces and a
// text cut short end the reading where they stand; nothing raises.
void Read_Rich_Text(const std::string& rtf, QTextDocument& document);

}  // namespace app_dialogs
