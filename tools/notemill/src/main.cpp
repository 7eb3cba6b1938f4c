// notemill: turns a study-note database into compiler source text of a commentary.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "notemill.h"

int main(int argc, char** argv) {
  try {
    return notemill::run_notemill(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "notemill: %s\n", e.what());
    return notemill::EXIT_CONVERSION_FAILED;
  }
}
