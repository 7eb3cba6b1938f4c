// The start-up hints' texts, kept per language in the application options.
#include "app_core/option_store.h"
#include "app_core/preferences.h"
#include "foundation/startup.h"

namespace app_core {

std::string Load_Hint(const std::string& name, const std::string& default_text,
                      const std::optional<std::string>& substitute, bool enabled) {
  const std::string path =
      "Hints\\" + foundation::Current_Language + "\\" + name + (enabled ? "\\Enabled" : "\\Disabled");
  int32_t type = 0;
  std::string text;
  if (!Option_Store().Read_Value(APPLICATION_OPTIONS, APPLICATION_WORK, path, type, text) || type != STORED_TEXT)
    text = default_text;
  if (substitute) {
    const size_t bar = text.find('|');
    if (bar != std::string::npos) text.replace(bar, 1, *substitute);
  }
  return text;
}

}  // namespace app_core
