#pragma once
// The open request that a menu item or button carries when it opens one reference work: the
// work's catalogue index, its category's index and no key (-1). The control owns its request; the
// command road reads it when the control is used.
#include <QObject>
#include <cstdint>

namespace app_core {

struct TOpen_Request {
  int32_t Work = -1;
  int32_t Category = -1;
  int32_t Key = -1;
};

// Gives the control a request of its own (one given before is replaced); it goes with the control.
void Set_Open_Request(QObject* control, const TOpen_Request& request);
// The control's request; nullptr when it has none.
const TOpen_Request* Open_Request_Of(const QObject* control);

}  // namespace app_core
