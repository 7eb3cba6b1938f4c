#include "app_core/reference_work_description.h"

#include <cstdint>
#include <exception>

#include "app_core/reference_work_info.h"
#include "foundation/text_filter.h"

namespace app_core {

namespace {

std::string address_part(const void* object) {
  return " " + std::to_string(reinterpret_cast<uintptr_t>(object)) + " ($" + foundation::Object_Address_Hex(object) +
         ")";
}

}  // namespace

std::string Describe_Reference_Work(const TReference_Work_Info* entry) {
  if (!entry) return "nil";
  std::string text;
  try {
    const std::string& name = entry->Short_Name();
    text = name.empty() ? std::string(REFERENCE_WORK_INFO_CLASS) : name + " (" + REFERENCE_WORK_INFO_CLASS + ")";
    if (entry->Has_Engine_Work()) text += " \"" + entry->Full_Name() + "\"";
    if (!entry->Is_Listed()) text += "  <invisible>";
  } catch (const std::exception& e) {
    text = std::string("* ") + e.what() + " *";
  }
  return text + address_part(entry);
}

}  // namespace app_core
