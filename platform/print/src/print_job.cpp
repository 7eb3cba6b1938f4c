#include "platform/print/print_job.h"

#include <QPainter>
#include <QPrintDialog>

namespace platform::print {

TDestination_Kept::TDestination_Kept(QPrinter& printer)
    : printer_(printer),
      format_(printer.outputFormat()),
      file_(printer.outputFileName()),
      name_(printer.printerName()) {}

TDestination_Kept::~TDestination_Kept() {
  if (printer_.printerState() == QPrinter::Active) return;
  // The file first: naming no file turns the printer to its native format, which the format
  // then corrects.
  printer_.setOutputFileName(file_);
  printer_.setOutputFormat(format_);
  if (format_ == QPrinter::NativeFormat) printer_.setPrinterName(name_);
}

bool Print_Dialog(QPrinter& printer, QWidget* parent, bool page_range) {
  QPrintDialog dialog(&printer, parent);
  // Setting the options replaces Qt's defaults: printing to a file is named again.
  dialog.setOptions(page_range ? QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                               : QAbstractPrintDialog::PrintToFile);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

// A PDF printer without a file cannot begin, and a begin tried on it leaves the printer "active"
// for good (Qt then refuses every setting, the dialog's choices too): such a printer is never
// tried.
bool may_begin(const QPrinter& printer) {
  return printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

}  // namespace

bool Begin_Job(QPainter& painter, QPrinter& printer, const std::function<bool(QPrinter&)>& offer) {
  if (may_begin(printer) && painter.begin(&printer)) return true;
  return offer && offer(printer) && may_begin(printer) && painter.begin(&printer);
}

}  // namespace platform::print
