/*
 * Tells a pathmark job where the reader stands and carries out its effects on the program. The
 * pane is found by climbing from the current pane to one with a script name. Pane_Reference reads
 * its work, kind, key and tag type and remembers it in served_, whose tools list Mark_Category
 * later passes with its broadcast. Until a Pane_Reference has succeeded, that list may be null.
 */
#include "app_shell/pathmark_job_host.h"

#include <QAbstractItemView>
#include <QTreeView>

#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/reference_work_info.h"
#include "app_shell/left_panel.h"
#include "app_core/reference_work_list.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "engine_api/creator.h"
#include "engine_api/tag.h"

namespace app_shell {

namespace {

app_script::TVLDR_Control* pane_of(QWidget* control) { return dynamic_cast<app_script::TVLDR_Control*>(control); }

// The pane the job serves: from the pane up to the nearest one with a script name, then its
// content pane when it hands its content to one.
app_script::TVLDR_Control* served_pane(app_script::TVLDR_Control* pane) {
  while (pane && pane->Script_Name().empty()) pane = pane->Parent_Pane();
  // Reached with null when the start was no pane or when no pane on the way up has a script name.
  if (!pane) return nullptr;
  if (app_script::TVLDR_Control* content = pane_of(pane->Content())) return content;
  return pane;
}

// For a tree view as the content: the first other pane among the pane's siblings.
app_script::TVLDR_Control* sibling_of(app_script::TVLDR_Control& pane) {
  QWidget* parent = pane.parentWidget();
  if (!parent) return nullptr;
  for (QObject* child : parent->children())
    if (app_script::TVLDR_Control* other = pane_of(qobject_cast<QWidget*>(child)); other && other != &pane)
      return other;
  return nullptr;
}

}  // namespace

// A pane showing a tree view gives way to a sibling pane. There may be none, so callers must test
// the result for null.
app_script::TVLDR_Control* Reference_Task_Pane() {
  app_script::TVLDR_Control* pane = served_pane(pane_of(app_core::Get_Current_Pane()));
  if (pane && qobject_cast<QTreeView*>(pane->Content())) pane = sibling_of(*pane);
  return pane;
}

bool TShell_Pathmark_Job_Host::Pane_Reference(app_core::TPathmark_Reference& reference) {
  app_script::TVLDR_Control* pane = Reference_Task_Pane();
  if (!pane) return false;
  display::TVLDR_Virtual_Editor* editor = dynamic_cast<display::TVLDR_Virtual_Editor*>(pane->Content());
  // Without a virtual editor as content the call fails here, leaving the caller's reference and
  // served_ unchanged.
  if (!editor) return false;
  reference = {};
  reference.Work = pane->Work_Index();
  reference.Kind = pane->Data_Kind;
  reference.Key = pane->Pane_Key();
  reference.Tag_Type = TAG_INVALID;
  // The tag type stays TAG_INVALID without a key or a matching tag. A negative key must not reach
  // the search, where the cast would turn -1 into 4294967295.
  if (reference.Key >= 0) {
    display::TAbstract_Virtual_Editor& text = editor->Virtual_Editor();
    const int32_t at = text.Find_Key_Tag(uint32_t(reference.Key));
    if (at >= 0) {
      display::TTag tag{};
      text.Tag_At(at, tag);
      reference.Tag_Type = tag.type;
    }
  }
  served_ = pane;
  return true;
}

void TShell_Pathmark_Job_Host::Hidden_Verse_Mode_Off() { app_core::Get_Engine().hidden_verse_mode(0); }

bool TShell_Pathmark_Job_Host::Pathmarks_Available(const app_core::TPathmark_Reference& reference,
                                                   const std::vector<uint32_t>& keys, const std::vector<uint8_t>& kinds,
                                                   const std::vector<int32_t>& works) {
  // The index is checked before the list is asked, so a work of -1 or one past the end simply has
  // no pathmarks.
  if (reference.Work < 0 || reference.Work >= app_core::Reference_Work_Count()) return false;
  const app_core::TReference_Work_Info* work = app_core::Reference_Work_List().Get_Item(reference.Work);
  return work && work->Pathmark_Available_For_Type(reference.Kind, kinds, works, keys);
}

void TShell_Pathmark_Job_Host::Mark_Category(const app_core::TCommand_Id& command) {
  // The broadcast also goes out when no pane is remembered, then with a null tools list.
  app_core::Broadcast_Command(command, true, served_ ? &served_->Tools_List() : nullptr, true);
}

void TShell_Pathmark_Job_Host::Refresh_Navigation_Panel() {
  // New cross-reference or Pathmark flags change only what the Links item offers; the
  // work lists stay as they are.
  Update_Navigation_Links();
}

}  // namespace app_shell
