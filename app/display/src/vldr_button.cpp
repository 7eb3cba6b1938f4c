/*
 * Adds two things to a push button: context help on a right click, even while it is disabled, and
 * a ready caption for the standard kinds, put in when it is first painted.
 */
#include "app_display/vldr_button.h"

#include <QMouseEvent>

#include "app_core/help.h"
#include "foundation/message_table.h"
#include "platform/cp1252.h"
#include "platform/msgbox.h"
#include "platform/ui/toolkit_text.h"

namespace display {

namespace {

// The caption of a standard kind; empty for the others.
std::string standard_caption(TButton_Kind kind) {
  using namespace foundation;
  switch (kind) {
    case bkOK: return Msg_OK_144();
    case bkCancel: return Msg_Cancel_127();
    case bkHelp: return Msg_Help_137();
    case bkYes: return Msg_Yes_161();
    case bkNo: return Msg_No_142();
    case bkClose: return Msg_Close_129();
    case bkRetry: return Msg_Retry_151();
    case bkIgnore: return Msg_Ignore_139();
    case bkAll: return Msg_All_123();
    default: return std::string();
  }
}

}  // namespace

TVLDR_Button::TVLDR_Button(QWidget* parent) : QPushButton(parent) {}

void TVLDR_Button::Show_Help() {
  help_pending_ = true;
  int32_t context = Enabled_Help_Context;
  // A disabled button uses its own help context only if one is set. A context of 0 shows nothing.
  if (!isEnabled() && Disabled_Help_Context != 0) context = Disabled_Help_Context;
  try {
    if (context != 0) app_core::Show_Help_Context(context, true);
  } catch (...) {
    // The flag is cleared on failure too, and the error goes on to event, which shows it in a
    // message box.
    help_pending_ = false;
    throw;
  }
  help_pending_ = false;
}

bool TVLDR_Button::event(QEvent* event) {
  // Seen here, before the toolkit drops the mouse events of a disabled button.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    try {
      Show_Help();
    } catch (const std::exception& error) {
      platform::message_box(error.what(), "Error", platform::MB_OK | platform::MB_ICONERROR);
    }
    return true;
  }
  return QPushButton::event(event);
}

void TVLDR_Button::paintEvent(QPaintEvent* event) {
  const std::string caption = standard_caption(Kind);
  if (!caption.empty()) {
    setText(platform::ui::toolkit_text(caption));
    // With the kind now custom, later paints find no standard caption, so a text set afterwards is
    // kept and setText does not cause repaint after repaint.
    Kind = bkCustom;
  }
  QPushButton::paintEvent(event);
}

}  // namespace display
