#pragma once
// The main program's numbered message table and its language file.
//
// Every text the main program shows its user is a numbered message with an English default and
// one accessor (message_accessors.h, made from data/messages/messages_en.txt). The language file
// VLDR.VLG in the program folder may replace any of them:
//
//   a text file of lines; line n (the first line is line 0) is the text of message n. Lines end
//   with a line feed, optionally preceded by a carriage return. Within a line "~~~" stands for a
//   line break and becomes one carriage return (character 13). An empty line, a missing line and
//   the line of an unused number keep the English default; line 0 carries no message. The bytes
//   are taken as they stand (Windows-1252 like the defaults).
//
// Texts with variable parts carry the markers "$1" to "$3", filled by Substitute_1 to _3.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/export.h"
#include "foundation/message_accessors.h"

namespace foundation {

// The lines of the language file in file order (empty when none was read).
FOUNDATION_API const std::vector<std::string>& Language_Texts();

// Reads a language file of the layout above (any program's: the satellite programs keep message
// tables of their own) into lines, each "~~~" already a carriage return. False, with no lines,
// when the file cannot be opened; a read error keeps the lines read before it.
FOUNDATION_API bool Read_Language_File(std::string_view path, std::vector<std::string>& lines);
// Message n of such lines: line n when there is one and it is not empty, otherwise the default.
FOUNDATION_API std::string Language_Line(const std::vector<std::string>& lines, int32_t number,
                                         std::string_view default_text);

// Current_Language := the language in upper case; then the language file is read again. The
// language plays no part in the file name. A name that could not stand as one part of a settings
// path ("", ".", "..", or holding "\" or "/") is taken as "English".
FOUNDATION_API void Load_Language_Texts(std::string_view language);

// The current text of a message: its line of the language file when there is one and it is not
// empty, otherwise the default.
FOUNDATION_API std::string Get_Text(int32_t number, std::string_view default_text);

// The file into which the editor library writes its exception reports (in the Windows folder).
FOUNDATION_API std::string Exception_File_Name();

// Replaces one occurrence of the marker: the first that is not directly followed by a second copy
// of the marker. Without such an occurrence the text comes back unchanged.
FOUNDATION_API std::string Substitute(std::string_view text, std::string_view marker,
                                      std::string_view value);
// Fill "$1", then "$2", ... each by one Substitute on the result of the step before.
FOUNDATION_API std::string Substitute_1(std::string_view text, std::string_view value1);
FOUNDATION_API std::string Substitute_2(std::string_view text, std::string_view value1,
                                        std::string_view value2);
FOUNDATION_API std::string Substitute_3(std::string_view text, std::string_view value1,
                                        std::string_view value2, std::string_view value3);
FOUNDATION_API std::string Substitute_4(std::string_view text, std::string_view value1,
                                        std::string_view value2, std::string_view value3,
                                        std::string_view value4);

// Unit start: the option "L|ANGUAGE" is taken out of the start-up argument text (English when it
// is absent or empty) and the language file is read. Unit end: the lines are dropped.
FOUNDATION_API void Message_Table_Initialize_Unit();
FOUNDATION_API void Message_Table_Finalize_Unit();

}  // namespace foundation
