/*
 * Numbers each object at construction and counts references; Count_Down reports the last release
 * and leaves deleting to its caller.
 */
#include "foundation/emancipated_object.h"

#include "foundation/trace.h"

namespace foundation {

TEmancipated_Object::TEmancipated_Object() : id_(Next_Object_Id()) {}

TEmancipated_Object* TEmancipated_Object::Attach(std::string_view) {
  ++reference_count_;
  return this;
}

bool TEmancipated_Object::Count_Down(std::string_view) { return reference_count_-- == 1; }

void Check_Emancipated(const TEmancipated_Object*) {}

}  // namespace foundation
