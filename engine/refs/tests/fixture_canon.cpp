/*
 * Builds a Bible canon in memory and installs it in BibleInfo. The name and chapter tables share
 * one zero-based book index, so an entry added or moved in one must be matched in the others.
 * verse_counts turns the chapter table into verse numbers, ensure_canon flattens and sums these
 * into three range tables, and settings supplies the names. ensure_canon has to run before
 * verse_key, which reads BibleInfo.
 */
#include "fixture_canon.h"

#include <string>

#include "engine_refs/bible_info.h"

namespace fixture {

const char* const FULL_NAMES[66] = {
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth",
    "1 Samuel", "2 Samuel", "1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra",
    "Nehemiah", "Esther", "Job", "Psalms", "Proverbs", "Ecclesiastes", "Song of Songs", "Isaiah",
    "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos", "Obadiah", "Jonah",
    "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah", "Malachi", "Matthew",
    "Mark", "Luke", "John", "Acts", "Romans", "1 Corinthians", "2 Corinthians", "Galatians",
    "Ephesians", "Philippians", "Colossians", "1 Thessalonians", "2 Thessalonians", "1 Timothy",
    "2 Timothy", "Titus", "Philemon", "Hebrews", "James", "1 Peter", "2 Peter", "1 John",
    "2 John", "3 John", "Jude", "Revelation"};

const char* const GENERAL_NAMES[66] = {
    "Gen", "Exod", "Lev", "Num", "Deut", "Josh", "Judg", "Ruth", "1 Sam", "2 Sam", "1 Kgs",
    "2 Kgs", "1 Chr", "2 Chr", "Ezra", "Neh", "Esth", "Job", "Ps", "Prov", "Eccl", "Song", "Isa",
    "Jer", "Lam", "Ezek", "Dan", "Hos", "Joel", "Amos", "Obad", "Jonah", "Mic", "Nah", "Hab",
    "Zeph", "Hag", "Zech", "Mal", "Matt", "Mark", "Luke", "John", "Acts", "Rom", "1 Cor", "2 Cor",
    "Gal", "Eph", "Phil", "Col", "1 Thess", "2 Thess", "1 Tim", "2 Tim", "Titus", "Phlm", "Heb",
    "Jas", "1 Pet", "2 Pet", "1 John", "2 John", "3 John", "Jude", "Rev"};

// Every entry differs from the General name of the same book, if only by a full stop ("1 Kgs."
// against "1 Kgs"), so output shows which style was used.
const char* const SCHOLARLY_NAMES[66] = {
    "Gn", "Ex", "Lv", "Nm", "Dt", "Jos", "Jgs", "Ru", "1 Sm", "2 Sm", "1 Kgs.", "2 Kgs.",
    "1 Chron", "2 Chron", "Ezr", "Ne", "Est", "Jb", "Psa", "Prv", "Eccles", "Sg", "Is", "Jr", "Lm",
    "Ez", "Dn", "Hs", "Jl", "Am", "Ob", "Jon", "Mi", "Na", "Hb", "Zep", "Hg", "Zec", "Ml", "Mt",
    "Mk", "Lk", "Jn", "Ac", "Rm", "1 Co", "2 Co", "Ga", "Ep", "Php", "Cl", "1 Th", "2 Th", "1 Tm",
    "2 Tm", "Ti", "Phm", "Hbr", "Jm", "1 Pt", "2 Pt", "1 Jn", "2 Jn", "3 Jn", "Jud", "Rv"};

const uint32_t CHAPTERS[66] = {50, 40, 27, 36, 34, 24, 21, 4,  31, 24, 22, 25, 29, 36,
                               10, 13, 10, 42, 150, 31, 12, 8, 66, 52, 5,  48, 12, 14,
                               3,  9,  1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16, 24,
                               21, 28, 16, 16, 13, 6,  6,  4,  4,  5,  3,  6,  4,  3,
                               1,  13, 5,  5,  3,  5,  1,  1,  1,  22};

std::vector<std::vector<uint32_t>> verse_counts() {
  std::vector<std::vector<uint32_t>> counts(66);
  // Made-up counts run from 10 to 40 and are the same on every run. Genesis 3 (b = 0, c = 3) gets
  // 10 + 39 % 31 = 18.
  for (uint32_t b = 0; b < 66; ++b)
    for (uint32_t c = 1; c <= CHAPTERS[b]; ++c) counts[b].push_back(10 + (b * 7 + c * 13) % 31);
  // Both indexes start at zero, so chapter n sits at n - 1: Psalm 119 is counts[18][118].
  counts[0][0] = 31;   // Genesis 1
  counts[0][1] = 25;   // Genesis 2
  counts[0][49] = 26;  // Genesis 50
  counts[1][0] = 22;   // Exodus 1
  counts[1][1] = 25;   // Exodus 2
  counts[18][116] = 2;    // Psalm 117
  counts[18][118] = 176;  // Psalm 119
  counts[30][0] = 21;  // Obadiah
  counts[42][2] = 36;  // John 3
  counts[56][0] = 25;  // Philemon
  counts[62][0] = 13;  // 2 John
  counts[63][0] = 14;  // 3 John
  counts[64][0] = 25;  // Jude
  return counts;
}

Tmemory_bible_settings& settings() {
  // Built on the first call and then shared by the whole process, so a change made through the
  // returned reference stays for later tests. A book's names are joined as "|Genesis|Gen|Gn".
  static Tmemory_bible_settings s = [] {
    Tmemory_bible_settings made;
    for (uint32_t b = 0; b < 66; ++b)
      made.books[b] = std::string("|") + FULL_NAMES[b] + "|" + GENERAL_NAMES[b] + "|" +
                      SCHOLARLY_NAMES[b];
    // The default name style is General, so that style -1 differs from style 0.
    made.write_integer(true, 0, "Bible Abbreviation Style", 1);
    return made;
  }();
  return s;
}

Trangetbl_base* ranges_of(const std::vector<uint32_t>& lengths) {
  // One range more than there are lengths: {31, 25} gives three ranges, the last left without a
  // set length. If creation fails, the loop is skipped and null is returned.
  Trangetbl_base* table = _create_rangetbl(uint32_t(lengths.size() + 1), nullptr);
  for (uint32_t r = 0; table && r < lengths.size(); ++r) table->set_length(r, lengths[r]);
  return table;
}

void ensure_canon() {
  // A canon that is already initialized is kept as it is.
  if (BibleInfo.is_initialized()) return;
  const auto counts = verse_counts();
  std::vector<uint32_t> chapters_per_book;
  std::vector<uint32_t> verses_per_book;
  std::vector<uint32_t> verses_per_chapter;
  for (const auto& book : counts) {
    chapters_per_book.push_back(uint32_t(book.size()));
    uint32_t total = 0;
    for (uint32_t v : book) {
      // Chapters of all books go into one running list: Genesis 1 is entry 0 and Exodus 1 is entry
      // 50.
      verses_per_chapter.push_back(v);
      total += v;
    }
    verses_per_book.push_back(total);
  }
  BibleInfo.initialize(uint32_t(verses_per_chapter.size()),
                       ranges_of(chapters_per_book),
                       ranges_of(verses_per_book),
                       ranges_of(verses_per_chapter), &settings());
}

uint32_t verse_key(uint32_t book, uint32_t chapter, uint32_t verse) {
  // The argument order changes here: BibleInfo takes the book last.
  return BibleInfo.verse(chapter, verse, book);
}

}  // namespace fixture
