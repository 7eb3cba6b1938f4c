#pragma once
// script_probe --panes: a document window of panes over the installed works, saved as a picture.
#include <string>

namespace script_probe {

// LAYOUT: panes separated by "|", each "WORK=KEYS" (a work's short, work or full name and a range
// as the probes read ranges: "John 3", "G26", a dictionary name); "tabs:" in front shows them on
// tabs, "popup:" gives the first pane its popup panel. Prints "pane <work> <caption> <left> <top>
// <width> <height>" per pane and "png <file>"; the exit status is 0, or 1 when the engine, a work
// or a range cannot be found or the picture cannot be written.
int Show_Panes(const std::string& spec, const std::string& png);

}  // namespace script_probe
