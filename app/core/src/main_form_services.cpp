#include "app_core/main_form_services.h"

namespace app_core {

namespace {
TMain_Form_Services* services_ = nullptr;
}  // namespace

TMain_Form_Services* Set_Main_Form_Services(TMain_Form_Services* services) {
  TMain_Form_Services* before = services_;
  services_ = services;
  return before;
}

TMain_Form_Services* Main_Form_Services() { return services_; }

void Refresh_Left_Panel_For(int32_t work) {
  if (services_) services_->Refresh_Left_Panel(work);
}

}  // namespace app_core
