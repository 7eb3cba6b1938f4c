#pragma once
// The test hook VELDARO_PANE_VIEWS=WORD: whenever what the panes on screen show changes, each
// shown pane whose content is the program's editor is written to the message log (Other) as one
// line
//   Pane view: SCRIPT "CAPTION" at REFERENCE; "WORD" at X,Y WxH; text "TEXT"
// REFERENCE is the pane's reference text; X,Y WxH the screen rectangle in which the pane paints
// the first whole word WORD (letter case as given) of its text in view, or "not in view"; TEXT the
// stored bytes of the paragraphs in view (Windows-1252, Greek and Hebrew in their fonts' layouts),
// paragraphs joined by " | ", at most 400 bytes. The lines come in the order of
// their text, so that a test can click a word where it stands and read what the panes show then.
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Pane_Views_Log();

}  // namespace kavrel
