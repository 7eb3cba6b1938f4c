/*
 * Builds a fixed, ordered table that ties help contexts to the stored path, kind and name of a
 * preference. make_table gathers candidate rows from the options and then from the groups, and
 * lays them out in the sequence of kRow_Order. Preference_Table hands out the one finished list,
 * and a caller goes from help context to index to row.
 */
#include "app_core/preference_table.h"

#include <map>
#include <stdexcept>

namespace app_core {

void TPreferences_Information_List::Add(int32_t help_context, const std::string& path, TPreference_Kind kind,
                                        const std::string& name) {
  auto item = std::make_unique<TPreferences_Information>();
  item->Help_Context = help_context;
  item->Kind = kind;
  item->Path = path;
  item->Name = name;
  items_.push_back(std::move(item));
}

const TPreferences_Information& TPreferences_Information_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Preference table index out of range");
  return *items_[size_t(index)];
}

// The scan runs from the front, so when a help context has several rows, the earliest one is
// found. A missing one gives -1, which Get_Item answers with an exception, so test the result
// first.
int32_t TPreferences_Information_List::Index_Of_Help_Context(int32_t help_context) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (items_[size_t(i)]->Help_Context == help_context) return i;
  return -1;
}

void TPreferences_Information_List::Clear() { items_.clear(); }

namespace {

// The order of the rows, by help context; a help context listed twice takes its rows in the
// order the options give them.
constexpr int32_t kRow_Order[] = {
    200, 211, 272, 282, 135, 283, 114, 113, 235, 237, 236, 131, 118, 273, 244, 275, 257, 265, 144, 264,
    266, 116, 115, 151, 152, 136, 234, 150, 262, 259, 222, 290, 132, 291, 292, 107, 139, 241, 230, 600,
    240, 274, 258, 242, 232, 106, 202, 201, 105, 138, 247, 267, 268, 239, 238, 207, 141, 175, 112, 140,
    221, 142, 298, 143, 137, 245, 197, 251, 26111, 252, 250, 271, 214, 213, 154, 155, 177, 233, 216, 119,
    120, 223, 178, 261, 260, 199, 269, 198, 224, 231, 255, 208, 299, 246, 196, 270, 276, 256, 284, 285,
    248, 249, 287, 288, 1110, 1109, 1112, 1111, 293, 150, 124, 156, 158, 160, 161, 165, 195, 26157, 180,
};

TPreferences_Information_List make_table() {
  struct TCandidate {
    std::string path;
    TPreference_Kind kind;
    std::string name;
  };
  std::map<int32_t, std::vector<TCandidate>> by_help_context;
  // Options are gathered before groups, so under a shared help context the option rows come first.
  for (const TPreference_Option& option : Preference_Options())
    for (const TPreference_Row& row : option.Rows)
      by_help_context[row.Help_Context].push_back({option.Path, row.Kind, row.Name});
  for (const TPreference_Group_Row& group : Preference_Group_Rows())
    by_help_context[group.Help_Context].push_back({group.Path, KIND_CHOICE_GROUP, ""});

  TPreferences_Information_List table;
  std::map<int32_t, size_t> taken;
  for (int32_t help_context : kRow_Order) {
    // The [] makes an empty list for a help context that has no candidate, and the size check
    // below then throws.
    const std::vector<TCandidate>& candidates = by_help_context[help_context];
    size_t& next = taken[help_context];
    if (next >= candidates.size())
      throw std::logic_error("No preference option for help context " + std::to_string(help_context));
    // next refers to the counter in taken: the first occurrence of a help context takes candidate
    // 0 and moves the counter to 1 for a second occurrence.
    const TCandidate& row = candidates[next++];
    table.Add(help_context, row.path, row.kind, row.name);
  }
  return table;
}

}  // namespace

const TPreferences_Information_List& Preference_Table() {
  static const TPreferences_Information_List table = make_table();
  return table;
}

}  // namespace app_core
