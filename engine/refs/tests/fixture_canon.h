#pragma once
// A canon for tests, held in memory: the 66 books with their real chapter counts, verse counts
// that are real where the tests name them (Genesis 1-2 and 50, Exodus 1-2, John 3, Jude, the
// short letters, Psalms 117 and 119) and made up elsewhere, and three name styles per book
// (Full, General, Scholarly).
#include <cstdint>
#include <vector>

#include "engine_refs/canon.h"
#include "kvutil/blobarray.h"

namespace fixture {

extern const char* const FULL_NAMES[66];
extern const char* const GENERAL_NAMES[66];
extern const char* const SCHOLARLY_NAMES[66];
extern const uint32_t CHAPTERS[66];

// The verse counts of every chapter, book by book.
std::vector<std::vector<uint32_t>> verse_counts();

// The settings store of the fixture (names, styles, verse format).
Tmemory_bible_settings& settings();

// A kvutil range table of consecutive ranges of the given lengths followed by the open tail,
// built the way a table is filled: lengths set in ascending range order.
Trangetbl_base* ranges_of(const std::vector<uint32_t>& lengths);

// Initializes BibleInfo with the fixture canon once per process.
void ensure_canon();

// Key of verse (chapter, verse) of a book in the fixture canon.
uint32_t verse_key(uint32_t book, uint32_t chapter, uint32_t verse);

}  // namespace fixture
