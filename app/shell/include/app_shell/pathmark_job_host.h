#pragma once
// The window shell's answers to the Pathmark job (app_core/pathmark_job.h): the reference of the
// current pane, the engine's Pathmark query, and the marks on the category buttons. Start_Link_Hosts
// (link_hosts.h) registers it at start.
//
// The reference's tag type is that of the key's tag in the pane's editor (TAG_INVALID when the
// key is not loaded, which makes the job stop); panes of this shell carry no key lists. Of the
// contents the job serves only the editor exists here.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "app_core/pathmark_job.h"
#include "app_panes/reference_tasks.h"
#include "app_script/pane_control.h"

namespace app_shell {

// The pane the background reference tasks serve: from the current pane up to the nearest pane
// with a script name, then its content pane when it hands its content to one; with a tree view as
// its content, the first other pane among its siblings. nullptr when there is none.
app_script::TVLDR_Control* Reference_Task_Pane();

// The host of the cross-reference and map tasks (app_panes/reference_tasks.h) over that pane: its
// answer to Script_Query_Pathmark_Reference_Info (its hits as the key list), its editor's key text
// and the tag before the caret, the engine's cross-reference and Pathmark services, and the
// category commands broadcast with the pane's tools list.
app_panes::TReference_Task_Host& Shell_Reference_Task_Host();

class TShell_Pathmark_Job_Host final : public app_core::TPathmark_Job_Host {
 public:
  bool Pane_Reference(app_core::TPathmark_Reference& reference) override;
  void Hidden_Verse_Mode_Off() override;
  // The reference work's Pathmarker over the reference's kind; false for a work outside the
  // catalogue.
  bool Pathmarks_Available(const app_core::TPathmark_Reference& reference, const std::vector<uint32_t>& keys,
                           const std::vector<uint8_t>& kinds, const std::vector<int32_t>& works) override;
  // Enabled in the global tools and in the tools of the pane the last reference came from.
  void Mark_Category(const app_core::TCommand_Id& command) override;
  void Refresh_Navigation_Panel() override;
  bool Pane_Alive() override { return !served_.isNull(); }

 private:
  QPointer<app_script::TVLDR_Control> served_;
};

}  // namespace app_shell
