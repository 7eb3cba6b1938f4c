#pragma once
// The table of named preferences: 119 rows, each a preference that the options dialog and the
// rest of the program address by its identifier (as a rule the help context of its control or
// group), with its kind, persistence name and upper-case NAME. The help context 150 has two rows
// ("FOOTNOTES_HEIGHT", then "FOOTNOTE_PANE_PERCENTAGE"); a search finds the first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_core/preference_options.h"

namespace app_core {

struct TPreferences_Information {
  int32_t Help_Context = 0;
  TPreference_Kind Kind = KIND_CHOICE_GROUP;
  std::string Path;
  std::string Name;
};

class TPreferences_Information_List {
 public:
  // Appends a new row.
  void Add(int32_t help_context, const std::string& path, TPreference_Kind kind, const std::string& name);
  // Row index (0 .. Count - 1); another index raises std::out_of_range.
  const TPreferences_Information& Get_Item(int32_t index) const;
  // The first row with the help context; -1 when none has it.
  int32_t Index_Of_Help_Context(int32_t help_context) const;
  int32_t Count() const { return int32_t(items_.size()); }
  void Clear();

 private:
  std::vector<std::unique_ptr<TPreferences_Information>> items_;
};

// The program's table, built on first use from the preference options in this order of help
// contexts.
const TPreferences_Information_List& Preference_Table();

}  // namespace app_core
