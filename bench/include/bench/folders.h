#pragma once
// Where a benchmark finds the build and the sources: VELDARO_BUILD_DIR and VELDARO_SOURCE_DIR
// when set (scripts/bench.sh sets both), else the folders seen from build-bench/bench.
#include <cstdlib>
#include <string>

#include "platform/process.h"

namespace bench {

inline std::string program_folder() {
  const std::string program = platform::program_path();
  return program.substr(0, program.rfind('/'));
}

// Sets VELDARO_BUILD_DIR unless it is set, so that the test support finds kavrel.dat.
inline void default_build_folder() { setenv("VELDARO_BUILD_DIR", (program_folder() + "/..").c_str(), 0); }

inline std::string source_folder() {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  return source ? std::string(source) : program_folder() + "/../..";
}

}  // namespace bench
