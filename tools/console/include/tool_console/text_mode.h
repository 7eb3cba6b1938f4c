#pragma once
// The console tools write their texts the way a text-mode stream of the original platform did:
// every line feed reaches the console or the file as CR LF (so a CR LF already in the text
// arrives as CR CR LF).
#include <string>
#include <string_view>

namespace tool_console {

// The text with every LF written as CR LF.
std::string Text_Mode(std::string_view text);

// Writes the text to standard output in text mode and flushes it.
void Console_Write(std::string_view text);

}  // namespace tool_console
