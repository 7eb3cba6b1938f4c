// The window shell's answers to the reference tasks: the place of the pane they serve (its answer to
// Script_Query_Pathmark_Reference_Info, its content and the caret), the engine's cross-reference
// and Pathmark questions, and the category commands on menus and toolbars.
#include <memory>

#include <QPointer>

#include "app_core/catalogue_lookups.h"
#include "app_core/command_state.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/program_controls.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/editor_copies.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_panes/cross_reference.h"
#include "app_panes/reference_tasks.h"
#include "app_script/command_records.h"
#include "app_script/pane_control.h"
#include "app_shell/left_panel.h"
#include "app_shell/pathmark_job_host.h"
#include "engine_api/creator.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"

namespace app_shell {

namespace {

// Task_Place chooses the pane and remembers it in served_; Task_Pane_Alive and
// Enable_Category_Command then refer to that pane, whichever pane is current by then. The
// availability questions depend on their arguments alone.
class Tpane_task_host final : public app_panes::TReference_Task_Host {
 public:
  bool Task_Place(app_panes::TReference_Task_Place& place) override {
    app_script::TVLDR_Control* pane = Reference_Task_Pane();
    // Stored before the null test, so a call that finds no pane also forgets the one served
    // earlier.
    served_ = pane;
    if (!pane) return false;
    app_script::TPathmark_Reference_Info info;
    pane->Send_Query_Pathmark_Reference_Info(info);
    // Cleared first, because the caller's object may still hold keys and texts of an earlier
    // place.
    place = {};
    place.Work = info.Work;
    place.Kind = info.Kind;
    place.Key = int32_t(info.Key);
    place.Has_Key_List = !info.Hits.empty();
    for (int32_t key : info.Hits) place.Keys.push_back(uint32_t(key));
    // A negative key stands for no key and gets no reference text.
    if (place.Key >= 0) place.Reference_Text = app_core::Reference_Text_For_Kind(place.Work, place.Kind, place.Key);
    // The place starts as the key as a whole; the tag before the caret replaces it below when
    // there is an editor with a valid one.
    place.Place = Ttag{TAG_KEYS, uint32_t(place.Key), 0, 0};
    // Null for missing content as well as for content of another type; the place is then still
    // valid, just without key text and caret.
    auto* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(pane->Content());
    if (!editor) {
      // A timeline window answers for its timeline: the period in sight and the current event.
      if (place.Kind == foundation::DK_Timeline) place.Content = app_panes::TASK_CONTENT_TIMELINE;
      return true;
    }
    place.Content = app_panes::TASK_CONTENT_EDITOR;
    place.Key_Text = display::Control_Key_Text(editor, -1);
    int32_t distance = 0;
    Ttag tag{};
    editor->Virtual_Editor().Tag_Before_Caret(distance, tag);
    // An invalid tag must not overwrite the place made from the key.
    if (tag.type != TAG_INVALID) place.Place = tag;
    return true;
  }

  bool Task_Pane_Alive() override { return !served_.isNull(); }

  bool Bible_Available(const app_panes::TReference_Task_Place& place, const std::vector<int32_t>& works,
                       const std::vector<uint8_t>& kinds) override {
    // Checked before the list is asked: with 5 works the indexes 0 to 4 pass, while -1 and 5 give
    // false.
    if (place.Work < 0 || place.Work >= app_core::Reference_Work_Count() || place.Key < 0) return false;
    const app_core::TReference_Work_Info* work = app_core::Reference_Work_List().Get_Item(place.Work);
    if (!work) return false;
    // The owner object releases the engine's list at the end of the function, so the pointer lent
    // to Is_Available must not be kept beyond it.
    app_core::Tengine_owned<Tbible_reference_list_api> references(
        work->Reference_List(place.Kind, uint32_t(place.Key), place.Place));
    app_panes::TCross_Reference cross_reference;
    return cross_reference.Is_Available(references.get(), works, kinds);
  }

  bool Pathmark_Available(const std::string& text, const std::vector<int32_t>& works,
                          const std::vector<uint8_t>& kinds) override {
    app_core::Tengine_owned<Tpathmarker_api> pathmarker(app_core::Get_Engine().pathmarker());
    if (!pathmarker) return false;
    std::vector<uint32_t> ids, sections;
    // Works and kinds are read as pairs, and the shorter list sets the end: 3 works with 2 kinds
    // give 2 pairs. Ids and sections therefore stay equally long and in step.
    for (size_t i = 0; i < works.size() && i < kinds.size(); ++i) {
      ids.push_back(uint32_t(app_core::Engine_Work_Id(works[i])));
      sections.push_back(uint32_t(foundation::Data_Kind_Section(kinds[i])));
    }
    // Both arrays are held in locals so that they outlive the engine call, which receives bare
    // pointers.
    auto id_array = app_core::Engine_Integer_Array(ids);
    auto section_array = app_core::Engine_Integer_Array(sections);
    return pathmarker->is_available_for_extracted_topics(id_array.get(), section_array.get(), text.c_str());
  }

  void Enable_Category_Command(int32_t command, bool enabled) override {
    // The served pane's own tools are included while it lives; once it is gone, null is passed in
    // place of its list.
    app_core::Broadcast_Command({app_core::GLOBAL_COMMANDS, command}, enabled,
                                served_ ? &served_->Tools_List() : nullptr, true);
  }

  void Update_Links_Entry() override {
    // New cross-reference or Pathmark flags change only what the Links item offers; the
    // work lists stay as they are.
    Update_Navigation_Links();
  }

 private:
  // A QPointer turns null by itself when the pane is deleted, so a task that outlasts its pane
  // does not reach a dangling pointer.
  QPointer<app_script::TVLDR_Control> served_;
};

}  // namespace

// One host, made at the first call and shared by all callers: a Task_Place from one of them
// changes the served pane for the others too.
app_panes::TReference_Task_Host& Shell_Reference_Task_Host() {
  static Tpane_task_host host;
  return host;
}

}  // namespace app_shell
