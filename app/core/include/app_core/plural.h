#pragma once
// English plurals of the names of things (the kinds of reference works in a dialog's caption).
#include <string>

namespace app_core {

// The word trimmed at both ends and in upper case, put into its plural: "...IUM" -> "...IA",
// "...MAN" -> "...MEN", "...Y" -> "...IES", "...LF" -> "...LVES", "...S" -> "...SES", else
// "...S". An empty word stays empty.
std::string Plural_Of(const std::string& word);

}  // namespace app_core
