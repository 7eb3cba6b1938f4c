#pragma once
// Look-ups of catalogue entries by name, and the short names of the installed source-language
// works. Names compare ignoring letter case; scans go from index 0 up and the first match wins.
#include <cstdint>
#include <string>

namespace app_core {

// The first entry whose short name equals the text; -1 when none.
int32_t Find_Reference_Work_By_Short_Name(const std::string& text);
// The first entry whose full name equals the text; else Find_Reference_Work_By_Short_Name.
int32_t Find_Reference_Work(const std::string& text);
// "NA27 (Interlinear)", else "UBS (Mapping)", of the first one installed that offers the
// interlinear kind; "" when none.
std::string Greek_Interlinear_Name();
// "NA27 (Transliterated)", else "UBS (Transliterated)", when installed; "".
std::string Greek_Transliterated_Name();
// "BHS (Mapping)" whenever installed, else "BHS (Interlinear)" when it offers the interlinear
// kind; "".
std::string Hebrew_Interlinear_Name();
// The position of the text in the work's topic-name table; -1 when the table or the text is
// missing.
int32_t Find_In_Work_String_Table(int32_t work, const std::string& text);

}  // namespace app_core
