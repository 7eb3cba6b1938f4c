#pragma once
// The test hook VELDARO_SNAPSHOT_REFERENCE_BAR=FILE: once the start-up work is done, the toolbar
// that holds the verse box of the current pane's template (without one, of the first shown pane
// whose template has a verse box) is grabbed into FILE (a PNG) once the program has entered that
// pane (the keyboard focus came to it and the program was idle: the pane is active and the boxes
// serve it; two seconds at most are waited for it), and the message log (Windows) gets the line
//   Reference bar of TEMPLATE: work box "TEXT", key box "TEXT"
// with "none" for a box the template has not. Without such a pane the line says
// "Reference bar: none" and no picture is made.
#include <string>

namespace app_script {
class TScript_Class;
}

namespace kavrel {

// The template of the current pane when it has a verse box, else of the first shown pane whose
// template has one; nullptr when none has.
const app_script::TScript_Class* Reference_Bar_Template();

// False when no picture was written.
bool Save_Reference_Bar_Picture(const std::string& file);

}  // namespace kavrel
