#pragma once
// The open request that a menu item or button carries when it opens one reference work: the
// work's catalogue index, its category's index and no key (-1). The control holds its request; the
// command road reads it when the control is used. A copy of a control (a button's copy on a menu
// or in the information panel) shares the request: it lives while any control holding it lives.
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
// Makes the target hold the source's request (the same one, not a copy); a target without a
// source request lets go of its own. Nothing for nullptr or when both are the same control.
void Share_Open_Request(const QObject* source, QObject* target);

}  // namespace app_core
