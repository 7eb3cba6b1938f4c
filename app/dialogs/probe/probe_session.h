#pragma once
// The frame every pane-showing mode of script_probe runs in: the program's units started as a
// silent program, the global managers and the catalogue of the installation under
// LARKMOOR_ROOT, the pane parts and builders; all ended in reverse order afterwards.
#include <cstdint>
#include <functional>
#include <string>

namespace display {
class TAbstract_Virtual_Editor;
}

namespace script_probe {

// Prints "failed TEXT" on the standard output (flushed) and answers 1.
int Fail(const std::string& text);

// Runs body inside the frame and answers its status; a start that fails answers Fail of why
// and runs nothing.
int Run_With_Panes(const std::function<int()>& body);

// The editor's whole text, plain, a paragraph a line ("|" between paragraphs).
std::string shown_text(display::TAbstract_Virtual_Editor& ve);

// The catalogue index of the work whose short, work or full name is the name; -1 when none.
int32_t find_work(const std::string& name);

}  // namespace script_probe
