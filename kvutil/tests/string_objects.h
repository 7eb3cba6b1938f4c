#pragma once
// Ownership helpers for the tests of the string families: every object ends through DestroySelf.
#include <memory>

struct DestroySelfDeleter {
  template <class T>
  void operator()(T* object) const {
    if (object) object->DestroySelf();
  }
};

template <class T>
using Owned = std::unique_ptr<T, DestroySelfDeleter>;

template <class T>
Owned<T> own(T* object) {
  return Owned<T>(object);
}
