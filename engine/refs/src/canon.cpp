/*
 * Keeps settings in memory: book name strings by book number, and integers in a list searched from
 * the front by a composed key.
 */
#include "engine_refs/canon.h"

#include <string>

std::string Tmemory_bible_settings::book_names(uint32_t book) {
  return book < books.size() ? books[book] : std::string();
}

void Tmemory_bible_settings::set_book_names(uint32_t book, const std::string& names) {
  if (book < books.size()) books[book] = names;
}

uint32_t Tmemory_bible_settings::read_integer(bool application, uint32_t work, const char* name) {
  // Application true, work 5 and name "x" give "1:5:x"; write_integer() must build its key the
  // same way or the value is not found.
  const std::string key = std::to_string(application) + ":" + std::to_string(work) + ":" + name;
  for (const auto& [k, v] : integers)
    if (k == key) return v;
  return 0;
}

void Tmemory_bible_settings::write_integer(bool application, uint32_t work, const char* name,
                                           uint32_t value) {
  const std::string key = std::to_string(application) + ":" + std::to_string(work) + ":" + name;
  for (auto& [k, v] : integers)
    if (k == key) {
      v = value;
      return;
    }
  integers.emplace_back(key, value);
}
