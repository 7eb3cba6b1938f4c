#pragma once
// Automatic tagging of the Bible references in a study note's compiler text, through the
// engine's mark tool, which works on files: the text is written to a new temporary source file,
// marked in place and read back.
//
// The file is made with mkstemps ("VLDR" + six random characters + ".KTX") in the user's own
// folder "vldr-<uid>" of the temporary directory, made with mode 0700 and refused unless it is a
// directory (no link) owned by the user that nobody else may enter. The file, the mark tool's
// work file (".TMP") and its backup (".OLD") are removed on every path, a failed one included.
#include <string>

namespace app_script {

// The text with its Bible references tagged; the text as given when tagging failed: message 1269
// with the system's error text when the file cannot be made or read back, 1270 when it cannot be
// written or read whole (help context 29007).
std::string Tag_Bible_Verses(const std::string& text);

// The text with each stretch that automatic tagging passes over (BEGIN_AUTOTAG_DISABLE to
// END_AUTOTAG_DISABLE) closed at the end of every line it reaches past and opened again on the
// next line, after the line's paragraph tag: the mark tool reads a line at a time and refuses a
// line that opens a stretch it does not close (a heading split by Return leaves one so).
std::string Autotag_Stretches_By_Line(const std::string& text);

// The private folder the tagging files go into, made when missing; "" when it cannot be had
// safely.
std::string Private_Temp_Folder();

}  // namespace app_script
