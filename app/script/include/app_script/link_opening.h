#pragma once
// Openings of a reference by a link (a picture's place double-clicked, a place searched for from
// it) and the panes that take the focus when such a link reaches them.
#include <cstdint>

class QWidget;

namespace app_script {

// Openings by a link now running. The scope counts one opening for its lifetime.
int32_t Link_Open_Depth();
class TLink_Open_Scope {
 public:
  TLink_Open_Scope();
  ~TLink_Open_Scope();
  TLink_Open_Scope(const TLink_Open_Scope&) = delete;
  TLink_Open_Scope& operator=(const TLink_Open_Scope&) = delete;
};

// Whether the pane becomes the focus destination when a dispatch reaches it while a link is being
// opened (Link_Open_Depth above 0); the handlers that honour it test it. Off for a pane never set
// and for nullptr.
bool Focus_On_Link(const QWidget* pane);
void Set_Focus_On_Link(QWidget* pane, bool on);

}  // namespace app_script
