#pragma once
// Counted objects: simple objects that carry a reference count, 0 when made. Attaching adds
// one; releasing subtracts one and destroys the object when the count reaches 0 or less.
// Done is the object's own end operation; releasing through the count does not run it.
#include <cstdint>
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TCounted_Object {
 public:
  TCounted_Object() = default;
  TCounted_Object(const TCounted_Object&) = delete;
  TCounted_Object& operator=(const TCounted_Object&) = delete;
  virtual ~TCounted_Object();

  // The plain kind's Done does nothing.
  virtual void Done();

  void Counted_Init() { Count = 0; }
  void Counted_Attach() { ++Count; }
  // Subtracts one; at zero or below the object is destroyed (and must not be used again).
  void Counted_Release();
  void Attach() { Counted_Attach(); }
  void Detach() { Counted_Release(); }
  int32_t Reference_Count() const { return Count; }

 protected:
  int32_t Count = 0;
};

}  // namespace foundation
