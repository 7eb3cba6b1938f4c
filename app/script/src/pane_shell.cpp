/*
 * Keeps two program-wide pointers that are set from outside and never deleted here; each getter
 * throws while its pointer is null, so Has_Pane_Builders lets callers ask first.
 */
#include "app_script/pane_shell.h"

namespace app_script {

namespace {
TPane_Shell* shell = nullptr;
TPane_Builders* builders = nullptr;
}  // namespace

void Set_Pane_Shell(TPane_Shell* value) { shell = value; }

TPane_Shell& Pane_Shell() {
  if (!shell) throw EPane_Shell_Missing("No pane shell is registered");
  return *shell;
}

void Set_Pane_Builders(TPane_Builders* value) { builders = value; }

TPane_Builders& Pane_Builders() {
  if (!builders) throw EPane_Shell_Missing("No pane builders are registered");
  return *builders;
}

bool Has_Pane_Builders() { return builders != nullptr; }

}  // namespace app_script
