#pragma once
// The file behind the test hooks that keep what the program shows in a file (VELDARO_PANE_DUMP,
// VELDARO_NOTE_EDIT_DUMP, VELDARO_SCREEN_DUMP, VELDARO_READING_VIEW): read back every interval and,
// when it changed, written whole beside the file and renamed into place, so that a reader never
// finds it missing or half written.
#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace kavrel {

// When the environment variable names a file: a timer owned by the parent asks the text every
// interval (milliseconds) and writes it when it changed (no text: nothing this time). Nothing
// when the variable is empty.
void Start_Dump_File(const char* variable, QObject* parent, int interval,
                     std::function<std::optional<std::string>()> text);

}  // namespace kavrel
