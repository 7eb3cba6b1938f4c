// Applying the preferences: the options that the core itself carries into the program, then the
// windows of the libraries above it through their observers.
#include <exception>

#include "app_core/bible_info.h"
#include "app_core/caret_blink.h"
#include "app_core/command_state.h"
#include "app_core/editor_settings.h"
#include "app_core/preferences.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "preferences_internal.h"

namespace app_core {

namespace {

// The global commands whose check marks show an option.
constexpr int32_t kScript_Append_Mode = 239, kScript_Confirm_Multiple_Clear = 244, kScript_AutoHighlight = 251;

// The engine's references name their books in the style; nothing before the engine is there.
void give_engine_abbreviation_style(int32_t style) {
  if (style < 0) return;
  try {
    Bible_Info().Set_Default_Abbreviation_Style(uint32_t(style));
  } catch (const std::exception&) {
    // No engine yet, or its Bible information is not set up: the style is given at the next Apply.
  }
}

}  // namespace

void TPreferences::Apply() {
  Apply_One(161);
  Apply_One(177);
  Apply_One(180);
  give_engine_abbreviation_style(Bible_Abbreviation_Style);
  if (Autoscroll_Enabled()) Set_Auto_Scroll_LPS(Autoscroll_Graduated ? -Autoscroll_LPS : Autoscroll_LPS);
  Set_Command_Checked({GLOBAL_COMMANDS, kScript_Append_Mode}, Clipboard_Append);
  Set_Command_Checked({GLOBAL_COMMANDS, kScript_Confirm_Multiple_Clear}, Clipboard_Confirm_Multiple_Clear);
  Set_Command_Checked({GLOBAL_COMMANDS, kScript_AutoHighlight}, ZereRuzod);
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
      // 161 (pictures and words on the buttons of the category set ";main") and 180 (the tab
      // positioning), like the tabs' new captions after 177, belong to the main window, which
      // takes them through its observer.
      break;
  }
}

}  // namespace app_core
