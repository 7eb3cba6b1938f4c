// Loads and unloads the library named on the command line, then ends normally: the exit status
// says whether anything the library left behind ran after it was gone.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 3;
  void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 4;
  }
  return ::dlclose(library) == 0 ? 0 : 5;
}
