#pragma once
// The Fixed Bible pane: a Bible pane placed inside other windows (the interlinear window, panes
// the pane framework adds for a work). Its template, "Fixed Bible Pane", is the category -37
// (base code 18000). It is built like a Bible pane and answers every other command through the
// Bible pane's template (whose reports then name "Bible_Pane" and "Bible Pane"); it leaves
// Script_Toggle_Info (56) and Script_Current_Context (68) to the pane's built-in handling.
#include <cstdint>

#include "app_panes/bible_pane.h"
#include "app_panes/pane_template.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t FIXED_BIBLE_PANE_BASE_CODE = 18000;
inline constexpr int32_t FIXED_BIBLE_PANE_CATEGORY = -37;

// The builder: an editor as content, the Bible pane's builder, the script name "Fixed Bible
// Pane", and 56 and 68 bound to the built-in handler.
void Build_Fixed_Bible_Pane(app_script::TVLDR_Control* pane);

class TFixed_Bible_Pane_Template : public TPane_Template {
 public:
  TFixed_Bible_Pane_Template();
  // Script_Init builds, Script_Install registers; every other number goes as it is to the Bible
  // pane's executor.
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;

 private:
  // The Bible pane's executor (it keeps nothing of its own: a pane's state is its pane data).
  TBible_Pane_Template bible_;

 protected:
  // Script_Install: the template's registration (template_registrations.cpp).
  bool Register(app_script::TScript_Cell& main_form) override;
};

void Start_Fixed_Bible_Pane();
void Finish_Fixed_Bible_Pane();

}  // namespace app_panes
