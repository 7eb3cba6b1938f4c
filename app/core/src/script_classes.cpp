#include "app_core/script_classes.h"

#include "foundation/data_kinds.h"

namespace app_core {

namespace {

using namespace foundation;

struct Twindow_kind {
  const char* name;
  uint8_t kind;
};

constexpr Twindow_kind window_kinds[WINDOW_KIND_COUNT] = {
    {"Unknown", 0},          {"Bible", DK_Bible},
    {"Book", DK_Book},       {"Commentary", DK_Commentary},
    {"CrossReference", DK_Treasury}, {"Dictionary", DK_Dictionary},
    {"Encyclopedia", DK_Encyclopedia}, {"Interlinear", DK_Interlinear},
    {"Maps", DK_Map},        {"Photos", DK_Photo},
    {"Strongs", DK_Lexicon}, {"Strongs_Enhanced", DK_Lexicon},
    {"Concordance", 0},      {"Englishmans", 0},
    {"Timeline", DK_Timeline}, {"Song", DK_Song_Text},
    {"Max", 0},
};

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

std::string Window_Kind_Name(int32_t kind) {
  return kind >= 0 && kind < WINDOW_KIND_COUNT ? window_kinds[kind].name : "";
}

int32_t Window_Kind_Of_Name(const std::string& name) {
  const std::string wanted = upper(name);
  for (int32_t i = 0; i < WINDOW_KIND_COUNT; ++i)
    if (upper(window_kinds[i].name) == wanted) return i;
  return 0;
}

uint8_t Window_Kind_Data_Kind(int32_t kind) {
  const int32_t index = kind & 0x7F;
  return index < WINDOW_KIND_COUNT ? window_kinds[index].kind : 0;
}

std::string Startup_Record_Type_Name(int32_t type) { return type >= 0 && type <= SRT_MAX ? record_types[type] : ""; }

int32_t Startup_Record_Type_Of_Name(const std::string& name) {
  const std::string wanted = upper(name);
  for (int32_t i = 0; i < SRT_MAX; ++i)
    if (wanted == record_types[i]) return i;
  return SRT_MAX;
}

void Set_Script_Class_Registry(TScript_Class_Registry* registry) { registry_ = registry; }

int32_t Find_Script_Class(uint8_t kind) { return registry().Find_Script_Class(kind); }

int32_t Find_Script_Class_By_Name(const std::string& name) { return registry().Find_Script_Class_By_Name(name); }

int32_t Script_Class_Of_Window_Kind(int32_t kind) {
  const uint8_t data_kind = Window_Kind_Data_Kind(kind);
  return data_kind == 0 ? 0 : Find_Script_Class(data_kind);
}

}  // namespace app_core
