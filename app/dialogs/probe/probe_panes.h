#pragma once
// script_probe --panes: a document window of panes over the installed works, saved as a picture.
#include <string>
#include <vector>

namespace script_probe {

// LAYOUT: panes separated by "|", each "WORK=KEYS" (a work's short, work or full name and a range
// as the probes read ranges: "John 3", "G26", a dictionary name); "tabs:" in front shows them on
// tabs, "popup:" gives the first pane its popup panel, "linked:" links every pane with the next
// one both ways through the dispatcher (each pane with a template of its own kind and reference
// edit). Prints "pane <work> <caption> <left> <top> <width> <height>" per pane and "png <file>";
// the exit status is 0, or 1 when the engine, a work or a range cannot be found or the picture
// cannot be written, 2 for an argument it cannot read.
//
// STEPS (linked panes only), run in order before the picture is taken, each followed by
// "at <work> <key text>" per pane: "N=TEXT" activates pane N (from 1) and enters the text in its
// key box ("move N TEXT"); "key:N" makes pane N report its editor's key ("key N"); "refuse:N" and
// "allow:N" make pane N refuse or allow every change of reference from then on. Every dispatch that
// reaches a pane prints "receive <pane's work> work <work> kind <kind> key <key text>".
int Show_Panes(const std::string& spec, const std::string& png, const std::vector<std::string>& steps = {});

}  // namespace script_probe
