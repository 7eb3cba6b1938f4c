#pragma once
// The key compiler's tests: a fresh work in memory, registered with the engine's manager and
// reached through its handle, a key compiler over it (with the engine's shared words and
// converter, three location lists and a recording logger), and the stored records read back:
// compiled text as readable tokens (text_compiler_env.h), metrics as their 73 counters.
#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/key_compiler.h"
#include "engine_store/reference_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace key_compiler_test {

class Tkey_fixture {
 public:
  Tkey_fixture();
  ~Tkey_fixture();

  // A new work and a new key compiler over it, no key open (the previous ones are destroyed).
  void fresh();
  // Destroys the key compiler, which writes its open key.
  void destroy();
  // Opens (section, key) on the key compiler; the result pair.
  TUEC set_key(uint32_t section, uint32_t key);
  // Compiles lines one by one; the result of the last one.
  TUEC lines(const std::vector<std::string>& text);
  // Compiles one key through create_keycomp_section (then destroys that compiler); the result.
  TUEC compile_key(uint32_t section, uint32_t key, const std::string& text);
  // The stored record of a text section as tokens ("" when there is none).
  std::string record(uint32_t section, uint32_t key);
  // The stored record as bytes.
  std::string bytes(uint32_t section, uint32_t key) { return work->get(section, key); }
  // The metrics record of a section as its counters (empty when there is none).
  std::vector<uint32_t> metrics(uint32_t section);

  Tengine_test_environment env;
  Tmemory_reference_work* work = nullptr;  // owned by the manager
  std::unique_ptr<Treference_work> handle;
  Tkey_compiler_base* compiler = nullptr;
  Tvalid_location_base* map = nullptr;
  Tvalid_location_base* photo = nullptr;
  Tvalid_location_base* timeline = nullptr;

 private:
  int works_made_ = 0;
};

}  // namespace key_compiler_test
