#include "app_display/default_printer.h"

#include <QPainter>
#include <QPrinter>

namespace display {

namespace {

QPainter* running_job = nullptr;

}  // namespace

QPrinter& Default_Printer() {
  // Never freed: a printer must not be torn down after the application object is gone.
  static QPrinter* printer = new QPrinter(QPrinter::ScreenResolution);
  return *printer;
}

QPainter* Running_Print_Job() { return running_job; }

QPainter* Set_Running_Print_Job(QPainter* painter) {
  QPainter* before = running_job;
  running_job = painter;
  return before;
}

}  // namespace display
