#pragma once
// Reads a Bible as diatheke exports it with "-f plain": a line "Book C:V: text" for each verse,
// with its Strong's numbers as "word <G25>" when exported with "-o n". Other lines (headings
// that diatheke prints between verses, often out of place, blank lines and the module's name at
// the end) are left out. A book name the canon does not know is tried with its Roman number as
// a digit ("I Samuel" is 1 Samuel) and without its " of ..." tail ("Revelation of John" is
// Revelation).
#include <cstdint>
#include <string>
#include <vector>

struct Texported_verse {
  std::string reference;  // as the export names it
  uint32_t key;           // the canon's verse key
  std::string text;
};

// The verses of the file; false, with the reason, when it cannot be read or names a verse the
// canon does not hold.
bool read_verse_export(const std::string& path, std::vector<Texported_verse>& verses,
                       std::string& error);
