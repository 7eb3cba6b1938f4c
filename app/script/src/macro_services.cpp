#include "app_script/macro_services.h"

#include <algorithm>

#include "app_core/current_pane.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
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

void TMacro_Services::Place_Caret(int32_t position, int32_t offset) {
  QWidget* pane = app_core::Current_Content_Pane();
  if (!pane) pane = Macro_Host().Current_Pane();
  Put_Caret_Place(pane, position, offset);
}

namespace {

display::TAbstract_Virtual_Editor* editor_of(QWidget* pane) {
  auto* control = dynamic_cast<TVLDR_Control*>(pane);
  display::TVLDR_Virtual_Editor* editor = control ? control->Editor() : nullptr;
  return editor ? &editor->Virtual_Editor() : nullptr;
}

TMacro_Services services;

}  // namespace

bool Caret_Place(QWidget* pane, int32_t& position, int32_t& offset) {
  position = 0;
  offset = 0;
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (!ve) return false;
  position = ve->Get_Absolute_Caret_Position();
  offset = ve->Get_Caret_Position() & 0xFFFF;
  return true;
}

bool Put_Caret_Place(QWidget* pane, int32_t position, int32_t) {
  display::TAbstract_Virtual_Editor* ve = editor_of(pane);
  if (!ve) return false;
  ve->Set_Absolute_Caret_Position(std::max(position, 0));
  ve->Make_Caret_Visible();
  return true;
}

void Install_Macro_Services() {
  app_core::Set_Macro_Text_Runner(&services);
  app_core::Set_Open_Command_Host(&services);
}

void Remove_Macro_Services() {
  app_core::Set_Macro_Text_Runner(nullptr);
  app_core::Set_Open_Command_Host(nullptr);
}

}  // namespace app_script
