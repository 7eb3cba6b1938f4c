/*
 * Renders the present preferences as lines of text: each option, then the languages, the indirect
 * commands and the selection modes. Only the options and languages come from the object passed in;
 * the commands and modes are read from the program's shared state, so the result mixes both.
 */
#include "app_core/preferences_dump.h"

#include "app_core/indirect_commands.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/selection_modes.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/drawing.h"

namespace app_core {

std::vector<std::string> Preference_Dump_Lines(const TPreferences& preferences) {
  std::vector<std::string> lines;
  for (const TPreference_Option& option : Preference_Options()) {
    const TOption_Value value = option.Get(preferences);
    std::string text = Option_Value_Text(value);
    // Quotes make an empty text, or blanks at its ends, visible in the line.
    if (option.Type == TOption_Type::Text) text = "\"" + text + "\"";
    lines.push_back((option.Persisted ? "" : "(not persisted) ") + option.Path + " = " + text);
  }
  for (size_t i = 0; i < preferences.Languages.size(); ++i)
    lines.push_back("Language\\" + std::to_string(i) + " = \"" + preferences.Languages[i] + "\"");
  // Both ends are included, which gives 18 lines.
  for (int32_t entry = 0; entry <= 17; ++entry)
    lines.push_back("Indirect command " + std::to_string(entry) + " = " + std::to_string(Indirect_Command(entry)));
  for (int32_t n = 0; n < SELECTION_MODE_COUNT; ++n) {
    const TSelection_Mode_Record& record = Selection_Mode(n);
    std::string brush = "none";
    platform::ui::BrushInfo info{};
    // The word "none" stays both when the mode has no brush and when the brush's details cannot be
    // obtained.
    if (record.Brush && platform::ui::brush_info(record.Brush->Handle(), info))
      brush = "colour " + std::to_string(info.colour) + " style " + std::to_string(info.style);
    lines.push_back("Selection mode " + std::to_string(n) + " = background " + std::to_string(record.Background_Mode) +
                    ", foreground " + std::to_string(record.Foreground_Mode) + ", colour " +
                    std::to_string(record.Foreground_Color) + ", brush " + brush);
  }
  return lines;
}

}  // namespace app_core
