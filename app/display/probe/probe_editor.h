#pragma once
// display_probe --edit: a text file in an editor window, keys played into it as a person types
// them, the file written back on request, and a picture of the window.
#include <string>

// Key script: characters type themselves; a name in braces presses that key, with "Ctrl+",
// "Shift+" and "Alt+" before it as needed: {Enter} {Tab} {Backspace} {Delete} {Esc} {Left}
// {Right} {Up} {Down} {Home} {End} {PageUp} {PageDown} {Ctrl+K} ... "{{" types "{".
// The editor's keys: the arrows, Home and End move the caret, Ctrl+Home and Ctrl+End go to the
// top and the bottom, Delete deletes, Ctrl+K then B starts a selection at the caret and Ctrl+K
// then K extends it to the caret; other keys are typed.
//
// Prints "paragraphs N", "lines N", "caret PARAGRAPH OFFSET", "selection TEXT" (when one is
// active), "saved RESULT" with --save (the I/O result, 0 = written), "png FILE"; exit status 0,
// or 2 with one line on standard error.
int Edit_File(const std::string& file, const std::string& keys, bool save, int width, int height,
              const std::string& png);
