#pragma once
// display_probe's commands over a work's text in other forms than a display:
//
//   display_probe --export WORK DIR [--overwrite yes|no|yes-all|no-all|cancel]
//       writes the work's compiler source to DIR/SHORT_NAME.KTX (with its bitmap and song files
//       beside it); prints "exported FILE"; each message of the export goes to standard error as
//       "message: TEXT"; an existing bitmap or song file gets the answer given (default no).
//   display_probe --tagged WORK KEY
//       prints the key's tagged source (KEY as display_probe --plain reads a range; its first
//       key).
//   display_probe --search WORK QUERY
//   display_probe --search WORK NUMBERS --strongs FROM TO
//       prints "query TEXT" (the query the hit list keeps, as it stands, the function mark of
//       code 2 included), each hit of the query over the work's main text (or of the Strong's
//       search of the numbers between the two references) as its reference text, one a line,
//       then "hits N"; the engine's messages go to standard error as "message: TEXT".
//   display_probe --render-all WORK
//       every key of every text section of the work, rendered plain and as source, for comparing
//       two works: "key SECTION KEY", then "plain TEXT" (the buffer render interface's text, line
//       ends as "\n") and "source TEXT" (the engine's source text, each piece on its own line
//       escaped the same way).
//
// WORK is a work file (a path with a folder or an extension), installed alone, or the short or
// full name of an installed work. Texts are printed as UTF-8. Exit status 0, or 2 with one line
// on standard error.

// Whether the command line is one of these commands.
bool Is_Work_Form_Command(int argc, char** argv);
// Runs it; the exit status.
int Run_Work_Form_Command(int argc, char** argv);
