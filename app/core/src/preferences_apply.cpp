// Applying the preferences: the options that the core itself carries into the program, then the
// windows of the libraries above it through their observers.
#include "app_core/caret_blink.h"
#include "app_core/editor_settings.h"
#include "app_core/preferences.h"
#include "preferences_internal.h"

namespace app_core {

void TPreferences::Apply() {
  Apply_One(161);
  Apply_One(177);
  Apply_One(180);
  if (Autoscroll_Enabled()) Set_Auto_Scroll_LPS(Autoscroll_Graduated ? -Autoscroll_LPS : Autoscroll_LPS);
  if (Blink_Enabled)
    Start_Caret_Blink();
  else
    Stop_Caret_Blink();
  Set_Control_Keys(Require_Control_Keys);
  Set_New_Selection_Clears(Single_Selections());
  Notify_Preferences_Observers(*this);
}

void TPreferences::Apply_One(int32_t help_context) {
  switch (help_context) {
    case 177:
      // The tab text: the work's name after or before the key.
      UI_Tab_Text_Format = UI_RW_Name_On_Left ? "$1($3) $2" : "$1$2 ($3)";
      break;
    default:
      // 161 (the main toolbar's button style) and 180 (the tab positioning) belong to the main
      // window, which takes them through its observer.
      break;
  }
}

}  // namespace app_core
