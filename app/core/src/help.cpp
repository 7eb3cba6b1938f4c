#include "app_core/help.h"

namespace app_core {

namespace {

THelp_Viewer& viewer() {
  static THelp_Viewer registered;
  return registered;
}

}  // namespace

void Register_Help_Viewer(THelp_Viewer help_viewer) { viewer() = std::move(help_viewer); }

void Show_Help_Context(int32_t context, bool popup) {
  if (!viewer()) throw ENo_Help_Viewer();
  viewer()(context, popup);
}

}  // namespace app_core
