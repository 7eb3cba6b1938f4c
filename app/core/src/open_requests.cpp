#include "app_core/open_requests.h"

namespace app_core {

namespace {

// The request as a child object of its control, so that it goes when the control goes.
class Trequest_holder final : public QObject {
 public:
  Trequest_holder(QObject* control, const TOpen_Request& request) : QObject(control), request(request) {
    setObjectName(kName);
  }
  static constexpr const char* kName = "open_request";
  TOpen_Request request;
};

Trequest_holder* holder_of(const QObject* control) {
  if (control == nullptr) return nullptr;
  for (QObject* child : control->children())
    if (auto* holder = dynamic_cast<Trequest_holder*>(child)) return holder;
  return nullptr;
}

}  // namespace

void Set_Open_Request(QObject* control, const TOpen_Request& request) {
  if (control == nullptr) return;
  if (Trequest_holder* holder = holder_of(control)) {
    holder->request = request;
    return;
  }
  new Trequest_holder(control, request);
}

const TOpen_Request* Open_Request_Of(const QObject* control) {
  const Trequest_holder* holder = holder_of(control);
  return holder ? &holder->request : nullptr;
}

}  // namespace app_core
