// Counted objects.
#include "foundation/counted.h"

namespace foundation {

TCounted_Object::~TCounted_Object() = default;

void TCounted_Object::Done() {}

void TCounted_Object::Counted_Release() {
  // Deletes at zero or below, so the object must come from new.
  if (--Count <= 0) delete this;
}

}  // namespace foundation
