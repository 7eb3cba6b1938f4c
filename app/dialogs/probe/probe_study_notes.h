#pragma once
// script_probe --study: a document window with one commentary pane of a notes work, whose study-
// note commands (97, 139, 140) reach the study-note unit as a commentary pane's do, and the
// steps given run on it in order, each printing what it shows:
//   pane WORK KIND REF   the pane for the work (short name) at the kind (book|chapter|verse) and
//                        reference text, in the study-notes category; it becomes the current pane
//   placeholder          the pane shows the study-note placeholder for its work and level
//   note                 the pane shows its work's note at its reference (that one key)
//   edit                 Script_Edit_Text on the pane
//   store TEXT           TEXT compiled into the note the pane edits by another writer ("stored <0|1>")
//   modified             "modified <0|1> caret <offset> editor <source>": the pane's editor, its
//                        text as the source a save compiles
//   works A,B            the pane's work list (short names)
//   work-box             the preference "New Note Reference Work" set
//   show                 "text <plain text>" ("|" between paragraphs) and "button <name> enabled
//                        <0|1> command <n> help <n> hint <disabled hint> cursor <shape>" for each
//                        button embedded in the text
//   answer TEXT [WORK]   the next "Verse Reference" dialog gets TEXT typed (and the work chosen)
//                        and OK; "answer cancel" cancels it; the dialog prints "dialog flag <n>
//                        works <a,b> selected <name> box <enabled> panel <shown> range <text>"
//   click NAME           the embedded button clicked as the user would
//   menu                 Script_Create_New_Key: "menu <full name>|<full name>..."
//   choose NAME          the menu's item of that full name chosen
//   type TEXT            typed into the pane's editor
//   save                 the note compiled into its work: "saved <0|1>" (printed once it returns)
//   end                  editing ended (saving without asking): "ended <go on>"
//   state                "state work <short> editing <0|1> kind <n> key <n> reference <text>"
//   stored KIND REF      the note the work holds there: "stored <plain text>" or "stored none",
//                        with "key none" when the work has no verse-range key for REF
//   png FILE             a picture of the window
//   hold                 waits until the process is killed
// Boxes shown go to standard error. Exit status 0; 1 when a work is missing or a step unknown.
#include <string>
#include <vector>

namespace script_probe {

int Study_Note_Steps(const std::vector<std::string>& steps);

}  // namespace script_probe
