#pragma once
// Windows of the toolkit as the program's routines need them: colour values as the program
// stores them, bringing a window to the front, and processing the window messages on request.
#include <QColor>
#include "platform/ui/export.h"
#include <cstdint>

class QWindow;

namespace platform::ui {

// A stored colour value: red in the low byte, then green and blue; with the high bit set, a
// system colour whose index is in the low byte, taken from the application's palette.
PLATFORM_UI_API QColor to_qcolor(uint32_t colour);
// The stored value of a colour (never a system colour).
PLATFORM_UI_API uint32_t colour_value(const QColor& colour);

// Shows a minimized window again and brings it to the front with the keyboard focus. Nothing
// for nullptr.
PLATFORM_UI_API void restore_window(QWindow* window);
PLATFORM_UI_API void bring_to_front(QWindow* window);

// The id of a window message registered by name: the same name gives the same id for the run, a
// new name a new one (from the toolkit's range of user event types); 0 when no id is left.
PLATFORM_UI_API uint32_t register_window_message(const char* name);

// Makes platform::process_messages run the application's pending events (when there is an
// application).
PLATFORM_UI_API void install_message_pump();

}  // namespace platform::ui
