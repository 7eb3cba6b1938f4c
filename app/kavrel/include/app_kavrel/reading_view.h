#pragma once
// The test hook VELDARO_READING_VIEW=FILE: every 50 ms the current pane's text view is read back and,
// when it changed, FILE is written anew (whole, through a file beside it that is then renamed):
//   pane SCRIPT WORK
//   caret VERSE
//   caption TITLE
//   paragraphing on|off CHECK
//   hbar shown|hidden
//   top TOP_VERSE
//   bottom BOTTOM_VERSE
//   lines LINES WIDTH
//   vbar LEFT TOP WIDTH HEIGHT
//   text LEFT TOP WIDTH HEIGHT
//   seen COUNT
//   first_seen FIRST_VERSE
//   last_seen LAST_VERSE
//   missed VERSE        (each verse between the first and the last seen that was not; at most 20)
// SCRIPT is the pane's script name, WORK its work's short name, VERSE a Bible key as a reader
// names it ("-" none), TITLE the caption of the pane's document window. "paragraphing" is on while
// the text runs in the work's own paragraphs, off while it runs one verse per paragraph; CHECK
// tells whether the menu items of the Bible pane's paragraphing command are checked ("checked"
// every one, "unchecked" none, "mixed", or "none" without such an item). "hbar" tells whether the
// text's horizontal scroll bar shows. TOP_VERSE is the verse at the start of the first line that is
// wholly in view, BOTTOM_VERSE the verse at the end of the last such line, LINES how many lines are
// wholly in view and WIDTH the text's width in pixels. "vbar" and "text" place the vertical scroll
// bar and the window the text is painted in on the screen ("-" when not shown). A paragraph is
// shown whole once each of its lines has been wholly in view, at one time or another, at its
// present number of lines (a paragraph whose lines are counted anew starts over): this is what a
// reader who pages through the text has seen. With one verse per paragraph every verse is such a
// paragraph; COUNT is how many were shown whole, FIRST_VERSE and LAST_VERSE the first and last of
// them in key order (consecutive verses have consecutive keys). Without a current pane with a
// text, FILE holds "pane none".
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Reading_View_Dump();

}  // namespace kavrel
