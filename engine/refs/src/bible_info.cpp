/*
 * Holds a canon of 66 books as three range tables and converts between keys, numbers and texts of
 * books, chapters and verses. Keys count from 0 across the canon; chapter and verse numbers count
 * from 1 within their parent. Lookups throw until initialize has succeeded. Book names are read
 * from the settings when first needed and then indexed, so a change to the name tables must be
 * followed by a new index. Parsing a verse parses its chapter, which parses its book, and a
 * failure comes back as INVALID_KEY.
 */
#include "engine_refs/bible_info.h"

#include <string>

#include "engine_api/exceptions.h"
#include "engine_refs/text.h"
#include "engine_refs/verse_range.h"

using refs_text::decimal;
using refs_text::ib_value;
using refs_text::is_digit;
using refs_text::trim;

Tbible_info BibleInfo;

namespace {

constexpr const char* ABBREVIATION_STYLE = "Bible Abbreviation Style";
constexpr char TRANSFER_SEPARATOR = char(0xB7);

// The range tables as the persistent data gives them must describe 66 books of at least one
// chapter, chapters of at least one verse, laid end to end from key 0, with every verse key
// below 0xFFFF (the stored form of a verse range holds 16-bit keys, 0xFFFF reading as none).
bool canon_fits(uint32_t chapter_count, Trangetbl_base* cib, Trangetbl_base* vib,
                Trangetbl_base* vic) {
  if (!cib || !vib || !vic) return false;
  if (!cib->is_valid() || !vib->is_valid() || !vic->is_valid()) return false;
  // A table of n ranges has n + 1 entries, the last being the end of the last range, so 66 books
  // need 67 entries.
  if (cib->count() != 67 || vib->count() != 67) return false;
  // The largest 32-bit value is refused because chapter_count + 1 would wrap to 0, and an empty
  // table would then match.
  if (chapter_count < 66 || chapter_count == 0xFFFFFFFFu || vic->count() != chapter_count + 1)
    return false;
  for (uint32_t b = 0; b < 66; ++b)
    if (cib->first(b) >= cib->first(b + 1)) return false;
  // Together with the rising starts checked above, this keeps each cib->first(b) at or below
  // chapter_count, so the last loop can use it as an index into vic.
  if (cib->first(66) != chapter_count) return false;
  for (uint32_t c = 0; c < chapter_count; ++c)
    if (vic->first(c) >= vic->first(c + 1)) return false;
  // This entry is one past the last verse key, so 0xFFFF itself still passes: the highest key is
  // then 0xFFFE.
  if (vic->first(chapter_count) > 0xFFFFu) return false;
  // The two verse tables must agree: a book starts at the verse where its first chapter starts. b
  // runs to 66 so that the ends are compared too.
  for (uint32_t b = 0; b <= 66; ++b)
    if (vib->first(b) != vic->first(cib->first(b))) return false;
  return true;
}

void release(Trangetbl_base* table) {
  if (table) table->DestroySelf();
}

// A new book-name or category table (unsorted, case-insensitive, duplicates allowed) loaded from
// separated text.
Iunsorted_string_table* name_table(const std::string& separated) {
  Iunsorted_string_table* table = _create_unsrttbl(0, 1);
  if (!table) throw Xlarkmoor("Out of memory for the Bible book names.");
  *table = separated.c_str();
  return table;
}

// The whole table as separated text, copied before the table's next as_string.
std::string separated_text(const Iunsorted_string_table* table) {
  const char* text = table->as_string(TRANSFER_SEPARATOR);
  return text ? std::string(text) : std::string();
}

}  // namespace

// The result lives in one static buffer and holds only until the next call, so a caller that needs
// two trimmed texts must copy the first.
const char* bible_trim(const char* text) {
  static std::string buffer;
  buffer.assign(trim(text ? text : ""));
  return buffer.c_str();
}

Tbible_info::Tbible_info() = default;
// Before initialize has succeeded there is nothing to free, since its failure paths have already
// released the tables.
Tbible_info::~Tbible_info() {
  if (!initialized) return;
  release(chapter_in_book);
  release(verse_in_book);
  release(verse_in_chapter);
  if (book_name_categories) book_name_categories->DestroySelf();
  for (Iunsorted_string_table* table : book_name)
    if (table) table->DestroySelf();
}

// Takes over the three tables on every path, so the caller must not release them even when this
// throws. source is only pointed to and has to stay alive while names or the style are read or
// written; with a null source the names are empty and the default style is 0.
void Tbible_info::initialize(uint32_t chapter_count, Trangetbl_base* cib, Trangetbl_base* vib,
                             Trangetbl_base* vic, Tbible_settings* source) {
  // The tables are ours from here on: kept below, or released when the canon is not filled.
  const auto release_given = [&] {
    release(cib);
    release(vib);
    release(vic);
  };
  // A second call keeps the first canon and drops the new tables.
  if (initialized) {
    release_given();
    return;
  }
  if (!canon_fits(chapter_count, cib, vib, vic)) {
    release_given();
    throw Xinvalid_data("The Bible canon tables are damaged.");
  }
  NUMBER_OF_BOOKS = 66;
  NUMBER_OF_CHAPTERS = chapter_count;
  chapter_in_book = cib;
  verse_in_book = vib;
  verse_in_chapter = vic;
  NUMBER_OF_OLD_TESTAMENT = 39;
  NUMBER_OF_NEW_TESTAMENT = NUMBER_OF_BOOKS - NUMBER_OF_OLD_TESTAMENT;
  FIRST_BOOK = FIRST_CHAPTER = FIRST_VERSE = 0;
  FIRST_OLD_TESTAMENT = FIRST_BOOK;
  FIRST_NEW_TESTAMENT = FIRST_OLD_TESTAMENT + NUMBER_OF_OLD_TESTAMENT;
  // With 39 + 27 books the new testament starts at key 39 and ends at 39 + 27 - 1 = 65, and the
  // old one ends at 38.
  LAST_NEW_TESTAMENT = FIRST_NEW_TESTAMENT + NUMBER_OF_NEW_TESTAMENT - 1;
  LAST_BOOK = LAST_NEW_TESTAMENT;
  LAST_CHAPTER = chapter_count + FIRST_CHAPTER - 1;
  LAST_VERSE = verse_in_book->last(LAST_BOOK);
  LAST_OLD_TESTAMENT = FIRST_NEW_TESTAMENT - 1;
  NUMBER_OF_VERSES = LAST_VERSE - FIRST_VERSE + 1;
  settings = source;
  try {
    // The books' names are read when first asked for (names_of).
    book_name_categories = name_table(settings ? settings->category_names() : std::string());
    default_bible_abbreviation_style_number =
        settings ? settings->read_integer(true, 0, ABBREVIATION_STYLE) : 0;
    names_indexed = false;
  } catch (...) {
    // A name table that cannot be made leaves the object as it was before.
    for (Iunsorted_string_table*& table : book_name) {
      if (table) table->DestroySelf();
      table = nullptr;
    }
    if (book_name_categories) book_name_categories->DestroySelf();
    book_name_categories = nullptr;
    release_given();
    chapter_in_book = verse_in_book = verse_in_chapter = nullptr;
    throw;
  }
  // Set last, so that check_initialized refuses lookups until all the fields and tables are in
  // place.
  initialized = true;
}

void Tbible_info::check_initialized() const {
  if (!initialized) throw Xlarkmoor("bibleinfo not initialized");
}

// The count is how many names book 0 has, taken as the figure for every book; it is not a total
// over the books.
uint32_t Tbible_info::book_name_count() const {
  check_initialized();
  return names_of(0).count();
}

std::string Tbible_info::category_name(uint32_t index) const {
  check_initialized();
  return (*book_name_categories)[index];
}

uint32_t Tbible_info::default_bible_abbreviation_style() const {
  check_initialized();
  return default_bible_abbreviation_style_number;
}

void Tbible_info::set_default_bible_abbreviation_style(uint32_t style) {
  check_initialized();
  default_bible_abbreviation_style_number = style;
  if (settings) settings->write_integer(true, 0, ABBREVIATION_STYLE, style);
}

void Tbible_info::write_names_back() {
  if (!settings) return;
  read_all_names();
  for (uint32_t b = FIRST_BOOK; b <= LAST_BOOK; ++b)
    settings->set_book_names(b, separated_text(book_name[b]));
  settings->set_category_names(separated_text(book_name_categories));
}

// Entry b of the table is added to the names of book b, so the table needs one entry per book in
// canon order. The names are loaded first, because a book not read yet has a null table, and are
// then extended, indexed and stored.
void Tbible_info::append_book_name(const Tstrtable_base& table) {
  check_initialized();
  read_all_names();
  for (uint32_t b = FIRST_BOOK; b <= LAST_BOOK; ++b) *book_name[b] += table[b];
  index_names();
  write_names_back();
}

// Must run after each change to the name tables: read_all_names builds the index only while
// names_indexed is false and would not notice the change itself.
void Tbible_info::index_names() const {
  name_index.rebuild(book_name, NUMBER_OF_BOOKS);
  names_indexed = true;
}

// Loads one book's names on first use and keeps the table, although the method is const. book is
// used as an array index unchecked, so callers validate it first.
Iunsorted_string_table& Tbible_info::names_of(uint32_t book) const {
  if (!book_name[book]) book_name[book] = name_table(settings ? settings->book_names(book) : std::string());
  return *book_name[book];
}

// Loads the names still missing and makes sure the index exists. When nothing is missing the
// settings are not touched.
void Tbible_info::read_all_names() const {
  bool all_read = true;
  for (uint32_t b = 0; b < NUMBER_OF_BOOKS && all_read; ++b) all_read = book_name[b] != nullptr;
  if (!all_read && settings) {
    // Every book's names in one read of the store, not one read a book.
    struct Tbatch {
      Tbible_settings& settings;
      explicit Tbatch(Tbible_settings& s) : settings(s) { settings.begin_reads(); }
      // The destructor closes the batch even when names_of throws halfway.
      ~Tbatch() { settings.end_reads(); }
    } batch(*settings);
    for (uint32_t b = 0; b < NUMBER_OF_BOOKS; ++b) names_of(b);
  }
  // Without settings this loop makes the missing tables, all of them empty; after a batch it finds
  // each one present.
  for (uint32_t b = 0; b < NUMBER_OF_BOOKS; ++b) names_of(b);
  if (!names_indexed) index_names();
}

// Structure.

bool Tbible_info::is_valid_book(uint32_t book) const {
  check_initialized();
  return book >= FIRST_BOOK && book <= LAST_BOOK;
}

bool Tbible_info::is_valid_chapter(uint32_t chapter) const {
  check_initialized();
  return chapter >= FIRST_CHAPTER && chapter <= LAST_CHAPTER;
}

bool Tbible_info::is_valid_verse(uint32_t verse) const {
  check_initialized();
  return verse >= FIRST_VERSE && verse <= LAST_VERSE;
}

bool Tbible_info::is_old_testament(uint32_t book) const {
  check_initialized();
  return book >= FIRST_OLD_TESTAMENT && book <= LAST_OLD_TESTAMENT;
}

bool Tbible_info::is_new_testament(uint32_t book) const {
  check_initialized();
  return book >= FIRST_NEW_TESTAMENT && book <= LAST_NEW_TESTAMENT;
}

// Counts answer 0 for an invalid key and key lookups answer INVALID_KEY, so a result can be fed
// into the next lookup without a test in between.
uint32_t Tbible_info::chapters(uint32_t book) const {
  return is_valid_book(book) ? chapter_in_book->length(book) : 0;
}

uint32_t Tbible_info::first_chapter(uint32_t book) const {
  return is_valid_book(book) ? chapter_in_book->first(book) : INVALID_KEY;
}

uint32_t Tbible_info::last_chapter(uint32_t book) const {
  return is_valid_book(book) ? chapter_in_book->last(book) : INVALID_KEY;
}

uint32_t Tbible_info::first_verse_of_book(uint32_t book) const {
  return is_valid_book(book) ? verse_in_book->first(book) : INVALID_KEY;
}

uint32_t Tbible_info::last_verse_of_book(uint32_t book) const {
  return is_valid_book(book) ? verse_in_book->last(book) : INVALID_KEY;
}

uint32_t Tbible_info::verses_of_book(uint32_t book) const {
  return is_valid_book(book) ? verse_in_book->length(book) : 0;
}

uint32_t Tbible_info::first_verse_of_chapter(uint32_t chapter) const {
  return is_valid_chapter(chapter) ? verse_in_chapter->first(chapter) : INVALID_KEY;
}

uint32_t Tbible_info::last_verse_of_chapter(uint32_t chapter) const {
  return is_valid_chapter(chapter) ? verse_in_chapter->last(chapter) : INVALID_KEY;
}

uint32_t Tbible_info::verses_of_chapter(uint32_t chapter) const {
  return is_valid_chapter(chapter) ? verse_in_chapter->length(chapter) : 0;
}

uint32_t Tbible_info::book_of_chapter(uint32_t chapter) const {
  return is_valid_chapter(chapter) ? chapter_in_book->range_guess(chapter) : INVALID_KEY;
}

uint32_t Tbible_info::book_of_verse(uint32_t verse) const {
  return is_valid_verse(verse) ? verse_in_book->range_guess(verse) : INVALID_KEY;
}

uint32_t Tbible_info::chapter_of_verse(uint32_t verse) const {
  return is_valid_verse(verse) ? verse_in_chapter->range_guess(verse) : INVALID_KEY;
}

// If a book's chapters begin at key 50, chapter key 52 gives 52 - 50 + 1 = 3.
uint32_t Tbible_info::chapter_number(uint32_t chapter) const {
  if (!is_valid_chapter(chapter)) return 0;
  return chapter - first_chapter(book_of_chapter(chapter)) + 1;
}

uint32_t Tbible_info::verse_number(uint32_t verse) const {
  if (!is_valid_verse(verse)) return 0;
  return verse - first_verse_of_chapter(chapter_of_verse(verse)) + 1;
}

// The inverse of chapter_number: in a book starting at chapter key 50, n = 3 gives 3 + 50 - 1 =
// 52. An invalid book has 0 chapters, so the range test refuses it too.
uint32_t Tbible_info::chapter(uint32_t n, uint32_t book) const {
  if (n < 1 || n > chapters(book)) return INVALID_KEY;
  return n + first_chapter(book) - 1;
}

uint32_t Tbible_info::verse(uint32_t n, uint32_t chapter) const {
  if (!is_valid_chapter(chapter) || n < 1 || n > verses_of_chapter(chapter)) return INVALID_KEY;
  return n + first_verse_of_chapter(chapter) - 1;
}

uint32_t Tbible_info::verse(uint32_t c, uint32_t v, uint32_t book) const {
  if (!is_valid_book(book)) return INVALID_KEY;
  return verse(v, chapter(c, book));
}

// Texts.

uint32_t Tbible_info::name_style(uint32_t style) const {
  return (style == STYLE_DEFAULT || style > LAST_NAME_STYLE)
             ? default_bible_abbreviation_style_number
             : style;
}

std::string Tbible_info::book_as_string(uint32_t style, uint32_t book) const {
  if (!is_valid_book(book)) return std::string();
  return names_of(book)[name_style(style)];
}

std::string Tbible_info::chapter_as_string(uint32_t style, uint32_t chapter) const {
  if (!is_valid_chapter(chapter)) return std::string();
  const uint32_t book = book_of_chapter(chapter);
  // A book of one chapter is written by its name alone, in the default style: Jude, not Jude 1.
  if (chapters(book) == 1) return book_as_string(STYLE_DEFAULT, book);
  if (style == STYLE_CHAPTER_AND_VERSE) return decimal(chapter_number(chapter));
  return book_as_string(style, book) + " " + decimal(chapter_number(chapter));
}

std::string Tbible_info::verse_as_string(uint32_t style, uint32_t verse) const {
  if (!is_valid_verse(verse)) return std::string();
  const uint32_t chapter = chapter_of_verse(verse);
  if (style >= STYLE_STORED_VERSE_FORMAT && style <= STYLE_CHAPTER_AT_FIRST_VERSE) {
    if (style == STYLE_STORED_VERSE_FORMAT) {
      // Without settings the chapter is shown at its first verse. A stored value outside the
      // number styles falls back to the bare verse number.
      style = settings ? settings->default_verse_format() : STYLE_CHAPTER_AT_FIRST_VERSE;
      if (style < STYLE_VERSE_NUMBER || style > STYLE_CHAPTER_AT_FIRST_VERSE)
        style = STYLE_VERSE_NUMBER;
    }
    const std::string number = decimal(verse_number(verse));
    // With STYLE_CHAPTER_AT_FIRST_VERSE the first two verses of chapter 3 read 3:1 and 2.
    if (style == STYLE_CHAPTER_AND_VERSE ||
        (style == STYLE_CHAPTER_AT_FIRST_VERSE && verse == first_verse_of_chapter(chapter)))
      return decimal(chapter_number(chapter)) + ":" + number;
    return number;
  }
  // chapter_as_string leaves the chapter out for a one-chapter book, so a blank joins the verse:
  // Jude 5, but John 3:16. verse(text) reads both forms.
  const bool single_chapter = chapters(book_of_chapter(chapter)) == 1;
  return chapter_as_string(style, chapter) + (single_chapter ? " " : ":") +
         decimal(verse_number(verse));
}

// Looks for a whole name first and for the beginning of one second, so an exact abbreviation wins
// over a longer name that starts with it. One final full stop is dropped: Gen. is looked up as
// Gen.
uint32_t Tbible_info::book(std::string_view text) const {
  check_initialized();
  text = trim(text);
  if (text.empty()) return INVALID_KEY;
  if (text.back() == '.') text.remove_suffix(1);
  if (text.empty()) return INVALID_KEY;
  read_all_names();
  // The names are compared as C strings: the text ends at a NUL.
  const uint32_t named = name_index.by_name(text.substr(0, text.find('\0')));
  if (named != Tbook_name_index::NONE) return named;
  // A single character can match a whole name but is too short to count as a beginning.
  if (text.size() < 2) return INVALID_KEY;
  const uint32_t begun = name_index.by_beginning(text);
  return begun != Tbook_name_index::NONE ? begun : INVALID_KEY;
}

// The last word is the chapter number if it reads as one: 1 John 4 splits into 1 John and 4. In 1
// John the last word is no number, so the whole text is tried as a book, which succeeds only for
// books of one chapter.
uint32_t Tbible_info::chapter(std::string_view text) const {
  check_initialized();
  text = trim(text);
  if (text.empty()) return INVALID_KEY;
  const size_t blank = text.rfind(' ');
  if (blank != std::string_view::npos) {
    const uint32_t n = ib_value(text.substr(blank + 1));
    if (n != INVALID_KEY) {
      const uint32_t b = book(text.substr(0, blank));
      return is_valid_book(b) ? chapter(n, b) : INVALID_KEY;
    }
  }
  const uint32_t b = book(text);
  if (is_valid_book(b) && chapters(b) == 1) return first_chapter(b);
  return INVALID_KEY;
}

// Splits at the last colon, or at the last blank when there is none. John 3:16 gives John 3 and
// 16; Jude 5 gives Jude, whose only chapter is taken. John 3 fails, since John has more than one
// chapter.
uint32_t Tbible_info::verse(std::string_view text) const {
  check_initialized();
  text = trim(text);
  if (text.empty() || !is_digit(text.back())) return INVALID_KEY;
  // A blank has to separate book and numbers, so 3:16 alone is refused here; Tbible_verse::set can
  // supply the book from a context.
  if (text.find(' ') == std::string_view::npos) return INVALID_KEY;
  size_t split = text.rfind(':');
  if (split == std::string_view::npos) split = text.rfind(' ');
  const uint32_t c = chapter(text.substr(0, split));
  if (!is_valid_chapter(c)) return INVALID_KEY;
  return verse(ib_value(text.substr(split + 1)), c);
}

// Api operations.

namespace {

std::string_view text_of(const char* text) { return text ? std::string_view(text) : ""; }

// The verse range a client's text names, read once the canon is there.
Tverse_range range_of(const Tbible_info& info, const char* text) {
  info.check_initialized();
  return Tverse_range(text_of(text));
}

}  // namespace

// The api takes the key before the style and the inner methods the reverse; both are uint32_t, so
// a swap would compile unnoticed.
void Tbible_info::api_bible_book_as_string(uint32_t b, uint32_t style, char* buf, uint32_t size) {
  refs_text::copy_bounded(book_as_string(style, b), buf, size);
}

void Tbible_info::api_bible_book_name_append(const char* separated) {
  check_initialized();
  // The table belongs to this call and is destroyed whether or not the append throws.
  Iunsorted_string_table* table = name_table(std::string(text_of(separated)));
  try {
    append_book_name(*table);
  } catch (...) {
    table->DestroySelf();
    throw;
  }
  table->DestroySelf();
}

uint32_t Tbible_info::api_bible_book_name_count() { return book_name_count(); }

void Tbible_info::api_bible_category_as_string(uint32_t index, char* buf, uint32_t size) {
  refs_text::copy_bounded(category_name(index), buf, size);
}

void Tbible_info::api_bible_chapter_as_string(uint32_t c, uint32_t style, char* buf,
                                              uint32_t size) {
  refs_text::copy_bounded(chapter_as_string(style, c), buf, size);
}

// Books come back as keys from 0, chapters and verses as numbers from 1. The second and third
// verses of the canon give books 0 and 0, chapters 1 and 1, verses 2 and 3. An invalid range sets
// all six to INVALID_KEY.
void Tbible_info::api_bible_range_information(const char* text, uint32_t& first_book,
                                              uint32_t& last_book, uint32_t& first_chapter_n,
                                              uint32_t& last_chapter_n, uint32_t& first_verse_n,
                                              uint32_t& last_verse_n) {
  Tverse_range range = range_of(*this, text);
  if (!range.is_valid()) {
    first_book = last_book = first_chapter_n = last_chapter_n = first_verse_n = last_verse_n =
        INVALID_KEY;
    return;
  }
  const uint32_t f = range.first_key();
  const uint32_t l = range.last_key();
  first_book = book_of_verse(f);
  last_book = book_of_verse(l);
  first_chapter_n = chapter_number(chapter_of_verse(f));
  last_chapter_n = chapter_number(chapter_of_verse(l));
  first_verse_n = verse_number(f);
  last_verse_n = verse_number(l);
}

void Tbible_info::api_bible_verse_as_string(uint32_t v, uint32_t style, char* buf,
                                            uint32_t size) {
  refs_text::copy_bounded(verse_as_string(style, v), buf, size);
}

void Tbible_info::api_bible_verse_range_as_string(uint32_t first, uint32_t last, uint32_t style,
                                                  char* buf, uint32_t size) {
  check_initialized();
  Tverse_range range(first, last);
  refs_text::copy_bounded(range.as_text(style), buf, size);
}

// The tables are loaded first so that the loop meets no null pointer. They are emptied but kept,
// and the index is rebuilt because it was made from the removed names.
void Tbible_info::api_clear_book_name_tables() {
  check_initialized();
  read_all_names();
  for (Iunsorted_string_table* table : book_name) table->remove_all();
  index_names();
}

void Tbible_info::api_clear_category_name_table() {
  check_initialized();
  book_name_categories->remove_all();
}

uint32_t Tbible_info::api_default_bible_abbreviation_style() {
  return default_bible_abbreviation_style();
}

uint32_t Tbible_info::api_first_book_number_of_range(const char* text) {
  return book_of_verse(range_of(*this, text).first_key());
}

uint32_t Tbible_info::api_first_key_in_range(const char* text) {
  return range_of(*this, text).first_key();
}

uint32_t Tbible_info::api_first_verse_in_book(const char* book_text) {
  return first_verse_of_book(book(text_of(book_text)));
}

uint32_t Tbible_info::api_last_key_in_range(const char* text) {
  return range_of(*this, text).last_key();
}

uint32_t Tbible_info::api_last_verse_in_book(const char* book_text) {
  return last_verse_of_book(book(text_of(book_text)));
}

bool Tbible_info::api_is_valid_verse_range(const char* text) {
  return range_of(*this, text).is_valid();
}

bool Tbible_info::api_is_whole_book(const char* text) {
  return range_of(*this, text).is_book();
}

bool Tbible_info::api_is_whole_chapter(const char* text) {
  return range_of(*this, text).is_chapter();
}

bool Tbible_info::api_is_whole_verse(const char* text) {
  return range_of(*this, text).is_verse();
}

bool Tbible_info::api_is_verse_range(const char* text) {
  return range_of(*this, text).spans_verses();
}

uint32_t Tbible_info::api_number_of_chapters_in_book(uint32_t b) { return chapters(b); }

// A chapter the book lacks gives INVALID_KEY from chapter and so a count of 0.
uint32_t Tbible_info::api_number_of_verses_in_chapter(uint32_t b, uint32_t n) {
  return verses_of_chapter(chapter(n, b));
}

void Tbible_info::api_range_in_single_book_as_string(uint32_t b, uint32_t first_chapter_n,
                                                     uint32_t last_chapter_n,
                                                     uint32_t first_verse_n,
                                                     uint32_t last_verse_n, char* buf,
                                                     uint32_t size) {
  check_initialized();
  Tverse_range range(verse(first_chapter_n, first_verse_n, b),
                     verse(last_chapter_n, last_verse_n, b));
  refs_text::copy_bounded(range.as_text(STYLE_DEFAULT), buf, size);
}

void Tbible_info::api_set_categories(const char* separated) {
  check_initialized();
  *book_name_categories = std::string(text_of(separated)).c_str();
  if (settings) settings->set_category_names(separated_text(book_name_categories));
}

void Tbible_info::api_set_default_bible_abbreviation_style(uint32_t style) {
  set_default_bible_abbreviation_style(style);
}

// Asks from the widest unit down, so a whole book of one chapter is 1, not 2. 0 stands for an
// invalid range and 4 for a valid one that is no single book, chapter or verse.
uint32_t Tbible_info::api_type_of_verse_range(const char* text) {
  Tverse_range range = range_of(*this, text);
  if (!range.is_valid()) return 0;
  if (range.is_book()) return 1;
  if (range.is_chapter()) return 2;
  if (range.is_verse()) return 3;
  return 4;
}

uint32_t Tbible_info::api_verse_key_from_string(const char* text) { return verse(text_of(text)); }

uint32_t Tbible_info::api_book_as_key(const char* text) {
  return book_of_verse(range_of(*this, text).first_key());
}

uint32_t Tbible_info::api_chapter_as_key(const char* text) {
  return chapter_of_verse(range_of(*this, text).first_key());
}

// Defines one getter per canon field, each throwing before initialize instead of returning a field
// that is not filled yet.
#define BIBLE_FIELD(op, field) \
  uint32_t Tbible_info::op() { \
    check_initialized();       \
    return field;              \
  }
BIBLE_FIELD(api_first_book, FIRST_BOOK)
BIBLE_FIELD(api_first_chapter, FIRST_CHAPTER)
BIBLE_FIELD(api_first_verse, FIRST_VERSE)
BIBLE_FIELD(api_first_new_testament, FIRST_NEW_TESTAMENT)
BIBLE_FIELD(api_first_old_testament, FIRST_OLD_TESTAMENT)
BIBLE_FIELD(api_last_book, LAST_BOOK)
BIBLE_FIELD(api_last_chapter, LAST_CHAPTER)
BIBLE_FIELD(api_last_verse, LAST_VERSE)
BIBLE_FIELD(api_last_new_testament, LAST_NEW_TESTAMENT)
BIBLE_FIELD(api_last_old_testament, LAST_OLD_TESTAMENT)
BIBLE_FIELD(api_number_of_books, NUMBER_OF_BOOKS)
BIBLE_FIELD(api_number_of_chapters, NUMBER_OF_CHAPTERS)
BIBLE_FIELD(api_number_of_verses, NUMBER_OF_VERSES)
BIBLE_FIELD(api_number_of_new_testament, NUMBER_OF_NEW_TESTAMENT)
BIBLE_FIELD(api_number_of_old_testament, NUMBER_OF_OLD_TESTAMENT)
#undef BIBLE_FIELD

uint32_t Tbible_info::api_number_of_verses_in_range(const char* text) {
  return range_of(*this, text).count();
}
