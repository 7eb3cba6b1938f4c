#pragma once
// The source compiler's tests: the engine as a test sees it, a folder of source files, a compile
// through the compiler with a recording status display and logger, and the compiled work opened
// through the manager and rendered key by key into JSON lines (the render goldens' form).
#include <string>
#include <vector>

#include "engine_kvcomp/source_compiler.h"
#include "testsupport/engine_env.h"

namespace source_compiler_test {

class Tsource_fixture {
 public:
  Tsource_fixture();
  ~Tsource_fixture();

  // Writes a source file (or any other file) into the source folder.
  void write(const std::string& name, const std::string& text);
  // The native path of a file in the source folder.
  std::string path(const std::string& name) const;
  // Compiles <name>.KTX of the source folder into <name>.KDR; the status display's and the
  // logger's lines, with the folder's path written "<src>/".
  TUEC compile(const std::string& name, Tsource_compile_options options = {});
  std::string log() const;
  // Opens the compiled work and renders every key of every text section it holds, each key after
  // a line "# section key"; the work is closed again.
  std::string render(const std::string& name);
  // The record of (section, key) of the compiled work as bytes ("" when it has none).
  std::string record(const std::string& name, uint32_t section, uint32_t key);
  bool has_section(const std::string& name, uint32_t section);

  Tengine_test_environment env;
  Trecording_status status;
  Tvalid_location_base* map = nullptr;
  Tvalid_location_base* photo = nullptr;
  Tvalid_location_base* timeline = nullptr;
  std::string folder;
};

}  // namespace source_compiler_test
