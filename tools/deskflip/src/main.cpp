// deskflip: swaps the main program's start pages vldr1.html and blank.html.
#include <cstdio>
#include <exception>

#include "deskflip.h"

int main() {
  try {
    return deskflip::run_deskflip();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "deskflip: %s\n", e.what());
    return -1;
  }
}
