#pragma once
// Helpers for the tests of the string families: every object ends through DestroySelf; the
// contents of tables and uint arrays as standard containers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvutil/numarray.h"
#include "kvutil/strtable.h"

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

inline std::vector<std::string> strings_of(const Tstrtable_base& t) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < t.count(); ++i) out.emplace_back(t[i]);
  return out;
}

inline std::vector<uint32_t> values_of(Tnumeric_array_base* a) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; a && i < a->count(); ++i) out.push_back((*a)[i]);
  return out;
}
