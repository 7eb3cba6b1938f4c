#pragma once
// The engine as a fuzz target starts it, once per process: the build folder taken from the
// program's own place (build-fuzz/fuzz/NAME), so that the build's kavrel.dat and libraries are
// found from any working folder; the libraries the engine loads by name loaded for the whole
// process, so that no run loads and unloads them (each load of an instrumented library would add
// its counters to the fuzzer's coverage anew); and the engine's test environment. A target whose
// engine did not start stops at once with a message: it must not report success while running
// none of its code.
#include <cstdio>
#include <cstdlib>

#include "engine_store/engine_globals.h"
#include "platform/loader.h"
#include "testsupport/engine_env.h"

[[noreturn]] inline void stop_fuzzing(const char* fuzzer, const char* what) {
  std::fprintf(stderr, "%s: %s\n", fuzzer, what);
  std::abort();
}

// The build folder and the libraries, for a target that makes its engine environment itself.
inline void prepare_engine_for_fuzzing(const char* fuzzer) {
  build_folder_from_program();
  for (const char* library : {"kvdb.dll", "Kvx.DLL", "atd.dll", "VAK32.DLL"})
    if (!platform::load_library(library)) {
      std::fprintf(stderr, "%s: %s\n", library, platform::last_loader_message().c_str());
      stop_fuzzing(fuzzer, "a library the engine loads is missing from the build's lib folder");
    }
}

inline void check_engine_for_fuzzing(const char* fuzzer) {
  if (!UintConverter || !SharedWords || !ReferenceWorkManager || !Cache)
    stop_fuzzing(fuzzer, "the engine did not start (no kavrel.dat in the build's data folder?)");
}

inline Tengine_test_environment* start_engine_for_fuzzing(const char* fuzzer) {
  prepare_engine_for_fuzzing(fuzzer);
  auto* env = new Tengine_test_environment();
  check_engine_for_fuzzing(fuzzer);
  return env;
}
