#pragma once
// The program's preferences, as far as the display reads them so far: the replacement font
// ("Error Font", default "Arial"), the font that stands in for one the system does not keep, and
// whether rendered text copied out as plain text marks its languages and directions ("Include
// Language Tags", default on).
#include <string>

namespace app_core {

struct TPreferences {
  std::string Error_Font = "Arial";
  bool Include_Language_Tags = true;
};

// The program's one preferences object.
TPreferences& Preferences();

}  // namespace app_core
