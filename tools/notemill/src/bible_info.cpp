/*
 * Turns verse numbers into book, chapter and verse and back, and reads and writes references as
 * text. The numbers rest on two tables of running sums filled once by the constructor: a count is
 * the difference of two neighbouring sums, a position is a sum plus an offset, and the way back is
 * a binary search. Lookups give 0 for what does not exist, and that 0 is passed on as the result.
 * Texts go through the alias lists to a book number first, then through the same sums.
 */
#include "bible_info.h"

#include <algorithm>

#include "platform/paths.h"

namespace notemill {

namespace {

#include "kjv_counts.inc"

// Full name, first and second abbreviation, in pieces of 15, 7 and 4 characters.
constexpr const char* kBookNames[kBooks] = {
    "|Genesis        |Gen    |Ge  ", "|Exodus         |Ex     |    ",
    "|Leviticus      |Lev    |    ", "|Numbers        |Num    |Nu  ",
    "|Deuteronomy    |Deut   |Dt  ", "|Joshua         |Josh   |Jos ",
    "|Judges         |Judg   |Jdg ", "|Ruth           |Ru     |    ",
    "|1 Samuel       |1 Sam  |1Sa ", "|2 Samuel       |2 Sam  |2Sa ",
    "|1 Kings        |1Ki    |    ", "|2 Kings        |2Ki    |    ",
    "|1 Chronicles   |1 Chron|1Ch ", "|2 Chronicles   |2 Chron|2Ch ",
    "|Ezra           |Ezr    |    ", "|Nehemiah       |Neh    |Ne  ",
    "|Esther         |Est    |    ", "|Job            |       |    ",
    "|Psalms         |Ps     |    ", "|Proverbs       |Prov   |Pr  ",
    "|Ecclesiastes   |Eccl   |Ecc ", "|Song of Solomon|Song   |SS  ",
    "|Isaiah         |Isa    |    ", "|Jeremiah       |Jer    |    ",
    "|Lamentations   |Lam    |    ", "|Ezekiel        |Ezek   |Eze ",
    "|Daniel         |Dan    |Da  ", "|Hosea          |Hos    |    ",
    "|Joel           |       |    ", "|Amos           |Am     |    ",
    "|Obadiah        |Obad   |Ob  ", "|Jonah          |Jnh    |    ",
    "|Micah          |Mic    |    ", "|Nahum          |Nah    |Na  ",
    "|Habakkuk       |Hab    |    ", "|Zephaniah      |Zeph   |Zep ",
    "|Haggai         |Hag    |    ", "|Zechariah      |Zech   |Zec ",
    "|Malachi        |Mal    |    ", "|Matthew        |Matt   |Mt  ",
    "|Mark           |Mk     |    ", "|Luke           |Lk     |    ",
    "|John           |Jn     |    ", "|Acts           |Ac     |    ",
    "|Romans         |Rom    |Ro  ", "|1 Corinthians  |1 Cor  |1Co ",
    "|2 Corinthians  |2 Cor  |2Co ", "|Galatians      |Gal    |    ",
    "|Ephesians      |Eph    |    ", "|Philippians    |Phil   |Php ",
    "|Colossians     |Col    |    ", "|1 Thessalonians|1 Thess|1Th ",
    "|2 Thessalonians|2 Thess|2Th ", "|1 Timothy      |1 Tim  |1Ti ",
    "|2 Timothy      |2 Tim  |2Ti ", "|Titus          |Tit    |    ",
    "|Philemon       |Philem |Phm ", "|Hebrews        |Heb    |    ",
    "|James          |Jas    |    ", "|1 Peter        |1Pe    |    ",
    "|2 Peter        |2Pe    |    ", "|1 John         |1Jn    |    ",
    "|2 John         |2Jn    |    ", "|3 John         |3Jn    |    ",
    "|Jude           |       |    ", "|Revelation     |Rev    |    ",
};

constexpr unsigned kMalachi = 39;

std::string_view Trim_Blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Decimal digits from the start, as far as they go, as an 8-bit value (no digits: 0).
unsigned Leading_Number_8bit(std::string_view s) {
  unsigned n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Wrapping at each digit gives the same remainder as wrapping the whole number, and keeps long
    // input from overflowing: 257 goes 2, 25, 1.
    n = (n * 10 + unsigned(c - '0')) % 256;
  }
  return n;
}

}  // namespace

// The full name is stored before any add call, because add compares with it. The entry for Job
// gives a full name and no abbreviations, as add drops the blank pieces.
void alias_list::set(std::string_view separated) {
  full_name_.clear();
  abbreviations_.clear();
  if (separated.empty()) return;
  const char separator = separated.front();
  separated.remove_prefix(1);
  bool first = true;
  while (true) {
    const size_t end = separated.find(separator);
    // Without a further separator end is npos, and substr then takes the whole rest as the last
    // piece.
    const std::string_view piece = separated.substr(0, end);
    if (first)
      full_name_ = std::string(Trim_Blanks(piece));
    else
      add(piece);
    first = false;
    if (end == std::string_view::npos) break;
    separated.remove_prefix(end + 1);
  }
}

void alias_list::add(std::string_view abbreviation) {
  abbreviation = Trim_Blanks(abbreviation);
  if (abbreviation.empty() || platform::ascii_iequals(abbreviation, full_name_)) return;
  for (const std::string& a : abbreviations_)
    if (platform::ascii_iequals(a, abbreviation)) return;
  abbreviations_.emplace_back(abbreviation);
}

// set reads this text back to an equal list as long as the separator occurs in none of the names.
std::string alias_list::separated_text(char separator) const {
  std::string text(1, separator);
  text += full_name_;
  for (const std::string& a : abbreviations_) (text += separator) += a;
  return text;
}

// An empty text matches no book: read literally it would be the empty start of every name and
// make " 3:16" a verse of Genesis.
bool alias_list::matches(std::string_view text) const {
  text = Trim_Blanks(text);
  if (text.empty()) return false;
  for (const std::string& a : abbreviations_)
    if (platform::ascii_iequals(a, text)) return true;
  return text.size() <= full_name_.size() &&
         platform::ascii_iequals(std::string_view(full_name_).substr(0, text.size()), text);
}

// The chapter sums must be ready before the verse sums, because the place of Malachi 4 is read
// from them. Element 0 of both arrays stays 0, so that the first book and chapter need no special
// case.
bible_info::bible_info() {
  for (int b = 0; b < kBooks; ++b) names_[b].set(kBookNames[b]);
  for (int b = 1; b <= kBooks; ++b) chapters_[b] = uint16_t(chapters_[b - 1] + kKjvBookChapters[b - 1]);
  // This program's versification counts seven verses in Malachi 4 (the King James text has six).
  const unsigned malachi_4 = chapters_[kMalachi - 1] + 4u;
  for (int j = 1; j <= kChapters; ++j) {
    const unsigned count = unsigned(j) == malachi_4 ? 7u : kKjvChapterVerses[j - 1];
    verses_[j] = uint16_t(verses_[j - 1] + count);
  }
}

// Bible order settles ambiguous texts: "Ma" is Malachi rather than Matthew, and "Phil" is
// Philippians, not Philemon.
uint8_t bible_info::find_book(std::string_view text) const {
  for (int b = 0; b < kBooks; ++b)
    if (names_[b].matches(text)) return uint8_t(b + 1);
  return 0;
}

uint8_t bible_info::chapters_in_book(unsigned book) const {
  if (book < 1 || book > unsigned(kBooks)) return 0;
  return uint8_t(chapters_[book] - chapters_[book - 1]);
}

uint16_t bible_info::first_verse_of_book(unsigned book) const {
  if (book < 1 || book > unsigned(kBooks)) return 0;
  // The sum at chapters_[book - 1] is the last verse before the book. Genesis has 1533 verses, so
  // Exodus starts at 1534.
  return uint16_t(verses_[chapters_[book - 1]] + 1);
}

uint16_t bible_info::last_verse_of_book(unsigned book) const {
  if (book < 1 || book > unsigned(kBooks)) return 0;
  return verses_[chapters_[book]];
}

// Halves the range down to the first book whose last verse is not below the number; the range
// check guarantees that one exists. Verse 1533 gives Genesis, 1534 Exodus.
uint8_t bible_info::book_of_verse(uint16_t verse) const {
  if (verse < 1 || verse > kVerses) return 0;
  unsigned low = 1, high = kBooks;
  while (low < high) {
    const unsigned mid = (low + high) / 2;
    if (last_verse_of_book(mid) < verse)
      low = mid + 1;
    else
      high = mid;
  }
  return uint8_t(low);
}

uint8_t bible_info::chapter_in_book(uint16_t verse, uint8_t book) const {
  if (verse < first_verse_of_book(book) || verse > last_verse_of_book(book)) return 0;
  // The first chapter of the book whose running sum reaches the verse.
  const auto begin = verses_.begin() + chapters_[book - 1] + 1;
  const auto end = verses_.begin() + chapters_[book] + 1;
  // lower_bound stops at an equal sum, so a chapter's last verse stays in it. Genesis 1 and 2 have
  // 31 and 25 verses, sums 31 and 56: verse 31 finds chapter 1, verse 32 chapter 2.
  const auto at = std::lower_bound(begin, end, verse);
  return uint8_t(at - begin + 1);
}

reference_parts bible_info::split_reference(uint16_t verse) const {
  reference_parts parts;
  const uint8_t book = book_of_verse(verse);
  if (book == 0) return parts;
  parts.book = book;
  parts.chapter = chapter_in_book(verse, book);
  // Subtracts the verses before the chapter: verse 32 less the 31 of Genesis 1 gives Genesis 2:1.
  parts.verse = uint8_t(verse - verses_[chapters_[book - 1] + parts.chapter - 1]);
  return parts;
}

uint8_t bible_info::verses_in_chapter(unsigned book, unsigned chapter) const {
  // An unknown book has 0 chapters, so this one test also keeps chapters_ from being indexed with
  // a bad book number. verse_number and last_verse_of_chapter lean on it in the same way.
  if (chapter < 1 || chapter > chapters_in_book(book)) return 0;
  const unsigned j = chapters_[book - 1] + chapter;
  return uint8_t(verses_[j] - verses_[j - 1]);
}

uint16_t bible_info::verse_number(unsigned book, unsigned chapter, unsigned verse) const {
  if (verse < 1 || verse > verses_in_chapter(book, chapter)) return 0;
  return uint16_t(verses_[chapters_[book - 1] + chapter - 1] + verse);
}

uint16_t bible_info::last_verse_of_chapter(unsigned book, unsigned chapter) const {
  if (verses_in_chapter(book, chapter) == 0) return 0;
  return verses_[chapters_[book - 1] + chapter];
}

uint8_t bible_info::verse_in_chapter(uint16_t verse) const { return split_reference(verse).verse; }

std::string bible_info::book_name(unsigned book, unsigned form) const {
  if (book < 1 || book > unsigned(kBooks)) return std::string();
  const alias_list& n = names(book);
  if (form == 0) return n.full_name();
  return form <= n.abbreviations().size() ? n.abbreviations()[form - 1] : std::string();
}

// A text longer than the width can come back: 1 Thessalonians gives "1 Thess" for width 8, "1Th"
// for 3, and still "1Th" for 2.
std::string bible_info::book_name_for_width(unsigned book, size_t width) const {
  if (book < 1 || book > unsigned(kBooks)) return std::string();
  const alias_list& n = names(book);
  if (n.full_name().size() <= width || n.abbreviations().empty()) return n.full_name();
  const std::string* longest_fitting = nullptr;
  const std::string* shortest = nullptr;
  for (const std::string& a : n.abbreviations()) {
    if (a.size() <= width && (!longest_fitting || a.size() > longest_fitting->size())) longest_fitting = &a;
    if (!shortest || a.size() < shortest->size()) shortest = &a;
  }
  return longest_fitting ? *longest_fitting : *shortest;
}

std::string bible_info::chapter_verse_text(unsigned chapter, unsigned verse) {
  if (chapter == 0) return std::to_string(verse);
  return std::to_string(chapter) + ":" + std::to_string(verse);
}

std::string bible_info::reference_text(uint16_t verse) const {
  const reference_parts p = split_reference(verse);
  return book_name(p.book, 0) + " " + chapter_verse_text(p.chapter, p.verse);
}

uint16_t bible_info::parse_reference(std::string_view text) const {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The last blank parts book from numbers, since names hold blanks too: "1 John 3:16" splits into
  // "1 John" and "3:16". Blanks at the end had to go first, or one of them would be taken.
  const size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return 0;
  const uint8_t book = find_book(text.substr(0, blank));
  if (book == 0) return 0;
  const std::string_view rest = text.substr(blank + 1);
  unsigned chapter, verse;
  if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
    // Reading stops at the colon by itself, so the chapter needs no cutting out.
    chapter = Leading_Number_8bit(rest);
    verse = Leading_Number_8bit(rest.substr(colon + 1));
  } else if (chapters_in_book(book) == 1) {
    chapter = 1;
    verse = Leading_Number_8bit(rest);
  } else {
    // A bare number in a book of several chapters names no verse; verse_range::parse_range counts
    // on this 0 to go on and read "Gen 3" as a chapter.
    return 0;
  }
  return verse_number(book, chapter, verse);
}

// Being built at run time, it may not be ready for constructors of global objects in other source
// files, whose order the language leaves open.
const bible_info bi;

}  // namespace notemill
