#pragma once
// The program's plain message box, installed as the platform's box handler: libraries ask their
// questions through platform::message_box with Windows-style button flags, and the answer is the
// button the user pressed.
#include <cstdint>

namespace kavrel {

// A real box on a screen with the buttons, icon and default button that the flags name; without a
// screen (the offscreen platform) the platform's headless box, which writes the text to standard
// error and answers at once.
int Plain_Box(const char* text, const char* caption, uint32_t flags);

// The real box alone: shown modally, answering the pressed button's id (IDYES, IDNO, ...). A box
// closed without a button answers Cancel when it has one, else its default button.
int Shown_Box(const char* text, const char* caption, uint32_t flags);

}  // namespace kavrel
