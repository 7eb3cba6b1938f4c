#pragma once
// Program-wide flags that many parts of the program read.
namespace app_core {

// Set when the main window closes, when its window cannot be created, when building the
// catalogue fails, and while a window moves its panes between tabs and the side-by-side layout.
extern bool Shutting_Down;
// Set while a dialog of the program is shown modally.
extern bool Modal_Dialog_Active;

}  // namespace app_core
