#pragma once
// script_probe --commentary STEP...: the commentary templates over the installed works ("Commentary"
// window, "Tabbed Commentary Pane", the three level panes), in document windows the probe opens
// (800 x 600). The steps run in order; the pane they work on is the newest one chosen:
//   window WORK=REFERENCE  the "Commentary" window's open command (4507) for the work (empty:
//                          none) at the reference (empty: asked); "window <caption>" or
//                          "window none"; its verse tab becomes the pane
//   pane KIND WORK=REFERENCE a level pane of its own (KIND book, chapter or verse) through the
//                          commentary pane's open command (5007); "pane <caption>" or "pane none"
//   tab KIND               the window's tab of that level becomes the pane
//   tabs                   for the book, chapter and verse tab: "tab KIND <caption> | <reference
//                          text> | <content>"
//   state                  "state <caption> | <reference text> | <content> | off <the commands
//                          among 27 28 that are disabled>"
//   partner                "partner <caption> | <reference text>" of the window's Bible
//   to REFERENCE           the pane's reference text set and Script_Set_Reference sent to it
//   dispatch REFERENCE     the verse dispatched to the window's tabbed pane (no source, mode 1)
//   send:N                 the command N sent to the pane (through its bindings)
//   N                      the template's own command (-1, 5000 + N) run for the pane
//   reply TEXT|cancel      the next "Verse Reference" dialog answers OK with the text, or Cancel
//   answer yes|no|cancel   the next commentary question answers so
//   tick                   the next box's check box is ticked
//   closest-pref           "closest-warning on|off"
//   short-captions on|off  "Reduced caption text" set so and the preferences applied
//   closest WORK REFERENCE "closest <entry name> exact|approximate" ("closest none")
//   closest-check WORK N SEED  N seeded verses and ranges: the bisection against a scan of every
//                          verse entry; "checked N exact E unique U differ D", then each
//                          difference as "differ <reference> <bisection> <scan>"
//   has KIND WORK REFERENCE "has yes|no <key name>": whether the work has an entry of the level at
//                          the reference's key (book, chapter, or the work's verse-range key)
//   png FILE               the pane's window saved as a picture ("png FILE")
// Content: "entry <name of the source's key>", "text <plain text>" or "none". "box <text> #<help>"
// for each box, "dialog <caption> | <offered text>" for each reference dialog, "question
// <caption> | <text>" for each question, "error <text>" for each application error. Exit status 0;
// 2 for a step it cannot read.
#include <string>
#include <vector>

namespace script_probe {

int Commentary_Steps(const std::vector<std::string>& steps);

}  // namespace script_probe
