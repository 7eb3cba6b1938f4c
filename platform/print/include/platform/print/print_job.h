#pragma once
// Print jobs a reader can always finish. On a machine without printers Qt's printer writes a PDF
// file, but only once a file is named: a job that cannot begin is offered the print dialog, with
// "Print to File (PDF)" among its printers; a job that still cannot begin is the caller's to
// report. A destination chosen in a dialog (a file above all) serves the job it was chosen for:
// TDestination_Kept puts the printer's destination back afterwards, so that a later job never
// writes over that file unasked.
#include <QPrinter>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

namespace platform::print {

// What the reader is told when a job could not begin.
inline constexpr const char* NO_PRINTER_TEXT =
    "No printer answered and no file was chosen, so nothing was printed.\n"
    "To print to a PDF file, choose \"Print to File (PDF)\" in the print dialog.";

// The printer's output format, output file and printer name as they were when made; put back when
// it goes (a job still running on the printer keeps them).
class TDestination_Kept {
 public:
  explicit TDestination_Kept(QPrinter& printer);
  ~TDestination_Kept();
  TDestination_Kept(const TDestination_Kept&) = delete;
  TDestination_Kept& operator=(const TDestination_Kept&) = delete;

 private:
  QPrinter& printer_;
  QPrinter::OutputFormat format_;
  QString file_;
  QString name_;
};

// Qt's print dialog over the printer, printing to a PDF file among its choices, the page range
// too when asked; true when the reader accepted it (the printer then holds the choice).
bool Print_Dialog(QPrinter& printer, QWidget* parent, bool page_range);

// Begins a job for the painter on the printer. When no printer answers, `offer` (a print dialog
// over the printer; may be empty) is asked, and the job begins on what was chosen there. False
// when the job could not begin: the offer was cancelled, or the choice did not answer either.
bool Begin_Job(QPainter& painter, QPrinter& printer, const std::function<bool(QPrinter&)>& offer);

}  // namespace platform::print
