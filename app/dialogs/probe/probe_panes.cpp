/*
 * Opens a window of up to eight panes over installed works, runs steps on them when they are
 * linked, and prints where the panes stand, with an optional picture. Show_Panes parses the layout
 * text first, so a malformed layout ends with 2 before the engine starts; the rest runs inside
 * Run_With_Panes. There fill_window resolves works and keys and builds the panes, and run_steps
 * drives them, while Tprobe_pane prints the dispatches that reach it. Editors and templates hold
 * bare pointers to iterators and key boxes that two vectors own, so those vectors are declared
 * ahead of the window and outlive it.
 */
#include "probe_panes.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/system_metrics.h"
#include "app_display/text_section_iterator.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_display/work_text_rendering.h"
#include "app_panes/pane_builders.h"
#include "app_script/command_names.h"
#include "app_script/dispatcher.h"
#include "app_script/script_class.h"
#include "app_shell/document_window.h"
#include "app_shell/pane_parts.h"
#include "app_shell/reference_edit_box.h"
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

// Both halves of one layout part, still as typed: fill_window looks the work up and reads the keys
// once the engine runs. Show_Panes lets neither be empty.
struct Tpane_request {
  std::string work;
  std::string keys;
};

// A pane of a linked window: it refuses every change of reference while told to.
class Tprobe_pane final : public app_script::TVLDR_Control {
 public:
  using TVLDR_Control::TVLDR_Control;
  void Handle_Command(int32_t code, app_script::TScript_Cell& cell) override;
  // Switched by the refuse and allow steps of run_steps and read when a change of reference
  // arrives, so a refusal lasts until the pane is allowed again.
  bool refuse = false;
};

// A short name of the pane's work for the output lines.
std::string work_short_name(int32_t work) {
  // An index outside the catalogue, such as -1 for no work, is printed as its number, so Get_Item
  // is called only with an index in range.
  if (work < 0 || work >= app_core::Reference_Work_List().Count()) return std::to_string(work);
  return app_core::Reference_Work_List().Get_Item(work)->Short_Name();
}

// Every dispatch that reaches a pane: "receive <pane's work> work <work> kind <kind> key <text>".
void Tprobe_pane::Handle_Command(int32_t code, app_script::TScript_Cell& cell) {
  // Set before the inherited handler at the end runs, so that handler already meets the refusal.
  if (code == app_script::Script_Change_Reference && refuse) Change_Action = app_script::caNone;
  if (code == app_script::Script_Dispatcher && cell) {
    // For this command the cell holds the address of a dispatch record, hence the cast; the test
    // above keeps a null cell out.
    const app_script::TDispatch& d = reinterpret_cast<const app_script::TDispatch_Script_Record*>(cell)->Dispatch;
    auto* from = dynamic_cast<app_script::TVLDR_Control*>(d.Source);
    // A dispatch may carry a negative work. The key text is then worded by the source pane's work,
    // or by -1 when the source is no pane, while the printed number stays as sent: work -1 from a
    // pane over work 4 prints "work -1" with the key named for work 4.
    const int32_t work = d.Work >= 0 ? d.Work : from ? from->Work_Index() : -1;
    std::printf("receive %s work %d kind %d key %s\n", work_short_name(Work_Index()).c_str(), d.Work, int(d.Kind),
                app_core::Reference_Text_For_Kind(work, d.Kind, int32_t(d.Key)).c_str());
  }
  TVLDR_Control::Handle_Command(code, cell);
}

// The text of a pane's editor key, as its work names it.
std::string editor_key_text(app_script::TVLDR_Control& pane) {
  display::TVLDR_Virtual_Editor* editor = pane.Editor();
  if (!editor || !editor->Virtual_Editor().Get_Data_Source()) return "-";
  const uint8_t kind = editor->Virtual_Editor().Get_Data_Source()->Get_Data_Kind();
  // Takes the caret's key, not the pane's Stored_Key, so the text tells where the editor stands
  // now, after the steps have moved it.
  return app_core::Reference_Text_For_Kind(pane.Work_Index(), kind, int32_t(editor->Virtual_Editor().Get_Caret_Key()));
}

// The template of a linked pane: its own kind and reference edit, registered under the pane's
// place ("Linked Pane 1", ...).
void give_template(app_script::TVLDR_Control& pane, int32_t place, uint8_t kind, QWidget* key_box) {
  auto made = std::make_unique<app_script::TScript_Class>();
  made->Name = "Linked Pane " + std::to_string(place);
  // Gives each place a code range of its own: place 1 starts at 51 times CODES_PER_CATEGORY, and
  // place 8, the last that Show_Panes admits, at 58 times.
  made->Base_Code = (50 + place) * app_script::CODES_PER_CATEGORY;
  made->Data_Kind = kind;
  made->Key_Box = key_box;
  made->Has_Key_Box = true;
  // Copied before the move below, after which made is empty and the name can no longer be read
  // through it.
  const std::string name = made->Name;
  app_script::Register_Class(std::move(made));
  pane.Set_Script_Name(name);
}


// The panes of the window: each with its editor over a section iterator at its first key.
int fill_window(app_shell::TVLDR_Window& window, const std::vector<Tpane_request>& requests, bool tabs, bool popup,
                bool linked, std::vector<std::unique_ptr<display::TText_Section_Iterator>>& sources,
                std::vector<std::unique_ptr<app_shell::TVLDR_Reference_Edit_Box>>& boxes) {
  app_script::TVLDR_Control& root = window.Root_Pane();
  const int32_t count = int32_t(requests.size());
  // Show_Panes admits one to eight requests, so count is never zero here. The division drops the
  // remainder, which the last pane takes up below.
  const int32_t width = window.width() / count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = find_work(requests[size_t(i)].work);
    // A failure here leaves the panes built so far in the window; Show_Panes still detaches their
    // iterators afterwards.
    if (index < 0) return Fail("no work " + requests[size_t(i)].work);
    app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(index);
    if (!entry.Engine_Work()) return Fail("no work " + requests[size_t(i)].work);
    const std::vector<Tkey> keys = keys_of(app_core::Get_Engine(), requests[size_t(i)].keys, *entry.Engine_Work());
    if (keys.empty()) return Fail("\"" + requests[size_t(i)].keys + "\" names no key of " + requests[size_t(i)].work);
    // A range may name many keys; the first one alone decides the kind, the caption and the
    // starting place.
    const uint8_t kind = uint8_t(foundation::Section_Data_Kind(uint32_t(keys.front().section)));
    const std::string caption =
        entry.Short_Name() + " - " + app_core::Reference_Text_For_Kind(index, kind, int32_t(keys.front().key));
    app_script::TVLDR_Control* pane = nullptr;
    if (linked) {
      // A pane of its own kind, placed as Add_Editor_Child places one.
      pane = new Tprobe_pane();
      pane->Set_Pane_Reference_Work(index);
      pane->Set_Caption_Height(display::System_Metric(display::SM_CYCAPTION) - 1);
      pane->Set_Caption_Visible(true);
      // The pane goes into the root before Send_Init, and Ensure_Editor has to follow because the
      // code shared by both branches uses Editor() without a test.
      root.Place_Child(pane);
      pane->Send_Init();
      pane->Set_Caption_Text(caption);
      pane->Ensure_Editor();
      // The caller's vector owns the box and the template gets its bare address. That address
      // stays good when the vector grows, since only the unique_ptr moves.
      boxes.push_back(std::make_unique<app_shell::TVLDR_Reference_Edit_Box>(nullptr));
      give_template(*pane, i + 1, kind, boxes.back().get());
      pane->Reference_Text = app_core::Reference_Text_For_Kind(index, kind, int32_t(keys.front().key));
    } else {
      pane = root.Add_Editor_Child(index, caption);
    }
    pane->Data_Kind = kind;
    pane->Stored_Key = int32_t(keys.front().key);
    // With a window 1000 wide and three panes, width is 333: the panes start at 0, 333 and 666 and
    // are 331, 331 and 334 wide. The 2 taken off leaves a gap between neighbours, and the last
    // pane reaches the window's edge.
    pane->setGeometry(i * width, 0, i == count - 1 ? window.width() - i * width : width - 2, window.height());
    auto source = std::make_unique<display::TText_Section_Iterator>(index, kind);
    if (source->Paragraph_Key_Sync_Supported()) source->Set_Paragraph_Key_Sync(true);
    source->Set_Key(keys.front().key);
    // The editor takes a bare pointer. Moving the owner into sources afterwards leaves the
    // iterator itself where it is.
    pane->Editor()->Virtual_Editor().Set_Data_Source(source.get());
    sources.push_back(std::move(source));
  }
  // Links neighbours only: three panes get 1-2, 2-1, 2-3 and 3-2, and nothing between 1 and 3. It
  // waits until the loop above has made the panes on both sides of a link.
  if (linked)
    for (int32_t i = 0; i + 1 < root.Child_Pane_Count(); ++i) {
      app_script::Dispatcher().Add_Link(root.Child_Pane(i), root.Child_Pane(i + 1), 0);
      app_script::Dispatcher().Add_Link(root.Child_Pane(i + 1), root.Child_Pane(i), 0);
      // The later pane names the earlier one as its linked pane (the Bible pane of a Bible and
      // commentary pair); the dispatcher carries keys both ways.
      root.Child_Pane(i + 1)->Linked_Pane = root.Child_Pane(i);
    }
  if (popup && root.Child_Pane(0)) root.Child_Pane(0)->Show_Popup_Panel(true);
  if (tabs) root.Set_Tabbed(true);
  return 0;
}

}  // namespace

namespace {

// The steps of a linked window, each followed by where every pane's editor stands.
int run_steps(app_script::TVLDR_Control& root, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    const size_t colon = step.find(':');
    const size_t equals = step.find('=');
    // A missing sign is found at npos, the largest size_t, so min picks the sign that is there, or
    // the whole step when there is neither.
    const std::string head = step.substr(0, std::min(colon, equals));
    int32_t place = 0;
    // The pane number follows a colon only when that colon comes before any equals sign. "key:2"
    // gives 2; in "2=John 3:16" the colon belongs to the text, so the head "2" is the number.
    const std::string number = colon != std::string::npos && colon < equals ? step.substr(colon + 1) : head;
    try {
      place = std::stoi(number);
    } catch (const std::exception&) {
      // Text without a leading number, or with one too large for an int, becomes 0, which the
      // range test below turns away.
      place = 0;
    }
    auto* pane = place >= 1 && place <= root.Child_Pane_Count() ? dynamic_cast<Tprobe_pane*>(root.Child_Pane(place - 1))
                                                                 : nullptr;
    if (!pane) {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      return 2;
    }
    // Refuse and allow go straight on to the next step, so they print no "at" lines.
    if (step.rfind("refuse:", 0) == 0) {
      pane->refuse = true;
      std::printf("refuse %d\n", place);
      continue;
    }
    if (step.rfind("allow:", 0) == 0) {
      pane->refuse = false;
      std::printf("allow %d\n", place);
      continue;
    }
    if (step.rfind("key:", 0) == 0) {
      std::printf("key %d\n", place);
      pane->Send_Key_Changed(true);
    } else if (equals != std::string::npos) {
      // The reference typed into the pane's key box and entered.
      const std::string text = step.substr(equals + 1);
      std::printf("move %d %s\n", place, text.c_str());
      // The pane being left gets its defocus before the new one gets its focus; when the pane was
      // already active there is nothing to leave.
      if (app_script::Last_Active_Pane() && app_script::Last_Active_Pane() != pane) app_script::Last_Active_Pane()->Send_Defocus();
      pane->Send_Focus();
      app_script::TReference_Box* box = pane->Key_Box();
      box->Set_Box_Text(text);
      // Called by hand to stand for entering the text, and only when a handler is attached.
      if (box->On_Change) box->On_Change();
    } else {
      std::fprintf(stderr, "cannot read step %s\n", step.c_str());
      return 2;
    }
    for (int32_t i = 0; i < root.Child_Pane_Count(); ++i) {
      app_script::TVLDR_Control& shown = *root.Child_Pane(i);
      std::printf("at %s %s\n", work_short_name(shown.Work_Index()).c_str(), editor_key_text(shown).c_str());
    }
  }
  return 0;
}

}  // namespace

int Show_Panes(const std::string& given, const std::string& png, const std::vector<std::string>& steps) {
  std::string spec = given;
  bool tabs = false, popup = false, linked = false;
  // Each round strips one prefix and asks for another, so the prefixes may come in any order:
  // "popup:linked:A=1" sets both flags and leaves "A=1".
  for (bool more = true; more;) {
    more = false;
    if (spec.rfind("tabs:", 0) == 0) {
      tabs = more = true;
      spec = spec.substr(5);
    } else if (spec.rfind("popup:", 0) == 0) {
      popup = more = true;
      spec = spec.substr(6);
    } else if (spec.rfind("linked:", 0) == 0) {
      linked = more = true;
      spec = spec.substr(7);
    }
  }
  if (!steps.empty() && !linked) {
    std::fprintf(stderr, "steps need linked panes\n");
    return 2;
  }
  std::vector<Tpane_request> requests;
  // The <= makes a bar at the very end count as one more, empty part, which is refused: "A=1|"
  // gives "A=1" and then "". An empty layout is refused the same way.
  for (size_t at = 0; at <= spec.size();) {
    const size_t bar = spec.find('|', at);
    const std::string part = spec.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    const size_t equals = part.find('=');
    // Both sides must have text. The first equals sign splits, so a later one stays in the keys.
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
    std::vector<std::unique_ptr<app_shell::TVLDR_Reference_Edit_Box>> boxes;
    // Made before the window and freed after its block closes, so the dispatcher is there for the
    // panes' whole life.
    app_script::Create_Dispatcher();
    {
      app_shell::TVLDR_Window window;
      window.resize(1000, 600);
      window.show();
      // Lets the show and the resize take effect before fill_window reads the window's size.
      QApplication::processEvents();
      status = fill_window(window, requests, tabs, popup, linked, sources, boxes);
      QApplication::processEvents();
      if (status == 0) status = run_steps(window.Root_Pane(), steps);
      if (status == 0 && linked) {
        // The captions name where the panes stand now.
        app_script::TVLDR_Control& root = window.Root_Pane();
        for (int32_t i = 0; i < root.Child_Pane_Count(); ++i)
          root.Child_Pane(i)->Set_Caption_Text(work_short_name(root.Child_Pane(i)->Work_Index()) + " - " +
                                               editor_key_text(*root.Child_Pane(i)));
        QApplication::processEvents();
      }
      if (status == 0) {
        app_script::TVLDR_Control& root = window.Root_Pane();
        // Pane i belongs to request i because fill_window adds the panes in the order of the
        // requests.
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
      // Runs whatever the status, since a failed fill_window may already have given some editors
      // their iterators.
      app_script::TVLDR_Control& root = window.Root_Pane();
      for (int32_t i = 0; i < root.Child_Pane_Count(); ++i)
        if (display::TVLDR_Virtual_Editor* editor = root.Child_Pane(i)->Editor()) editor->Virtual_Editor().Set_Data_Source(nullptr);
    }
    app_script::Free_Dispatcher();
    app_script::Free_Script_Class_List();
    return status;
  });
}

}  // namespace script_probe
