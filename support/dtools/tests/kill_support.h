#pragma once
// Helpers of the tests whose writers die: a storage observer that kills its process at a chosen
// step, and every record of an array read back.
#include <signal.h>

#include <cstdint>
#include <string>

#include "dTools/spblbarr.h"
#include "dTools/storage_events.h"
#include "test_support.h"

namespace dtools_test {

// Counts what the storage layer does to its files and kills the process at the n-th step.
class killer : public dTools::storage_observer {
 public:
  explicit killer(int at) : _at(at) {}
  void wrote(const std::string&, uint64_t, const uint8_t*, size_t) override { step(); }
  void resized(const std::string&, uint64_t) override { step(); }
  void synced(const std::string&) override { step(); }
  void removed(const std::string&) override { step(); }

 private:
  void step() {
    if (++_steps == _at) raise(SIGKILL);
  }
  int _at;
  int _steps = 0;
};

inline dTools::blob_interface view_of(const std::string& s) {
  return dTools::blob_interface(reinterpret_cast<uint8_t*>(const_cast<char*>(s.data())),
                                static_cast<uint32_t>(s.size()));
}

// Every record of the array in rows -1 to 11.
inline contents read_all(dTools::sparse_blob_array_base& a) {
  contents all;
  for (int32_t r = -1; r < 12; ++r) {
    int32_t c = 0;
    if (!a.get_first(c, r)) continue;
    do {
      dTools::blob_interface v;
      if (a.read(v, r, c)) all[{r, c}] = std::string(reinterpret_cast<const char*>(v.base()), v.size());
    } while (a.find_next(c, r, c, 1));
  }
  return all;
}

}  // namespace dtools_test
