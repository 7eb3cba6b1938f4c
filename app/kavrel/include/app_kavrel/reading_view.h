#pragma once
// The test hook VELDARO_READING_VIEW=FILE: every 50 ms the current pane's text view is read back and,
// when it changed, FILE is written anew (whole, through a file beside it that is then renamed):
//   pane SCRIPT WORK
//   caret VERSE
//   caption TITLE
//   paragraphing on|off
//   hbar shown|hidden
//   view TOP_VERSE BOTTOM_VERSE LINES WIDTH
//   seen KEY VERSE      (one line for each verse shown whole, in key order)
// SCRIPT is the pane's script name, WORK its work's short name, VERSE a Bible key as a reader
// names it ("-" none), TITLE the caption of the pane's document window. "paragraphing" is on while
// the text runs in the work's own paragraphs, off while it runs one verse per paragraph; "hbar"
// tells whether the text's horizontal scroll bar shows. TOP_VERSE is the verse at the start of the
// first line that is wholly in view, BOTTOM_VERSE the verse at the end of the last such line,
// LINES how many lines are wholly in view and WIDTH the text's width in pixels. A paragraph is
// shown whole once each of its lines has been wholly in view, at one time or another, at its
// present number of lines (a paragraph whose lines are counted anew starts over): this is what a
// reader who pages through the text has seen. The "seen" lines name each such paragraph by the
// verse it begins with (one verse per paragraph: every verse); KEY is that verse's key
// (consecutive verses have consecutive keys). Without a current pane with a text, FILE holds
// "pane none".
namespace kavrel {

// Starts the hook when the variable asks for it; nothing otherwise.
void Start_Reading_View_Dump();

}  // namespace kavrel
