#include "app_script/link_opening.h"

#include <QVariant>
#include <QWidget>

namespace app_script {

namespace {

int32_t link_open_depth = 0;
// The pane's flag, kept with the pane itself so that it goes when the pane goes.
constexpr const char* FOCUS_ON_LINK_PROPERTY = "Focus_On_Link";

}  // namespace

int32_t Link_Open_Depth() { return link_open_depth; }
TLink_Open_Scope::TLink_Open_Scope() { ++link_open_depth; }
TLink_Open_Scope::~TLink_Open_Scope() { --link_open_depth; }

bool Focus_On_Link(const QWidget* pane) { return pane && pane->property(FOCUS_ON_LINK_PROPERTY).toBool(); }

void Set_Focus_On_Link(QWidget* pane, bool on) {
  if (pane) pane->setProperty(FOCUS_ON_LINK_PROPERTY, on);
}

}  // namespace app_script
