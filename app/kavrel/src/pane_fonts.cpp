#include "app_kavrel/pane_fonts.h"

#include <QApplication>
#include <QWidget>
#include <set>
#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/display.h"
#include "app_display/display_window.h"
#include "app_display/object_manager.h"
#include "app_display/object_types.h"
#include "app_script/pane_control.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "foundation/message_log.h"
#include "foundation_ui/shared_handles.h"

namespace kavrel {

namespace {

// "; its work's Normal N pt": the point size of the text type "Normal" as the pane's work resolves
// it (through the settings work); "" for a pane without a work or a Normal without a size.
std::string Work_Normal_Size(int32_t work) {
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return "";
  const int32_t engine = app_core::Reference_Work_List().Get_Item(work)->Engine_Index();
  if (engine < 0) return "";
  app_core::Tengine_owned<Ttext_type_api> normal(app_core::Get_Engine().text_type(uint32_t(engine), "Normal", true));
  if (!normal || !normal->point_size_set()) return "";
  return "; its work's Normal " + std::to_string(normal->get_point_size()) + " pt";
}

}  // namespace

void Log_Pane_Fonts() {
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(widget);
    if (!pane || !pane->isVisible()) continue;
    std::set<int32_t> sizes;
    // The display windows have no meta-object of their own: found among the pane's widgets by type.
    for (QWidget* child : pane->findChildren<QWidget*>()) {
      auto* window = dynamic_cast<display::TDisplay_Window*>(child);
      display::TDisplay* shown = window ? window->Display() : nullptr;
      display::TObject_Manager* objects = shown ? shown->Object_Manager() : nullptr;
      if (!objects) continue;
      // Entry i has the index i + LAST_BARE_TYPE + 1 (the lower indices are bare types).
      for (int32_t entry = 0; entry < objects->Entry_Count(); ++entry)
        if (foundation::TXFont* font = objects->Font_Of(entry + display::LAST_BARE_TYPE + 1))
          sizes.insert(font->Font().point_size());
    }
    std::string line = "Pane fonts of " + pane->Script_Name() + ":";
    for (const int32_t size : sizes) line += " " + std::to_string(size);
    line += sizes.empty() ? " none" : " pt";
    foundation::Log_Message(line + Work_Normal_Size(pane->Work_Index()), foundation::LOG_Windows);
    foundation::Log_Outdent();
  }
}

}  // namespace kavrel
