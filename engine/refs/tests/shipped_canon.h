#pragma once
// The canon the system ships, held in memory for tests and benchmarks: the King James
// versification and the book names of every name style, read from the readable tables of
// data/canon (the sources of kavrel.dat and of the names the set-up program stores).
#include <cstdint>
#include <string>
#include <vector>

namespace shipped {

// The OSIS book ids in book-key order, for tables that name books independently of the
// shipped names.
extern const char* const OSIS_IDS[66];

// Initializes BibleInfo from data/canon below the source folder, once per process. A table that
// cannot be read ends the program with a message.
void ensure_canon(const std::string& source_dir);

// The book key of an OSIS id, or 0xFFFFFFFF.
uint32_t book_of_osis_id(const std::string& id);

// A reference list harvested from a real text (engine/refs/tests/data/reference_lists.txt): the
// list as written, the same with every book name marked as {OSIS id}, and the items it reads as
// ("ID c:v", "ID c:v-c:v" or "ID c:v-ID c:v", "; "-separated).
struct Harvested_list {
  int line = 0;
  std::string text;
  std::string marked;
  std::string items;
};

// The harvested lists below the source folder; ends the program when the table is missing.
std::vector<Harvested_list> harvested_lists(const std::string& source_dir);

// A marked list with every {OSIS id} written as the book's name in a name style.
std::string in_style(const std::string& marked, uint32_t style);

}  // namespace shipped
