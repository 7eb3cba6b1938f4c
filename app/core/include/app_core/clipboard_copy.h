#pragma once
// Where every copy command of the program ends: the copied text goes on the system clipboard as
// plain text, with its rich-text form as "text/rtf" and its program-format (compiler source)
// form under the program's own type, so that other programs paste whichever form they read and
// the program itself can paste its markup back.
//
// The program's texts are Windows-1252 bytes; the clipboard's plain text is the same text as
// UTF-8 (Qt's strings), the rich text and the program form keep their bytes as they are.
//
// Left for the append mode (adding to what the clipboard holds, with its confirmation and the
// merge of the rich texts): copies always replace the clipboard's contents here.
#include <string>

namespace app_core {

// The type under which the program's own form of a copy is kept.
inline constexpr const char* PROGRAM_CLIPBOARD_FORMAT = "application/x-veldaro-markup";

// Puts the text (and the non-empty rich and program forms beside it) on the clipboard, reads the
// text back as the last clipboard text, keeps the rich and program forms of this copy and counts
// the copy (Program_Status_Values().Clipboard_Count). Raises std::runtime_error when there is no
// clipboard (no application running), leaving the copy state as it was.
void Copy_To_Clipboard(const std::string& text, const std::string& rtf = std::string(),
                       const std::string& program_text = std::string());

// The clipboard's text (Windows-1252) as read back after the last copy.
const std::string& Last_Clipboard_Text();
// The rich text and the program-format text of the last copy.
const std::string& Last_Copy_RTF();
const std::string& Last_Copy_Program_Text();

}  // namespace app_core
