#pragma once
// The sizes the program's controls read from the system (scroll bars, captions, frames, menus,
// the screen), by their Windows numbers, and the system's warning beep. The sizes of parts come
// from the toolkit's style, read once on first use; the screen's from the primary screen each
// time.
#include <cstdint>
#include <functional>

namespace display {

enum TSystem_Metric : int32_t {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,      // width of a vertical scroll bar
  SM_CYHSCROLL = 3,      // height of a horizontal scroll bar
  SM_CYCAPTION = 4,      // height of a window's caption
  SM_CXDLGFRAME = 7,     // a dialog's frame
  SM_CYDLGFRAME = 8,
  SM_CYVTHUMB = 9,       // the standard thumb of a vertical bar
  SM_CXHTHUMB = 10,      // and of a horizontal one
  SM_CYMENU = 15,        // a menu line
  SM_CXFULLSCREEN = 16,  // the screen's area for windows
  SM_CYFULLSCREEN = 17,
  SM_CYVSCROLL = 20,     // the arrow button of a vertical bar
  SM_CXHSCROLL = 21,     // and of a horizontal one
  SM_CXSIZE = 30,        // a caption button
  SM_CYSIZE = 31,
  SM_CXFRAME = 32,       // a sizable window's frame
  SM_CYFRAME = 33,
};

// The metric; 0 for a number not listed above.
int32_t System_Metric(int32_t which);

// The warning beep (the application's beep), or the hook while one is set.
void Message_Beep();
// Replaces the beep, for tests that count beeps; an empty function restores the beep.
void Set_Beep_Hook(std::function<void()> hook);

}  // namespace display
