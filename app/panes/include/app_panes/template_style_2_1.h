#pragma once
// A template button placed by the "2.1 Style buttons" preference (app_core/style_2_1_controls.h):
// made and listed with the buttons the preference places, put in the group path of its local
// toolbar while the preference is on, and left in the button pool, with the group path as its
// group, while it is off. Nothing without a command shell.
#include <string>

#include "app_panes/template_registration.h"

namespace app_panes {

void Add_Style_2_1_Template_Button(const std::string& class_name, const std::string& group_path,
                                   const TTemplate_Button& button);

}  // namespace app_panes
