#pragma once
// The test hook VELDARO_SCREEN_DUMP=FILE: while the program runs, what a person sees and works
// in is written to FILE whenever it changes (read every tenth of a second, written whole before
// it replaces the file), one item a line:
//   focus X Y W H CLASS            the control with the keyboard focus: its place on the screen
//                                  and its class (with the template and caption of a pane)
//   focus_text TEXT                its text when it is an edit or an editor (UTF-8; "\n" for a
//                                  line break)
//   active TITLE                   the active window's caption
//   popup TITLE                    the menu open over the window (absent when none is)
//   pane X Y W H TEMPLATE "CAPTION" the current pane, where it is on the screen
//   panes N                        the shown panes of its template in its window
//   windows N                      the open document windows, then one "window CAPTION" each
//   current CAPTION                the current document window (the current tab's)
//   clipboard TEXT                 the clipboard's text (UTF-8, "\n" for a line break)
//   music_time TEXT                the music toolbar's elapsed time, once a music pane's
//                                  registration placed it
//   bar X Y W H CAPTION            each entry the menu bar shows, where it is on the screen
//   item PATH<TAB>KEY<TAB>MARKS    each item of the menu bar's menus and of the popup menus the
//                                  main window keeps (their path starts with the menu's name:
//                                  "Workspace", "Pane"), without "&"; KEY its shortcut in the
//                                  toolkit's portable text; MARKS "c" checkable, "x" checked,
//                                  "d" disabled, "h" hidden, "-" none of them
namespace app_shell {
class TVLDR_Main_Form;
}

namespace kavrel {

// Starts the hook when the variable names a file; nothing otherwise.
void Start_Screen_Dump(app_shell::TVLDR_Main_Form& form);

}  // namespace kavrel
