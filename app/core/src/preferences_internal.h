#pragma once
// What the preferences' own files share.
#include "app_core/preferences.h"

namespace app_core {

// Tells every registered observer that the preferences were applied.
void Notify_Preferences_Observers(const TPreferences& preferences);

}  // namespace app_core
