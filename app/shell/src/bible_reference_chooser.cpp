// The registered "Verse Reference" chooser.
#include "app_shell/bible_reference_chooser.h"

namespace app_shell {

namespace {

TBible_Reference_Chooser& kept() {
  static TBible_Reference_Chooser chooser;
  return chooser;
}

}  // namespace

void Set_Bible_Reference_Chooser(TBible_Reference_Chooser chooser) { kept() = std::move(chooser); }

// While no chooser is registered this returns false and leaves the request untouched, so callers
// need no check of their own.
bool Choose_Bible_Reference(TBible_Reference_Request& request) { return kept() && kept()(request); }

}  // namespace app_shell
