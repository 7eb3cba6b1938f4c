#pragma once
// The program's printer: the print commands of panes print on it. It is the system's default
// printer set up at the screen's resolution (so that the editor's pages map pixel for pixel), made
// on first use and kept until the program ends. Tools and tests point it at a PDF file.
//
// A routine that starts a job itself and asks a pane to draw its page into it (the page print of
// the global commands) names its painter as the running job while the pane draws.
class QPainter;
class QPrinter;

namespace display {

QPrinter& Default_Printer();

// The painter of the job in progress on the default printer; nullptr when none.
QPainter* Running_Print_Job();
// Names (nullptr: ends) the running job; answers the one named before.
QPainter* Set_Running_Print_Job(QPainter* painter);

}  // namespace display
