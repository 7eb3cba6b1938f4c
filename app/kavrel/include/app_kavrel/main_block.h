#pragma once
// The program's spine: the order in which kavrel starts, refuses a second copy of itself, serves
// as the automation server, makes its main window, runs and ends.
//
// In order: the trace identity ("Kavrel" "4.0C"); the program's units (configuration store,
// start-up globals, message table, error file, data-kind nouns) and the program globals (the
// options CALLBACK, CALLBACK_HINT, CLASSIC); the status window (not in a silent start; its
// showing starts the optional start-up sound); the optional video splash (media_module.h); the
// single-instance lock "Veldaro V3" ($LARKMOOR_ROOT/windows/Veldaro V3.lock), tried again after
// 3 seconds; when another copy still holds it, that copy is asked over the automation channel to
// come to the front (Bring_To_Front) and this one ends with status 0. Then status 421; the
// switches /REGSERVER and /UNREGSERVER write or remove the automation server's service file and
// end the run (status 0, or 1 when that failed), else the automation object takes its name on
// the session bus; the companion program Notice.exe of the program folder is started when it is
// there (never from the current folder, never through a shell); the program folder is stored as
// "Software\Larkmoor\Veldaro\Program Path"; the memory reserve; the application title; status
// 255; the main window. A main window that cannot be made (the engine library missing, a damaged
// kavrel.dat) has its failure shown (only logged in a silent start), the status window shows
// "Shutting down" and the run ends at once with status 1, leaving no clean-shut-down marker.
// Otherwise the main window's number is stored as "Software\Larkmoor\Veldaro\Current Run",
// status 366, the rest of the start, status 315, the caption "Veldaro v4", the message loop. At
// the end the main window is closed when it is not closing yet, the reserve freed, the lock
// released and the clean-shut-down marker "\Software\Larkmoor\Kavrel\Clean" set; then the
// automation name is given up, the main window freed, the engine unloaded (closing its works)
// and, unless an automation client drove the run, the program globals freed; the units stop.
//
// The main window (app_shell/main_form.h) is hooked: its first idle pass frees the status
// window; once the start-up work is done the test hooks run: VELDARO_BOOKSHELF_DUMP=FILE writes
// what the bookshelf made to FILE, VELDARO_SNAPSHOT=FILE grabs the window into FILE (a PNG; with
// VELDARO_SNAPSHOT_MENU=PATH such as "File>Bookshelf" with those menus held open), and
// VELDARO_SNAPSHOT_EXIT=1 then closes the window as File, Exit does. VELDARO_RAISE_IN_GLOBAL_COMMAND=N
// makes global command N raise, so that tests see the exception handler at work. A run that an
// exception ended (the main window's exception handler, or Handle_Exception) leaves no
// clean-shut-down marker and ends with status 1.
//
// Every step is written to the message log (category Other, "Start: ..." and "End: ...").
// An exception that reaches the application is handled by Handle_Exception (exit status 1).
namespace kavrel {

int Kavrel_Main(int argc, char** argv);

}  // namespace kavrel
