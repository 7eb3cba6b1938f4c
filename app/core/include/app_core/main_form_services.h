#pragma once
// What the main form does for the core on request: rebuilding the navigation panel's trees of
// reference works and keeping the speed buttons and menu items bound to a work in step with it.
// The main form registers them while it lives; with none registered (the classic interface has
// no navigation panel, a probe has no main form) a request does nothing.
#include <cstdint>

namespace app_core {

class TMain_Form_Services {
 public:
  // Rebuilds the navigation panel's reference-work trees for the catalogue index (-1: all).
  virtual void Refresh_Left_Panel(int32_t work) = 0;
  // Brings the speed buttons and menu items bound to the work in step with its catalogue entry.
  virtual void Refresh_Work_Controls(int32_t work) = 0;
  // Makes every reference-work menu item bound to the work visible again.
  virtual void Show_Work_Menu_Items(int32_t work) = 0;

 protected:
  ~TMain_Form_Services() = default;
};

// Registers the services (nullptr: none); answers the ones registered before.
TMain_Form_Services* Set_Main_Form_Services(TMain_Form_Services* services);
// The registered services; nullptr when none.
TMain_Form_Services* Main_Form_Services();

// The main form's Refresh_Left_Panel for the catalogue index (-1: all); nothing without one.
void Refresh_Left_Panel_For(int32_t work);

}  // namespace app_core
