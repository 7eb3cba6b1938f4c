/*
 * Runs macro texts and OPEN commands for app_core, and reads and sets the caret of an editor pane.
 * Install_Macro_Services registers one shared service object both as the macro text runner and as
 * the open command host, and Remove_Macro_Services takes both registrations back. Run_Text and
 * Run_Open each build a new command interface, so its output and limits do not carry over from one
 * run to the next.
 */
#include "app_script/macro_services.h"

#include <algorithm>
#include <stdexcept>

#include "app_core/current_pane.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/execute_script.h"
#include "app_script/pane_control.h"
#include "app_script/macro_language.h"
#include "foundation/message_log.h"
#include "foundation/vak_access.h"

namespace app_script {

namespace {

// A stored limit, or the default when none (or none above 0) is stored.
int32_t Stored_Limit(const char* path, int32_t fallback) {
  if (!foundation::VAK_Value_Exists(path)) return fallback;
  const int32_t stored = foundation::VAK_Read_Integer(path);
  return stored > 0 ? stored : fallback;
}

}  // namespace

int32_t Macro_Step_Limit() { return Stored_Limit(MACRO_STEP_LIMIT_SETTING, DEFAULT_MACRO_STEP_LIMIT); }

// The origin decides what the text may do. Own alone is allowed to include and launch, and gets no
// step or time limit here; every other origin gets both limits. Refusals are logged for Work
// alone.
std::string TMacro_Services::Run_Text(const std::string& text, app_core::TMacro_Origin origin) {
  TMacro_Command_Interface source;
  source.Allow_Include_And_Launch = origin == app_core::TMacro_Origin::Own;
  source.Log_Refusals = origin == app_core::TMacro_Origin::Work;
  if (origin != app_core::TMacro_Origin::Own) {
    source.Step_Limit = Macro_Step_Limit();
    source.Time_Limit_Seconds = Stored_Limit(MACRO_TIME_LIMIT_SETTING, DEFAULT_MACRO_TIME_LIMIT);
  }
  source.Set_Text(text);
  Run_Macro_Text(source);
  if (source.Limit_Reached) {
    foundation::Log_Message(source.Output, foundation::LOG_Scripts);
    foundation::Log_Outdent();
    // Another program's call fails with the reason; a work's macro has no caller to tell.
    if (origin == app_core::TMacro_Origin::Outside) throw std::runtime_error(source.Output);
  }
  return source.Output;
}

std::string TMacro_Services::Run_Open(const app_core::TOpen_Values& values) {
  TMacro_Command_Interface source;
  Run_Open_Values(source, values);
  return source.Output;
}

// The result tells whether there is a current pane once the command has run, not whether the
// command opened one. The cell points at the local record, so it is valid only during the call.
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

// The cast gives null both for a null pane and for a pane of another type, so callers need only
// test the result.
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
  // The mask keeps the low 16 bits: a caret value of 0x00020005 gives offset 5.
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
