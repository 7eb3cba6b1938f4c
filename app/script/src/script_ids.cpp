#include "app_script/script_ids.h"

namespace app_script {

TScript_Cell No_Argument = 0;

TScript_Id Make_Script_Id(int32_t category, int32_t number) { return TScript_Id{category, number}; }

bool Same_Script_Id(const TScript_Id& a, const TScript_Id& b) {
  return a.Category == b.Category && a.Number == b.Number;
}

int32_t Script_Category_Of(int32_t code) { return -(code / CODES_PER_CATEGORY) - 1; }

int32_t Script_Number_Of(int32_t code) { return code % CODES_PER_CATEGORY; }

int32_t Script_Code_Of(const TScript_Id& id) {
  if (id.Category < 0 && id.Category != MACRO_CATEGORY)
    return int32_t(int64_t(id.Number) + int64_t(CODES_PER_CATEGORY) * (-int64_t(id.Category) - 1));
  return id.Number;
}

}  // namespace app_script
