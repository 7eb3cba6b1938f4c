#include "app_script/macro_services.h"

#include "app_script/execute_script.h"
#include "app_script/macro_language.h"

namespace app_script {

std::string TMacro_Services::Run_Text(const std::string& text, app_core::TMacro_Origin origin) {
  TMacro_Command_Interface source;
  source.Allow_Include_And_Launch = origin == app_core::TMacro_Origin::Own;
  source.Log_Refusals = origin == app_core::TMacro_Origin::Work;
  source.Set_Text(text);
  Run_Macro_Text(source);
  return source.Output;
}

std::string TMacro_Services::Run_Open(const app_core::TOpen_Values& values) {
  TMacro_Command_Interface source;
  Run_Open_Values(source, values);
  return source.Output;
}

bool TMacro_Services::Run_Open_Command(int32_t number, const app_core::TOpen_Request& request) {
  TScript_Open_Record record;
  record.Reference_Work = request.Work;
  record.Category = request.Category;
  record.Data_Kind = request.Kind;
  record.Key = request.Key;
  record.Text = request.Key_Text;
  TScript_Cell cell = reinterpret_cast<TScript_Cell>(&record);
  Execute_Script(GLOBAL_CATEGORY, number, nullptr, cell);
  return Macro_Host().Current_Pane() != nullptr;
}

namespace {
TMacro_Services services;
}  // namespace

void Install_Macro_Services() {
  app_core::Set_Macro_Text_Runner(&services);
  app_core::Set_Open_Command_Host(&services);
}

void Remove_Macro_Services() {
  app_core::Set_Macro_Text_Runner(nullptr);
  app_core::Set_Open_Command_Host(nullptr);
}

}  // namespace app_script
