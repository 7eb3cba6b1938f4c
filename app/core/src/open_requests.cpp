#include "app_core/open_requests.h"

#include <memory>

namespace app_core {

namespace {

// The control's hold on its request, as a child object of the control, so that it goes when the
// control goes; the request itself goes with the last hold on it.
class Trequest_holder final : public QObject {
 public:
  Trequest_holder(QObject* control, std::shared_ptr<TOpen_Request> request)
      : QObject(control), request(std::move(request)) {
    setObjectName(kName);
  }
  static constexpr const char* kName = "open_request";
  std::shared_ptr<TOpen_Request> request;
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
    holder->request = std::make_shared<TOpen_Request>(request);
    return;
  }
  new Trequest_holder(control, std::make_shared<TOpen_Request>(request));
}

void Share_Open_Request(const QObject* source, QObject* target) {
  if (source == nullptr || target == nullptr || source == target) return;
  Trequest_holder* from = holder_of(source);
  Trequest_holder* to = holder_of(target);
  if (from == nullptr) {
    delete to;
    return;
  }
  if (to != nullptr) to->request = from->request;
  else new Trequest_holder(target, from->request);
}

const TOpen_Request* Open_Request_Of(const QObject* control) {
  const Trequest_holder* holder = holder_of(control);
  return holder ? holder->request.get() : nullptr;
}

}  // namespace app_core
