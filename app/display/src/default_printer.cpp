/*
 * Starts print jobs on one shared printer and keeps the pointer to the painter of the job in
 * progress. Begin_Print_Job hands the platform layer the dialog offer set earlier and, if no job
 * starts, tells the user before returning false. The offer therefore has to be set before the job
 * that is to use it.
 */
#include "app_display/default_printer.h"

#include <QPainter>
#include <QPrinter>

#include "app_core/message_boxes.h"
#include "foundation/message_log.h"
#include "platform/msgbox.h"

namespace display {

namespace {

QPainter* running_job = nullptr;
TPrint_Dialog_Offer dialog_offer;

constexpr const char* NOTHING_PRINTED_CAPTION = "Nothing printed";

void tell_nothing_printed() {
  foundation::Log_Message("Print job: nothing printed (no printer answered and no file was chosen)",
                          foundation::LOG_Other);
  try {
    bool ticked = false;
    app_core::Message_Box_Ex(NOTHING_PRINTED_CAPTION, platform::print::NO_PRINTER_TEXT, 0, "", false, ticked);
  } catch (const app_core::EMessage_Box_Missing&) {
    // The plain platform box stands in, so the user is still told when the program's own box is
    // missing.
    platform::message_box(platform::print::NO_PRINTER_TEXT, NOTHING_PRINTED_CAPTION, platform::MB_OK);
  }
}

}  // namespace

QPrinter& Default_Printer() {
  // Never freed: a printer must not be torn down after the application object is gone.
  static QPrinter* printer = new QPrinter(QPrinter::ScreenResolution);
  return *printer;
}

void Set_Print_Dialog_Offer(TPrint_Dialog_Offer offer) { dialog_offer = std::move(offer); }

bool Begin_Print_Job(QPainter& painter, QPrinter& printer) {
  if (platform::print::Begin_Job(painter, printer, dialog_offer)) return true;
  tell_nothing_printed();
  return false;
}

QPainter* Running_Print_Job() { return running_job; }

// Returns the former painter, so a nested job can put it back at its end.
QPainter* Set_Running_Print_Job(QPainter* painter) {
  QPainter* before = running_job;
  running_job = painter;
  return before;
}

}  // namespace display
