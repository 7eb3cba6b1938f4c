#pragma once
// The test hook VELDARO_PANE_DUMP=FILE: while the program runs, what its Bible and commentary
// panes show is written to FILE (beside it first, then renamed) whenever it changes, read every
// tenth of a second. One line per shown pane of the templates "Bible Pane", "Commentary Pane",
// "Commentary Chapter Pane" and "Commentary Book Pane", in the order the program made them:
//   pane|TEMPLATE|WORK|CAPTION|REFERENCE|X Y W H|TOP|TEXT
// WORK is the pane's work's short name, CAPTION its caption (UTF-8, the approximate marker as
// "Ø"), REFERENCE its reference text, X Y W H its rectangle on the screen, TOP the paragraph and
// line at the top of its view ("0 1": the start of what it shows), TEXT up to 160 characters of
// what it shows from the top of its view on, paragraphs joined by " / ".
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Pane_Dump();

}  // namespace kavrel
