#pragma once
// The automation object's main window from the moment the object is on the bus until the real
// main window registers itself in its constructor: the program is still making its main window,
// so Validate_Verse_Range answers -2 and a client (the reading-plan program) asks again later,
// instead of finding no main window and taking the program for one that cannot be automated.
// The foreground requests do nothing: there is no window to bring forward yet.
#include "app_script/automation.h"

namespace kavrel {

class TStarting_Main_Window final : public app_script::TAutomation_Main_Window {
 public:
  // Registers itself, unless a main window is registered already.
  TStarting_Main_Window();
  // Takes itself back when it is still the one registered; a main window registered meanwhile
  // stays.
  ~TStarting_Main_Window();
  TStarting_Main_Window(const TStarting_Main_Window&) = delete;
  TStarting_Main_Window& operator=(const TStarting_Main_Window&) = delete;

  bool Being_Created() const override { return true; }
  void Set_Foreground() override {}
  void Force_Foreground() override {}
};

}  // namespace kavrel
