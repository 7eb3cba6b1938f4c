// vak: the console tool of the configuration store.
#include <string>
#include <vector>

#include "console.h"
#include "platform/cp1252.h"
#include "vak_program.h"

int main(int argc, char** argv) {
  vak::Terminal_Console console;
  // The terminal gives UTF-8 and the store keeps Windows-1252: a parameter with a character that
  // Windows-1252 lacks is refused, and nothing is run (exit status 1).
  std::vector<std::string> parameters(size_t(argc > 1 ? argc - 1 : 0));
  for (int i = 1; i < argc; ++i) {
    std::string refusal;
    if (!platform::typed_text_to_cp1252(argv[i], parameters[size_t(i - 1)], refusal)) {
      console.Write_Line("Parameter refused: " + refusal);
      return 1;
    }
  }
  vak::Vak_Program program(console);
  return program.Run(parameters);
}
