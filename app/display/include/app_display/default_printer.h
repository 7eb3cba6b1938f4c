#pragma once
// The program's printer: the print commands of panes print on it. It is the system's default
// printer set up at the screen's resolution (so that the editor's pages map pixel for pixel), made
// on first use and kept until the program ends. Tools and tests point it at a PDF file.
//
// Every job of the program begins through Begin_Print_Job (TPrint_Job): when no printer answers
// (none is installed, or the one chosen went away) the print dialog of the program's windows is
// offered, where a PDF file may be chosen; when the job still cannot begin, a message box says
// that nothing was printed. A file chosen that way serves the one job.
//
// A routine that starts a job itself and asks a pane to draw its page into it (the page print of
// the global commands) names its painter as the running job while the pane draws.
#include <QPainter>
#include <functional>

#include "platform/print/print_job.h"

class QPrinter;

namespace display {

QPrinter& Default_Printer();

// The print dialog offered when no printer answers, registered by the program's windows; true
// when the reader accepted a printer or a file. An empty function: none (the message box follows
// at once).
using TPrint_Dialog_Offer = std::function<bool(QPrinter& printer)>;
void Set_Print_Dialog_Offer(TPrint_Dialog_Offer offer);

// Begins a job for the painter on the printer, offering the print dialog when no printer answers.
// False when it could not begin: then the message box (caption "Nothing printed") has told the
// reader, and the message log has a line "Print job: nothing printed".
bool Begin_Print_Job(QPainter& painter, QPrinter& printer);

// One job on a printer: Begin opens it (Begin_Print_Job); when it ends (End, or the object going)
// the printer's destination is put back as it was when the object was made.
class TPrint_Job {
 public:
  explicit TPrint_Job(QPrinter& printer) : printer_(printer), kept_(printer) {}
  ~TPrint_Job() { End(); }
  TPrint_Job(const TPrint_Job&) = delete;
  TPrint_Job& operator=(const TPrint_Job&) = delete;
  bool Begin() { return Begin_Print_Job(painter_, printer_); }
  QPainter& Painter() { return painter_; }
  void End() {
    if (painter_.isActive()) painter_.end();
  }

 private:
  QPrinter& printer_;
  platform::print::TDestination_Kept kept_;
  QPainter painter_;
};

// The painter of the job in progress on the default printer; nullptr when none.
QPainter* Running_Print_Job();
// Names (nullptr: ends) the running job; answers the one named before.
QPainter* Set_Running_Print_Job(QPainter* painter);

}  // namespace display
