/*
 * Puts the shell's category pane, embedding, pathmark job and reference task hosts in place and
 * later puts the earlier ones back; the single hosts object owns three of them, keeps the four
 * earlier pointers and doubles as the started flag, so a repeated call to either function does
 * nothing.
 */
#include "app_shell/link_hosts.h"

#include <memory>

#include "app_shell/category_pane_host.h"
#include "app_shell/embedding_host.h"
#include "app_shell/pathmark_job_host.h"

namespace app_shell {

namespace {

struct Tlink_hosts {
  TShell_Category_Pane_Host category;
  TShell_Embedding_Host embedding;
  TShell_Pathmark_Job_Host pathmark;
  app_core::TCategory_Pane_Host* category_before = nullptr;
  app_script::TEmbedding_Host* embedding_before = nullptr;
  app_core::TPathmark_Job_Host* pathmark_before = nullptr;
  app_panes::TReference_Task_Host* tasks_before = nullptr;
};

std::unique_ptr<Tlink_hosts> hosts;

}  // namespace

void Start_Link_Hosts() {
  if (hosts) return;
  hosts = std::make_unique<Tlink_hosts>();
  hosts->category_before = app_core::Set_Category_Pane_Host(&hosts->category);
  hosts->embedding_before = app_script::Set_Embedding_Host(&hosts->embedding);
  hosts->pathmark_before = app_core::Set_Pathmark_Job_Host(&hosts->pathmark);
  hosts->tasks_before = app_panes::Set_Reference_Task_Host(&Shell_Reference_Task_Host());
}

void Finish_Link_Hosts() {
  if (!hosts) return;
  // Tasks are released while the shell's task host is still set, and hosts goes last because the
  // installed pointers lead into it.
  app_panes::Release_Reference_Tasks();
  app_panes::Set_Reference_Task_Host(hosts->tasks_before);
  app_core::Set_Pathmark_Job_Host(hosts->pathmark_before);
  app_script::Set_Embedding_Host(hosts->embedding_before);
  app_core::Set_Category_Pane_Host(hosts->category_before);
  hosts.reset();
}

}  // namespace app_shell
