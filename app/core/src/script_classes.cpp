/*
 * Converts startup record types to and from their names, and forwards script-class lookups to a
 * registry installed from outside and not owned here. Lookups by kind or name throw
 * ENo_Script_Classes while no registry is set, whereas Script_Class_Name gets its answer through
 * Script_Class_Facts.
 */
#include "app_core/script_classes.h"

#include "app_core/script_class_facts.h"

#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

constexpr const char* record_types[SRT_MAX + 1] = {"SRT_OPEN", "SRT_XREFERENCE", "SRT_PATHMARKER", "SRT_MAX"};

std::string upper(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return result;
}

TScript_Class_Registry* registry_ = nullptr;

TScript_Class_Registry& registry() {
  if (!registry_) throw ENo_Script_Classes();
  return *registry_;
}

}  // namespace

std::string Startup_Record_Type_Name(int32_t type) { return type >= 0 && type <= SRT_MAX ? record_types[type] : ""; }

int32_t Startup_Record_Type_Of_Name(const std::string& name) {
  const std::string wanted = upper(name);
  // SRT_MAX is also the answer for an unknown name, so the loop can stop before it. Case is
  // ignored for ASCII letters: "srt_xreference" gives 1.
  for (int32_t i = 0; i < SRT_MAX; ++i)
    if (wanted == record_types[i]) return i;
  return SRT_MAX;
}

void Set_Script_Class_Registry(TScript_Class_Registry* registry) { registry_ = registry; }

int32_t Find_Script_Class(uint8_t kind) { return registry().Find_Script_Class(kind); }

int32_t Find_Script_Class_By_Name(const std::string& name) { return registry().Find_Script_Class_By_Name(name); }

std::string Script_Class_Name(int32_t position) {
  TScript_Class_Facts facts;
  return Script_Class_Facts(position, facts) ? facts.Name : std::string();
}

int32_t Script_Class_Of_Window_Kind(int32_t kind) {
  const uint8_t data_kind = Window_Kind_Data_Kind(kind);
  // A window kind without a data kind gives 0 without asking the registry, so this works even
  // before one is set.
  return data_kind == 0 ? 0 : Find_Script_Class(data_kind);
}

}  // namespace app_core
