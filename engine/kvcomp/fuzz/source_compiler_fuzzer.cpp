// Arbitrary bytes as a compiler source file: the file, and a second file that it may include, are
// compiled into a work in a temporary folder with the build's shared words. No source may read
// outside its text, reach a file outside its folder or leave the engine unusable for the next run.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fuzz_engine.h"
#include "testsupport/engine_env.h"

namespace {

struct Tfuzz_state {
  Tfuzz_state() {
    env.reset(start_engine_for_fuzzing("source_compiler_fuzzer"));
    textcomp_initialize();
    keycomp_initialize();
    folder = env->path("src");
    std::filesystem::create_directories(folder);
    map = create_validlocation();
    photo = create_validlocation();
    timeline = create_validlocation();
  }
  std::unique_ptr<Tengine_test_environment> env;
  std::string folder;
  Tvalid_location_base *map, *photo, *timeline;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tfuzz_state state;
  // The input up to its first byte 0 is the main file; what follows is "part.KTX".
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  std::ofstream(state.folder + "/main.KTX", std::ios::binary) << input.substr(0, split);
  std::ofstream(state.folder + "/part.KTX", std::ios::binary)
      << (split == std::string::npos ? std::string() : input.substr(split + 1));
  Trecording_status status;
  Treference_work work;
  Tsource_compiler compiler((state.folder + "/main.KTX").c_str(), &status, &work, UintConverter, nullptr,
                            state.map, state.photo, state.timeline, SharedWords, ReferenceWorkManager,
                            (state.folder + "/").c_str(), nullptr);
  return 0;
}
