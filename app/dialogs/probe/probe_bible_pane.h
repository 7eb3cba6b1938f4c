#pragma once
// script_probe --bible STEP...: the "Bible Pane" template over the installed works, its panes in
// document windows the probe opens for them (800 x 600), the steps run in order on the newest
// pane:
//   open WORK=REFERENCE  the template's open command (1007) with a request for the work (empty:
//                        none) at the reference ("opened <caption>" or "opened none")
//   window WORK=REFERENCE the "Multipane Bible Window" template's open command (507); its first
//                        pane becomes the pane the steps work on ("window <caption>" or
//                        "window none")
//   pane N               the window's pane N (from 0) becomes the pane the steps work on
//   to REFERENCE         the pane's reference text set and Script_Set_Reference sent to it
//   dispatch REFERENCE   the verse dispatched to the window (else the pane) as OPEN ... EXISTING
//                        does: no source, work -1, mode 1
//   window-send N        the command N sent to the window
//   line-down            the pane's view scrolled down by a line (the editor's own command)
//   panes                "caption <window caption>", then for each pane "pane N shown|hidden
//                        <caption> at <caret verse> top <paragraph>.<line at the top>"
//   work WORK            the pane switched to the work and sent command 22
//   send:N               the command N sent to the pane (through its bindings; the template's
//                        own commands as 1000 + n)
//   N                    the template's own command (-1, N) run for the pane
//   state                "state <caption> key <reference text> caret <caret verse> off <the
//                        commands among 157 158 27 28 that are disabled>"
//   clipboard            "plain <text>" and "rtf <rich text>" read back from the clipboard (CR and
//                        LF as \r and \n)
//   png FILE             the pane's window saved as a picture ("png FILE")
//   edited               a note is being edited in the pane (its note edit begun) and changed,
//                        not yet stored
//   answer WORD          the answer of the question boxes from here on ("cancel", "yes", "no")
//   replace KIND WORK=REFERENCE  Replace_Pane_Work of the pane with the kind (a data-kind name),
//                        the work and the Bible reference's key ("replace true|false")
//   boxes                the template gets a work box and a Bible reference box, as the local
//                        toolbars give it, and the pane takes the focus and binds them
//   choose WORK ok|cancel  the Bible reference box opens the "Verse Reference" dialog; its
//                        reference-work list is printed ("dialog shown|hidden enabled|disabled
//                        works <full name>|... selected <full name>"), the work's full name is
//                        chosen there and the dialog is closed with OK or Cancel
//   paragraphs N         N paragraphs of the pane's text from the caret's on, one line each:
//                        "text <verse> <the paragraph's characters, a line end as |>"
// "error <text>" is printed for each application error, "box <text> #<help>" for each box and
// "ask <text>" for each question box.
// Exit status 0; 2 for a step it cannot read.
#include <string>
#include <vector>

namespace script_probe {

int Bible_Pane_Steps(const std::vector<std::string>& steps);

}  // namespace script_probe
