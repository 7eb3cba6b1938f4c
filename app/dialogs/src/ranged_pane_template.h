#pragma once
// The pane template of the book and treasury families: its executor reports the numbers
// 500..0x7FFF as invalid scripts under the template's report name before anything else runs.
#include "app_panes/pane_template.h"
#include "app_script/execute_script.h"

namespace app_dialogs {

class TRanged_Pane_Template : public app_panes::TPane_Template {
 public:
  using TPane_Template::TPane_Template;
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override {
    if (number >= 500 && number <= 0x7FFF) {
      app_script::Report_Invalid_Script(Report_Name(), number);
      return;
    }
    TPane_Template::Execute(number, control, data);
  }
};

}  // namespace app_dialogs
