#pragma once
// Program-wide flags that many parts of the program read.
namespace app_core {

// Set when the main window closes, when its window cannot be created, when building the
// catalogue fails, and while a window moves its panes between tabs and the side-by-side layout.
extern bool Shutting_Down;
// Set while a dialog of the program is shown modally.
extern bool Modal_Dialog_Active;
// Set by the automation methods: while it is set, the program leaves its global objects to the
// end of the process instead of freeing them when its units shut down.
extern bool Driven_By_Automation;
// Set by whoever changed the menu bar; the main window's next idle pass redraws it and clears it.
extern bool Menu_Bar_Redraw_Pending;

}  // namespace app_core
