#pragma once
// A container that passes the program's messages on: a message broadcast downward goes to each
// of its children, an upward notification goes on to its parent with the same values; any other
// event has the toolkit's default handling.
#include "app_display/display_window.h"
#include "app_display/program_message_delivery.h"

namespace app_shell {

// The program messages' shared routing of the window parts: a broadcast message goes to each child
// of the control, any other (a notification for the parents) to its parent with the same values,
// whose answer becomes the message's.
void Route_Program_Message(QWidget& control, display::TProgram_Message_Event& message);

class TVLDR_Panel : public display::TTransparent_Panel {
 public:
  explicit TVLDR_Panel(QWidget* parent = nullptr) : TTransparent_Panel(parent) {}

 protected:
  bool event(QEvent* event) override;
};

}  // namespace app_shell
