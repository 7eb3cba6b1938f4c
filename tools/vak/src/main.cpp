// vak: the console tool of the configuration store.
#include <string>
#include <vector>

#include "console.h"
#include "vak_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  vak::Terminal_Console console;
  vak::Vak_Program program(console);
  return program.Run(parameters);
}
