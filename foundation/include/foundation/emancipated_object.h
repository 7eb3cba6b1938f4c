#pragma once
// The reference counter of a shared object, kept outside the object: each user attaches when it
// starts to use the object and detaches when it stops; the detach that brings the count from 1
// to 0 frees the object (the counter's owner) and then the counter.
#include <cstdint>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

class FOUNDATION_API TEmancipated_Object {
 public:
  // Count 0; the id is the next object id.
  TEmancipated_Object();
  TEmancipated_Object(const TEmancipated_Object&) = delete;
  TEmancipated_Object& operator=(const TEmancipated_Object&) = delete;

  // Takes one reference. The text names the caller and plays no other part.
  TEmancipated_Object* Attach(std::string_view text);
  // Gives one reference back; when the count was 1, frees the owner, then this counter.
  template <class Owner>
  void Detach(Owner* owner, std::string_view text) {
    if (Count_Down(text)) {
      delete owner;
      delete this;
    }
  }

  int32_t Reference_Count() const { return reference_count_; }
  uint32_t Id() const { return id_; }

 private:
  ~TEmancipated_Object() = default;
  // Lowers the count; true when it was 1.
  bool Count_Down(std::string_view text);

  int32_t reference_count_ = 0;
  uint32_t id_;
};

// A check that some owners make before they detach; it checks nothing.
FOUNDATION_API void Check_Emancipated(const TEmancipated_Object* counter);

// Two 32-bit values as the pane framework hands a position to an editor: y first, x second.
struct TValue_Pair {
  int32_t Y;
  int32_t X;
};
inline TValue_Pair Make_Value_Pair(int32_t x, int32_t y) { return TValue_Pair{y, x}; }

}  // namespace foundation
