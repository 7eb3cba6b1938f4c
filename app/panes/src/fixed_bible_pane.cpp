#include "app_panes/fixed_bible_pane.h"

#include <memory>

#include "app_panes/bible_pane.h"
#include "app_script/command_names.h"
#include "app_script/pane_control.h"

namespace app_panes {

namespace {

constexpr int32_t SCRIPT_TOGGLE_INFO = 56;
constexpr int32_t SCRIPT_CURRENT_CONTEXT = 68;

std::unique_ptr<TFixed_Bible_Pane_Template> fixed_template;

}  // namespace

void Build_Fixed_Bible_Pane(app_script::TVLDR_Control* pane) {
  if (!pane) return;
  pane->Ensure_Editor();
  Build_Bible_Pane(pane);
  pane->Set_Script_Name("Fixed Bible Pane");
  for (int32_t number : {SCRIPT_TOGGLE_INFO, SCRIPT_CURRENT_CONTEXT})
    pane->Bind_Command_Script(number, app_script::GLOBAL_CATEGORY, -1);
}

TFixed_Bible_Pane_Template::TFixed_Bible_Pane_Template()
    : TPane_Template("Fixed Bible Pane", FIXED_BIBLE_PANE_BASE_CODE) {}

void TFixed_Bible_Pane_Template::Execute(int32_t number, app_script::TScript_Control* control,
                                         app_script::TScript_Cell& data) {
  if (number == app_script::Script_Init) {
    Build_Fixed_Bible_Pane(dynamic_cast<app_script::TVLDR_Control*>(control));
    return;
  }
  // The start sends each template its Script_Install once: here it makes the fixed pane's own
  // groups, submenu and buttons (the Bible pane's come from the Bible pane's template).
  if (number == app_script::Script_Install) {
    Register(data);
    return;
  }
  bible_.Execute(number, control, data);
}

void Start_Fixed_Bible_Pane() {
  fixed_template = std::make_unique<TFixed_Bible_Pane_Template>();
  fixed_template->Start();
}

void Finish_Fixed_Bible_Pane() { fixed_template.reset(); }

}  // namespace app_panes
