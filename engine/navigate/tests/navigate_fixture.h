#pragma once
// A reference work held in memory and installed in the engine's reference-work manager, reached
// through its handle as a client reaches a work.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"
#include "engine_store/general_data.h"

namespace navigate_test {

class Installed_work {
 public:
  // A file name ending in .ksr makes a static (built) work.
  explicit Installed_work(const std::string& name = "C:\\Works\\Book.kdr",
                          const std::string& short_name = "BOOK");
  // The record as variable-length codes.
  std::vector<uint32_t> codes(uint32_t section, uint32_t key) const;
  void put_codes(uint32_t section, uint32_t key, const std::vector<uint32_t>& values);

  Tmemory_reference_work* work;  // owned by the manager
  uint32_t id = NO_REFERENCE_WORK;
  Treference_work handle;
};

}  // namespace navigate_test
