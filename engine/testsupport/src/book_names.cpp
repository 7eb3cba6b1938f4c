// The build's book names written into the test's persistent data manager.
#include "testsupport/book_names.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine_store/engine_globals.h"
#include "kvpdm/pdm.h"
#include "platform/test_support.h"

void Write_Book_Names() {
  std::ifstream in(platform::build_dir() + "/data/book_names.txt");
  if (!in) throw std::runtime_error("no book_names.txt");
  // Each line is "<book number from 1>|<names>"; comments and the styles header are skipped.
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("styles", 0) == 0) continue;
    const size_t bar = line.find('|');
    if (bar == std::string::npos || bar == 0) throw std::runtime_error("bad book_names.txt line: " + line);
    PersistentDataManager->set_book_names(uint32_t(std::stoul(line.substr(0, bar)) - 1), line.substr(bar).c_str());
  }
}
