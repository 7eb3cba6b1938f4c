// The program's own notices of a changed catalogue entry: a broadcast to its windows, then the
// main form's controls bound to the work.
#include "app_core/main_form_services.h"
#include "app_core/program_broadcasts.h"
#include "app_core/work_change_notices.h"

namespace app_core {

namespace {

class Twindow_notices final : public TWork_Change_Notices {
 public:
  void Announce_Work_Change(int32_t work) override {
    Broadcast_Message({VLDR_MESSAGE_REFERENCE_WORK_CHANGE, work, 0, 0});
    if (TMain_Form_Services* services = Main_Form_Services()) services->Refresh_Work_Controls(work);
  }
  void Announce_Work_Shown(int32_t work) override {
    Broadcast_Message({VLDR_MESSAGE_REFERENCE_WORK_CHANGE, work, 0, 0});
    if (TMain_Form_Services* services = Main_Form_Services()) services->Show_Work_Menu_Items(work);
  }
};

}  // namespace

TWork_Change_Notices& Window_Work_Change_Notices() {
  static Twindow_notices notices;
  return notices;
}

}  // namespace app_core
