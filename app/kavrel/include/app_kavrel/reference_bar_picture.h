#pragma once
// The test hook VELDARO_SNAPSHOT_REFERENCE_BAR=FILE: once the start-up work is done, the toolbar
// that holds the verse box of the current pane's template (without one, of the first shown pane
// whose template has a verse box) is grabbed into FILE (a PNG) once that pane's editor is entered
// (as a click into its text would, so that the pane is active and the boxes serve it), and the
// message log (Windows) gets the line
//   Reference bar of TEMPLATE: work box "TEXT", key box "TEXT"
// with "none" for a box the template has not. Without such a pane the line says
// "Reference bar: none" and no picture is made.
#include <string>

namespace kavrel {

// False when no picture was written.
bool Save_Reference_Bar_Picture(const std::string& file);

}  // namespace kavrel
