#pragma once
// The compiler program's texts: its own message table, numbered apart from the main program's,
// with built-in English texts. The language file VLDR.VLG beside the program may replace any of
// them (the layout of foundation/message_table.h: line n replaces message n when it is not
// empty, line 0 is not used, "~~~" stands for a line break). The language named by the option
// "L|ANGUAGE" is only recorded; it does not choose the file.
#include <cstdint>
#include <string>
#include <string_view>

namespace compiler {

// Numbers of the messages the program shows.
constexpr int32_t MSG_LOAD_FAILURE = 1;
constexpr int32_t MSG_ENGINE_CORRUPT = 2;
constexpr int32_t MSG_UNKNOWN_ERROR = 13;  // 13 to 19: the engine's error kinds 0 to 6
constexpr int32_t MSG_FIRST_COMMAND = 20;  // 20 to 25: the command names
constexpr int32_t MSG_FIRST_PROGRESS = 26;  // 26 to 31: the progress words
constexpr int32_t MSG_FIRST_KIND = 32;  // 32 to 35: the file kinds
constexpr int32_t MSG_INVALID_EXTENSION = 36;
constexpr int32_t MSG_EXPECTED_EXTENSION = 37;
constexpr int32_t MSG_ERROR = 38;
constexpr int32_t MSG_WARNING = 39;
constexpr int32_t MSG_DONE = 40;
constexpr int32_t MSG_ABORTED = 41;
constexpr int32_t MSG_EXCEPTION = 42;
constexpr int32_t MSG_MAKE_COMPLETE = 43;
constexpr int32_t MSG_STARTING = 44;
constexpr int32_t MSG_ABORT_PROCESS = 45;
constexpr int32_t MSG_PRIOR_DELETED = 46;
constexpr int32_t MSG_COMMAND_RUNNING = 63;
constexpr int32_t MSG_EXTENSION_FALLBACK = 64;
constexpr int32_t MSG_STEP_FAILED = 65;
constexpr int32_t MSG_MISSING_WORK_PATH = 1541;
constexpr int32_t MSG_NO_KAVREL_DAT = 1550;
constexpr int32_t MSG_NO_DATA_PATH = 1551;
constexpr int32_t MSG_START_ERROR = 1552;
constexpr int32_t MSG_NOT_A_WORK = 1553;

// The built-in English text of a message; empty for a number the table does not hold.
std::string_view Built_In_Text(int32_t number);

// Records the language (English when empty) and reads VLDR.VLG from the program's folder; a
// missing file leaves every message built in.
void Load_Language_Texts(std::string_view language);
// Reads the given language file instead (an empty name: none), for the tests.
void Load_Language_File(const std::string& path);
// Message n: its line of the language file when that is present and not empty, else built in.
std::string Text(int32_t number);

}  // namespace compiler
