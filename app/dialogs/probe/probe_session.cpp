/*
 * Brings the program's units, managers and pane parts up around a caller's body and takes them
 * down again, and offers small helpers for finding works and reading an editor's text. Fail
 * supplies both the printed reason and the status 1 that the callers pass on.
 */
#include "probe_session.h"

#include <cstdio>
#include <exception>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/work_text_rendering.h"
#include "app_panes/pane_builders.h"
#include "app_shell/pane_parts.h"
#include "foundation/kind_nouns.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"

namespace script_probe {

int Fail(const std::string& text) {
  std::printf("failed %s\n", text.c_str());
  std::fflush(stdout);
  return 1;
}

int Run_With_Panes(const std::function<int()>& body) {
  foundation::Set_Process_Command_Line(foundation::Command_Line_Text({foundation::Program_File_Name(), "/SILENT"}));
  if (!foundation::Program_Units_Start()) return Fail("start");
  foundation::Fill_Kind_Nouns();
  display::Register_Work_Text_Renderer();
  int status = 0;
  try {
    app_core::Create_Global_Managers();
    app_core::Load_Reference_Work_List();
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  // When the managers or the work list throw, body and the pane parts are passed over, but the
  // engine and units below are still ended.
  if (status == 0) {
    app_shell::Start_Pane_Parts();
    app_panes::Start_Pane_Builders();
    status = body();
    app_panes::Finish_Pane_Builders();
    app_shell::Finish_Pane_Parts();
  }
  app_core::Unload_Engine();
  app_core::Finalize_Globals();
  foundation::Program_Units_Stop();
  return status;
}

std::string shown_text(display::TAbstract_Virtual_Editor& ve) {
  std::string text;
  for (int32_t p = 0; p < ve.Paragraph_Count(); ++p) {
    // Selection set 3 serves as scratch: it is moved over one paragraph after another and emptied
    // at the end. An empty paragraph still gets its bar, so "a", "" and "c" give "a||c".
    ve.Set_Selection_Range(3, ve.Paragraph_Start_Position(p), ve.Paragraph_End_Position(p));
    const char* part = ve.Selection_Text(3, true, false);
    if (p > 0) text += "|";
    if (part) text += part;
  }
  ve.Set_Selection_Range(3, 0, 0);
  return text;
}

int32_t find_work(const std::string& name) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    // Names must match exactly, and the first entry that fits wins.
    if (entry && (entry->Short_Name() == name || entry->Work_Name() == name || entry->Full_Name() == name)) return i;
  }
  return -1;
}

}  // namespace script_probe
