#pragma once
// A container that passes the program's messages on: a message broadcast downward goes to each
// of its children, an upward notification goes on to its parent with the same values; any other
// event has the toolkit's default handling.
#include "app_display/display_window.h"

namespace app_shell {

class TVLDR_Panel : public display::TTransparent_Panel {
 public:
  explicit TVLDR_Panel(QWidget* parent = nullptr) : TTransparent_Panel(parent) {}

 protected:
  bool event(QEvent* event) override;
};

}  // namespace app_shell
