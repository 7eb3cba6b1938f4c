#pragma once
// Where every copy command of the program ends: the copied text goes on the system clipboard as
// plain text, with its rich-text form as "text/rtf" and its program-format (compiler source)
// form under the program's own type, so that other programs paste whichever form they read and
// the program itself can paste its markup back.
//
// In append mode (the preference "Clipboard\Append") a copy adds to what the clipboard holds:
// the text after a CR LF (asked first while "Clipboard\Confirm append" is on), the rich text
// joined to the last copy's (Merge_RTF) and the program text after the last copy's and a CR LF.
//
// The program's texts are Windows-1252 bytes; the clipboard's plain text is the same text as
// UTF-8 (Qt's strings), the rich text and the program form keep their bytes as they are.
#include <string>

namespace app_core {

// The types under which the program's own form of a copy and its pictures are kept.
inline constexpr const char* PROGRAM_CLIPBOARD_FORMAT = "application/x-vldr";
inline constexpr const char* PROGRAM_BITMAP_CLIPBOARD_FORMAT = "application/x-vldr-bitmap";

// While set, copied text keeps its digits as they are (no blank is put between a digit and a
// letter that follows it).
extern bool Keep_Copy_Text;

// Copies the text (spaced by Space_After_Digits unless Keep_Copy_Text is set), replacing the
// clipboard's contents or, in append mode, adding to them (see above; a declined confirmation
// changes nothing). "Clipboard\Message" shows message 243 or 244 after a copy of some text. Then
// the text is read back as the last clipboard text, the rich and program forms are kept as the
// last copy's, the clear commands follow the clipboard, the copy is counted
// (Program_Status_Values().Clipboard_Count) and every window is told
// (VLDR_Message_Clipboard_Change_Notice). Raises std::runtime_error when there is no clipboard
// (no application running), leaving the copy state as it was.
void Copy_To_Clipboard(const std::string& text, const std::string& rtf = std::string(),
                       const std::string& program_text = std::string());

// Puts the last copy back as it was kept (its text, rich text and program form, appended copies
// included), replacing what the clipboard holds even in append mode; otherwise as a copy: the
// message, the count and the notice. False (and nothing done) when there is no kept text.
// Raises std::runtime_error when there is no clipboard.
bool Put_Back_Last_Copy();

// The clipboard's text (Windows-1252) as it stands now; empty without a clipboard.
std::string Clipboard_Text();

// The clipboard's text (Windows-1252) as read back after the last copy.
const std::string& Last_Clipboard_Text();
// The rich text and the program-format text of the last copy (joined with the earlier ones in
// append mode).
const std::string& Last_Copy_RTF();
const std::string& Last_Copy_Program_Text();
// Forgets the kept copy state (a test that starts again).
void Clear_Copy_State();

}  // namespace app_core
