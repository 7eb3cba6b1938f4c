#pragma once
// The hosts through which links are followed in the running program: opening a link's pane
// (category_pane_host.h), carrying out a hot spot of a work's text (embedding_host.h) and the
// questions of the Pathmark job and of the reference tasks (pathmark_job_host.h). The program
// registers them once at start and takes them back at its end, giving back the ones registered
// before.
namespace app_shell {

void Start_Link_Hosts();
void Finish_Link_Hosts();

}  // namespace app_shell
