#pragma once
// Works held in memory for the tests of the engine's face: each is registered with the
// reference-work manager under a full and a short name, and filled record by record from
// readable values (words, Strong's numbers, verse references) turned into compiled text.
//
// Words are stored as local words (section 16) of the work; Strong's numbers ("OT:7225",
// "NT:25") as codes of the STRONGS range; references as VERSE, CHAPTER and BOOK codes. A record
// of compiled text is the codes as the kvutil output stream writes them (no common values).
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/memory_work.h"

class Tfixture_works {
 public:
  // Registers a new work; its id (the manager owns the work).
  uint32_t add(const std::string& file, const std::string& full, const std::string& brief);
  Tmemory_reference_work* work(uint32_t id) const;

  // The code of the index in the range (the engine's unsigned-integer converter).
  static uint32_t code(uint32_t range, uint32_t index);
  // The codes of the words of the text, split at blanks, as local words of the work.
  std::vector<uint32_t> words(uint32_t id, const std::string& text);
  // The STRONGS codes of the numbers; an unknown text gives the code of key 0.
  static std::vector<uint32_t> strongs(const std::vector<std::string>& numbers);
  // The codes stored as a record of compiled text.
  void put_codes(uint32_t id, uint32_t section, uint32_t key, const std::vector<uint32_t>& codes);
  // The values as a record of the kvutil variable-length codes (a word mapping).
  void put_values(uint32_t id, uint32_t section, uint32_t key, const std::vector<uint32_t>& values);
  // Little-endian u32 values as a record.
  void put_u32s(uint32_t id, uint32_t section, uint32_t key, const std::vector<uint32_t>& values);
  // Appends the names to a string-table section; the index of the first.
  uint32_t add_names(uint32_t id, uint32_t section, const std::vector<std::string>& names);
  // The record's values as the kvutil input stream reads them.
  std::vector<uint32_t> values(uint32_t id, uint32_t section, uint32_t key) const;

 private:
  std::vector<std::pair<uint32_t, Tmemory_reference_work*>> _works;
};
