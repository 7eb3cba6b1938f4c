// tidyswap: removes old Larkmoor installations after a typed yes. Arguments are ignored.
#include <cstdio>
#include <exception>

#include "tidyswap.h"

int main() {
  try {
    return tidyswap::run_tidyswap(stdin);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tidyswap: %s\n", e.what());
    return tidyswap::EXIT_PARTLY_LEFT;
  }
}
