#pragma once
// The preferences as text, one line per option, for a person to read and for tests to compare:
// "NAME = VALUE" in the order of the preference table (texts in double quotes, reals with "."),
// then the language list, the entries of the indirect-command table that the scrolling options
// write, and the selection-mode table.
#include <string>
#include <vector>

namespace app_core {

class TPreferences;

std::vector<std::string> Preference_Dump_Lines(const TPreferences& preferences);

}  // namespace app_core
