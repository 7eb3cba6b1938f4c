#include "probe_panes.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "app_panes/pane_builders.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/os_interface.h"
#include "foundation/program_units.h"
#include "foundation/startup.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"
#include "probe_keys.h"
#include "probe_session.h"

namespace script_probe {

namespace {

struct Tpane_request {
  std::string work;
  std::string keys;
};

int32_t find_work(const std::string& name) {
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  for (int32_t i = 0; i < list.Count(); ++i) {
    app_core::TReference_Work_Info* entry = list.Get_Item(i);
    if (entry && (entry->Short_Name() == name || entry->Work_Name() == name || entry->Full_Name() == name)) return i;
  }
  return -1;
}


// The panes of the window: each with its editor over a section iterator at its first key.
int fill_window(app_shell::TVLDR_Window& window, const std::vector<Tpane_request>& requests, bool tabs, bool popup,
                std::vector<std::unique_ptr<display::TText_Section_Iterator>>& sources) {
  app_script::TVLDR_Control& root = window.Root_Pane();
  const int32_t count = int32_t(requests.size());
  const int32_t width = window.width() / count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = find_work(requests[size_t(i)].work);
    if (index < 0) return Fail("no work " + requests[size_t(i)].work);
    app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(index);
    if (!entry.Engine_Work()) return Fail("no work " + requests[size_t(i)].work);
    const std::vector<Tkey> keys = keys_of(app_core::Get_Engine(), requests[size_t(i)].keys, *entry.Engine_Work());
    if (keys.empty()) return Fail("\"" + requests[size_t(i)].keys + "\" names no key of " + requests[size_t(i)].work);
    const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(keys.front().section)));
    app_script::TVLDR_Control* pane =
        root.Add_Editor_Child(index, entry.Short_Name() + " - " + app_core::Reference_Text_For_Kind(index, kind, int32_t(keys.front().key)));
    pane->Data_Kind = kind;
    pane->Stored_Key = int32_t(keys.front().key);
    pane->setGeometry(i * width, 0, i == count - 1 ? window.width() - i * width : width - 2, window.height());
    auto source = std::make_unique<display::TText_Section_Iterator>(index, kind);
    if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(true);
    source->Set_Key(keys.front().key);
    pane->Editor()->Virtual_Editor().Set_Data_Source(source.get());
    sources.push_back(std::move(source));
  }
  if (popup && root.Child_Pane(0)) root.Child_Pane(0)->Show_Popup_Panel(true);
  if (tabs) root.Set_Tabbed(true);
  return 0;
}

}  // namespace

int Show_Panes(const std::string& given, const std::string& png) {
  std::string spec = given;
  bool tabs = false, popup = false;
  for (bool more = true; more;) {
    more = false;
    if (spec.rfind("tabs:", 0) == 0) {
      tabs = more = true;
      spec = spec.substr(5);
    } else if (spec.rfind("popup:", 0) == 0) {
      popup = more = true;
      spec = spec.substr(6);
    }
  }
  std::vector<Tpane_request> requests;
  for (size_t at = 0; at <= spec.size();) {
    const size_t bar = spec.find('|', at);
    const std::string part = spec.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    const size_t equals = part.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == part.size()) {
      std::fprintf(stderr, "cannot read pane %s\n", part.c_str());
      return 2;
    }
    requests.push_back({part.substr(0, equals), part.substr(equals + 1)});
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  if (requests.empty() || requests.size() > 8) {
    std::fprintf(stderr, "between one and eight panes\n");
    return 2;
  }

  return Run_With_Panes([&] {
    int status = 0;
    std::vector<std::unique_ptr<display::TText_Section_Iterator>> sources;
    {
      app_shell::TVLDR_Window window;
      window.resize(1000, 600);
      window.show();
      QApplication::processEvents();
      status = fill_window(window, requests, tabs, popup, sources);
      QApplication::processEvents();
      if (status == 0) {
        app_script::TVLDR_Control& root = window.Root_Pane();
        for (int32_t i = 0; i < root.Child_Pane_Count(); ++i) {
          app_script::TVLDR_Control* pane = root.Child_Pane(i);
          const QRect r = pane->geometry();
          std::printf("pane %s %s %d %d %d %d\n", requests[size_t(i)].work.c_str(), pane->Caption_Title().c_str(), r.x(),
                      r.y(), r.width(), r.height());
        }
        if (!png.empty()) {
          if (window.grab().save(QString::fromStdString(png)))
            std::printf("png %s\n", png.c_str());
          else
            status = Fail("cannot write " + png);
        }
      }
      app_script::TVLDR_Control& root = window.Root_Pane();
      for (int32_t i = 0; i < root.Child_Pane_Count(); ++i)
        if (display::TVLDR_Virtual_Editor* editor = root.Child_Pane(i)->Editor()) editor->Virtual_Editor().Set_Data_Source(nullptr);
    }
    return status;
  });
}

}  // namespace script_probe
