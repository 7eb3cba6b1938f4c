#include "app_core/preferences.h"

namespace app_core {

TPreferences& Preferences() {
  static TPreferences preferences;
  return preferences;
}

}  // namespace app_core
