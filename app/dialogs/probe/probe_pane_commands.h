#pragma once
// script_probe --pane-commands WORK=KEY STEP...: a document window with one pane of the installed
// work at the key (read as --panes reads keys), and the steps run on it in order:
//   printer FILE        the default printer writes a PDF file ("printer FILE")
//   select-all          the editor's loaded text selected in set 0 ("selected")
//   select-none         the selection taken away ("selected none")
//   load-blanks N       the pane loads its text forward until it holds more than N blanks
//                       ("loaded more than N blanks", or "loaded only M blanks" at the work's end)
//   select-blanks N     from the start of the loaded text, the longest selection whose text holds
//                       at most N blanks ("selected N blanks", or "selected M blanks, not N")
//   caret-tag TYPE      the caret just inside the first tag of the type ("caret tag TYPE", or
//                       "caret tag none")
//   default-printing N  the preference "Default Printing" set to N
//   clipboard           "clipboard text <text>" (CR and LF as \r and \n) or "clipboard image WxH"
//   NUMBER              the built-in command sent to the pane ("command NUMBER")
// Printed as they happen: "box <text> #<help context>" for each box (answered OK), "error <text>"
// for each application error, "open <number> <work> <kind> <key text>" for each open request (none
// is taken), "activate open|dispatch <work> <kind> <key text>" for what a carried-out tag asks,
// "global <number> context2 <text>" for each global command run with the dispatcher's second
// context text. Exit status 0; 1 when the work or key is missing; 2 for a step it cannot read.
#include <string>
#include <vector>

namespace script_probe {

int Pane_Command_Steps(const std::string& spec, const std::vector<std::string>& steps);

}  // namespace script_probe
