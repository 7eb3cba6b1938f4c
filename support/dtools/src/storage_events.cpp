#include "dTools/storage_events.h"

namespace dTools {

namespace {
storage_observer* installed = nullptr;
}

storage_observer* set_storage_observer(storage_observer* observer) {
  storage_observer* old = installed;
  installed = observer;
  return old;
}

storage_observer* current_storage_observer() { return installed; }

}  // namespace dTools
