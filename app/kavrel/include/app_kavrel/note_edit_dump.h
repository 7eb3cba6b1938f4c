#pragma once
// The test hook VELDARO_NOTE_EDIT_DUMP=FILE: while the program runs, FILE is rewritten (beside it
// and renamed into place) whenever what it holds changes, read every tenth of a second:
//   pane TEMPLATE "CAPTION" in "WINDOW CAPTION"   the current pane (none: "pane none")
//   work NAME kind N key K                        the pane's work, data kind and note key
//   editing 0|1                                   a study note is edited in the pane
//   modified 0|1                                  its editor holds changes not yet saved
//   locked 0|1                                    the work marks the pane's note as being edited
//   text T                                        the editor's plain text, paragraphs joined by "|"
//                                                 (its first 400 characters)
//   keyboard 0|1 CLASS                            the keyboard's focus is in the editor; the class
//                                                 of the control that has it ("none")
//   panel X Y W H                                 the editor's paint window on the screen
//   caret X Y W H SHOWN                           the editor's caret on the screen
//   note_pane X Y W H CAPTION                     each shown pane of a writable notes work, where
//                                                 its editor is on the screen
//   note_button X Y W H NAME                      each shown button in such a pane's text (the
//                                                 placeholder's EDIT_BUTTON and the others)
//   edit_menu SHOWN Edit=0|1 CAPTION=0|1 ...      the main menu's Edit menu: whether it is shown,
//                                                 whether it is enabled and, for each study-note
//                                                 item, whether enabled
//   menubar X Y W H CAPTION                       each title of the main menu on the screen
//   menu_item X Y W H 0|1 CAPTION                 each item of an open menu, enabled or not
//   dialog TITLE | TEXT | ...                     each dialog on the screen with its labels' texts
//   active "TITLE"|none                           the window that has the keyboard
// so that a test that types into a note with the keyboard can find where the note is painted
// and what the program holds.

namespace kavrel {

// Starts the hook when the variable names a file; nothing otherwise.
void Start_Note_Edit_Dump();

}  // namespace kavrel
