/*
 * Passes program messages along the widget tree: a broadcast goes down to each direct child
 * widget, and another message goes up to the parent, whose answer becomes the Result.
 */
#include "app_shell/vldr_panel.h"

#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"

namespace app_shell {

void Route_Program_Message(QWidget& control, display::TProgram_Message_Event& message) {
  if (display::Is_Broadcast_Message(message.Index)) {
    // The children's answers are dropped, so a broadcast leaves message.Result as it was.
    for (QObject* child : control.children())
      if (auto* widget = qobject_cast<QWidget*>(child))
        display::Perform_Program_Message(widget, message.Index, message.Word, message.Parameter);
  } else {
    message.Result =
        display::Perform_Program_Message(control.parentWidget(), message.Index, message.Word, message.Parameter);
  }
}

bool TVLDR_Panel::event(QEvent* event) {
  auto* message = dynamic_cast<display::TProgram_Message_Event*>(event);
  if (!message) return TTransparent_Panel::event(event);
  Route_Program_Message(*this, *message);
  // A program message counts as handled whatever its Result.
  return true;
}

}  // namespace app_shell
