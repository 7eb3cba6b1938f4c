#include "app_core/catalogue_lookups.h"

#include <algorithm>
#include <iterator>

#include "app_core/categories.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The first of the two short names that is installed and meets the condition.
std::string first_installed(const char* first, bool first_needs_kind, const char* second, bool second_needs_kind) {
  // The order is the preference: with both installed the first name wins, unless it needs
  // interlinear data and has none.
  for (auto [name, needs_kind] : {std::pair{first, first_needs_kind}, std::pair{second, second_needs_kind}}) {
    const int32_t index = Find_Reference_Work_By_Short_Name(name);
    if (index >= 0 && (!needs_kind || Reference_Work_List().Get_Item(index)->Has_Kind(foundation::DK_Interlinear)))
      return name;
  }
  return "";
}

}  // namespace

int32_t Reference_Work_Count() { return Reference_Work_List().Count(); }

std::string Reference_Work_Name(int32_t work) {
  if (work < 0 || work >= Reference_Work_Count()) return "";
  return Reference_Work_List().Get_Item(work)->Full_Name();
}

// Unlike Reference_Work_Name this does not check the range, so the index must be valid.
std::string Reference_Work_Short_Name(int32_t work) { return Reference_Work_List().Get_Item(work)->Short_Name(); }

// The -1 of a failed search gives false; any other index must be below Reference_Work_Count.
bool Work_Has_Data_Kind(int32_t work, uint8_t kind) {
  return work >= 0 && Reference_Work_List().Get_Item(work)->Has_Kind(kind);
}

int32_t Category_Of_Work(int32_t work) {
  if (work < 0) return -1;
  const std::string caption = Reference_Work_List().Get_Item(work)->First_Category();
  // A work without a keyword belongs to no category (an empty name would match a caption that
  // has no text at all).
  return caption.empty() ? -1 : Category_List().Find_Name(caption);
}

int32_t Find_Reference_Work_By_Short_Name(const std::string& text) {
  const std::string wanted = upper(text);
  const TReference_Work_List& catalogue = Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (upper(catalogue.Get_Item(i)->Short_Name()) == wanted) return i;
  return -1;
}

// Full names are tried through the whole catalogue before any short name, so a full-name match
// wins even over an earlier work whose short name matches.
int32_t Find_Reference_Work(const std::string& text) {
  const std::string wanted = upper(text);
  const TReference_Work_List& catalogue = Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (upper(catalogue.Get_Item(i)->Full_Name()) == wanted) return i;
  return Find_Reference_Work_By_Short_Name(text);
}

namespace {

// Whether the entry belongs with the KJV: it names the KJV among its related works, or its short
// name begins with the KJV's.
bool tied_to_kjv(const TReference_Work_Info& entry, const TReference_Work_Info& kjv) {
  const std::string full = upper(kjv.Full_Name()), brief = upper(kjv.Short_Name());
  for (const std::string& related : entry.Related_Works())
    if (upper(related) == full || upper(related) == brief) return true;
  // An empty short name is ruled out because every name begins with it. With "KJV", "KJVX" is tied
  // and "KJ" is not.
  return !brief.empty() && upper(entry.Short_Name()).compare(0, brief.size(), brief) == 0;
}

}  // namespace

// A work found by name and not excluded is returned as it is. Otherwise only the names in
// stand_ins can be replaced: without "Strong's", the first work tied to the KJV that has lexicon
// data and is not excluded is taken. An unlisted name, or no KJV, gives -1.
int32_t Find_Fixed_Work(const std::string& name) {
  const TReference_Work_List& catalogue = Reference_Work_List();
  const int32_t named = name.empty() ? -1 : Find_Reference_Work(name);
  if (named >= 0 && !catalogue.Get_Item(named)->Excluded()) return named;
  static const struct {
    const char* name;
    uint8_t kind;
  } stand_ins[] = {
      {"Strong's", foundation::DK_Lexicon},
      {"BHS (Strong's)", foundation::DK_Englishmans},
      {"TR (Strong's)", foundation::DK_Englishmans},
      {"Englishman's Concordance", foundation::DK_Englishmans},
      {"BHS (Mapping)", foundation::DK_Interlinear},
      {"UBS (Mapping)", foundation::DK_Interlinear},
  };
  const auto rule = std::find_if(std::begin(stand_ins), std::end(stand_ins),
                                 [&](const auto& entry) { return upper(entry.name) == upper(name); });
  const int32_t kjv = Find_Reference_Work_By_Short_Name("KJV");
  if (rule == std::end(stand_ins) || kjv < 0) return -1;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const TReference_Work_Info& entry = *catalogue.Get_Item(i);
    // The KJV itself is skipped, as its own short name would make it count as tied.
    if (i != kjv && !entry.Excluded() && entry.Has_Kind(rule->kind) && tied_to_kjv(entry, *catalogue.Get_Item(kjv))) return i;
  }
  return -1;
}

std::string Greek_Interlinear_Name() { return first_installed("NA27 (Interlinear)", true, "UBS (Mapping)", true); }

std::string Greek_Strongs_Interlinear_Name() {
  return first_installed("NA27 (Strong's)", false, "UBS (Strong's)", false);
}

std::string Greek_Transliterated_Name() {
  return first_installed("NA27 (Transliterated)", false, "UBS (Transliterated)", false);
}

// The mapping work needs only to be installed, while the second choice must also have interlinear
// data.
std::string Hebrew_Interlinear_Name() { return first_installed("BHS (Mapping)", false, "BHS (Interlinear)", true); }

int32_t Find_In_Work_String_Table(int32_t work, const std::string& text) {
  return Reference_Work_List().Get_Item(work)->Name_Index(SECTION_TOPIC_NAMES, text);
}

int32_t Find_Dictionary_Entry(int32_t work, const std::string& text) {
  return Reference_Work_List().Get_Item(work)->Name_Index(SECTION_DICTIONARY_ENTRIES, text);
}

std::string Reference_Work_Notice(int32_t work) { return Reference_Work_List().Get_Item(work)->Short_Copyright(); }

std::string Reference_Work_Startup_Text(int32_t work) { return Reference_Work_List().Get_Item(work)->Startup_Text(); }

}  // namespace app_core
