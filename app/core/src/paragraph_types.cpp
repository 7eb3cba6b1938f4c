#include "app_core/paragraph_types.h"

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"

namespace app_core {

namespace {

// The engine id of the work whose paragraph types are asked for.
int32_t engine_work(int32_t work) {
  const TReference_Work_List& catalogue = Reference_Work_List();
  if (work >= 0 && work < catalogue.Count()) {
    const TReference_Work_Info* entry = catalogue.Get_Item(work);
    if (entry && entry->Has_Engine_Work()) return entry->Engine_Index();
  }
  return Global_Reference_Work_Id();
}

}  // namespace

Tparagraph_type_api* Work_Paragraph_Type(int32_t work, const std::string& name, bool resolve) {
  return Get_Engine().paragraph_type(uint32_t(engine_work(work)), name.c_str(), resolve);
}

std::string Paragraph_Type_Text_Style(int32_t work, const std::string& name, bool resolve) {
  Tparagraph_type_api* type = Work_Paragraph_Type(work, name, resolve);
  if (!type) return "";
  std::string text_style;
  try {
    const char* named = type->get_text_type();
    text_style = named ? named : "";
  } catch (...) {
    Destroy_Engine_Object(type);
    throw;
  }
  Destroy_Engine_Object(type);
  return text_style;
}

}  // namespace app_core
