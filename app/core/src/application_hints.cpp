/*
 * Holds the hint timings, in milliseconds, and the switch for showing hints as process-wide
 * values, stored as given.
 */
#include "app_core/application_hints.h"

namespace app_core {

namespace {

struct THint_Settings {
  int32_t pause = 700;
  int32_t hide_pause = 2500;
  int32_t short_pause = 50;
  bool show = true;
};

// Built on the first call, so the defaults are ready even if another file's static initialiser
// asks first.
THint_Settings& hints() {
  static THint_Settings values;
  return values;
}

}  // namespace

int32_t Hint_Pause() { return hints().pause; }
void Set_Hint_Pause(int32_t milliseconds) { hints().pause = milliseconds; }
int32_t Hint_Hide_Pause() { return hints().hide_pause; }
void Set_Hint_Hide_Pause(int32_t milliseconds) { hints().hide_pause = milliseconds; }
int32_t Hint_Short_Pause() { return hints().short_pause; }
void Set_Hint_Short_Pause(int32_t milliseconds) { hints().short_pause = milliseconds; }
bool Show_Hints() { return hints().show; }
void Set_Show_Hints(bool on) { hints().show = on; }

}  // namespace app_core
