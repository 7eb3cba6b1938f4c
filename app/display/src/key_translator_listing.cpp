/*
 * Builds a drill-down listing of key translations in three levels: a translator's definitions,
 * then one definition's key count and commands, then the numbered commands. A line that opens
 * further carries a function that makes the next iterator only when it is called.
 */
#include "app_display/key_translator_listing.h"

#include "app_display/key_text.h"

namespace display {

std::vector<TField_Listing::TField> TKey_Translator_Debug_Iterator::Fields() {
  std::vector<TField> fields;
  for (int32_t i = 0; i < translator_.Count(); ++i) {
    const TKey_Translator::TDefinition& d = translator_.Definition(i);
    std::string line = "Sequence " + std::to_string(i) + ": ";
    // Shifts runs parallel to Keys, so a definition with a key needs a shift at index 0 as well.
    if (!d.Keys.empty()) line += Key_Text(d.Keys[0], d.Shifts[0]);
    if (d.Keys.size() > 1) line += "...";
    // The capture copies the definition although d is a reference, so the function does not rely
    // on the translator's storage later.
    fields.push_back({line, [d] { return new TTranslation_Debug_Iterator(d); }});
  }
  return fields;
}

std::vector<TField_Listing::TField> TTranslation_Debug_Iterator::Fields() {
  const std::vector<int32_t> commands = definition_.Commands;
  return {{"Key count = " + std::to_string(definition_.Keys.size()), {}},
          {"Commands", [commands] { return new TKey_Translation_Commands_Debug_Iterator(commands); }}};
}

std::vector<TField_Listing::TField> TKey_Translation_Commands_Debug_Iterator::Fields() {
  std::vector<TField> fields;
  for (size_t i = 0; i < commands_.size(); ++i)
    fields.push_back({std::to_string(i) + ": " + std::to_string(commands_[i]), {}});
  return fields;
}

}  // namespace display
