#pragma once
// The canon the system ships, held in memory for tests and benchmarks: the King James
// versification and the book names of every name style, read from the readable tables of
// data/canon (the sources of kavrel.dat and of the names the set-up program stores).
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

}  // namespace shipped
