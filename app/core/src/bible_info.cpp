/*
 * Wraps the engine's table of Bible functions in methods that take and return C++ strings. Numbers
 * and flags pass straight through, while texts come back through sized_text, which supplies the
 * buffer and enlarges it as needed. String arguments go over as C strings, so the engine sees them
 * up to their first null character. No state is kept here: the default style, the book names and
 * the categories are set in the engine and affect later calls through it.
 */
#include "app_core/bible_info.h"

#include <cstring>
#include <vector>

#include "app_core/program_globals.h"
#include "engine_refs/bible_info.h"

namespace app_core {

namespace {

// The table is asked for at each call, so no reference to it is kept between calls.
Tbible_info_api& engine() { return Engine_Bible_Info(); }

// A text that the engine writes into a caller's buffer, cut to the buffer and terminated: a text
// that fills the buffer may have been cut, so it is asked for again in a buffer twice the size.
template <typename Fill>
std::string sized_text(Fill fill) {
  // Doubling from 512 reaches the largest size, 16777216, after 15 rounds, so the loop ends even
  // if the engine fills whatever it is given.
  constexpr size_t FIRST_SIZE = 512;
  // Far beyond any text of the canon; a text this long is taken as it comes.
  constexpr size_t LARGEST_SIZE = size_t(1) << 24;
  std::vector<char> buffer(FIRST_SIZE);
  for (;;) {
    // An engine call that writes nothing then yields an empty text.
    buffer[0] = '\0';
    // May run several times for one text, so the call passed in must be repeatable and have no
    // lasting effect.
    fill(buffer.data(), uint32_t(buffer.size()));
    // strnlen stops at the buffer's end, so a missing terminator cannot lead the scan past it.
    const size_t length = strnlen(buffer.data(), buffer.size());
    // With 512 bytes, a text of 510 characters is returned, since 511 < 512. One of 511 fills the
    // buffer along with its terminator and looks the same as a longer text that was cut, so it is
    // asked for again with 1024 bytes.
    if (length + 1 < buffer.size() || buffer.size() >= LARGEST_SIZE) return std::string(buffer.data(), length);
    buffer.assign(buffer.size() * 2, '\0');
  }
}

}  // namespace

std::string TBible_Info::Book_As_String(uint32_t book, uint32_t style) {
  // Capturing by reference is sound because sized_text finishes with the lambda before the
  // arguments go out of scope.
  return sized_text([&](char* buffer, uint32_t size) { engine().api_bible_book_as_string(book, style, buffer, size); });
}

void TBible_Info::Book_Name_Append(const std::string& names) { engine().api_bible_book_name_append(names.c_str()); }

uint32_t TBible_Info::Book_Name_Count() { return engine().api_bible_book_name_count(); }

std::string TBible_Info::Category_As_String(uint32_t category) {
  return sized_text([&](char* buffer, uint32_t size) { engine().api_bible_category_as_string(category, buffer, size); });
}

std::string TBible_Info::Chapter_As_String(uint32_t key, uint32_t format) {
  return sized_text([&](char* buffer, uint32_t size) { engine().api_bible_chapter_as_string(key, format, buffer, size); });
}

void TBible_Info::Bible_Range_Information(const std::string& range, uint32_t& first_book, uint32_t& last_book,
                                          uint32_t& first_chapter, uint32_t& last_chapter, uint32_t& first_verse,
                                          uint32_t& last_verse) {
  // The engine writes the six results through the references, and no status comes back. Callers
  // must look at the numbers themselves: chapter_and_verse takes 0xFFFFFFFF as a sign that there
  // is no verse.
  engine().api_bible_range_information(range.c_str(), first_book, last_book, first_chapter, last_chapter, first_verse,
                                       last_verse);
}

std::string TBible_Info::Verse_As_String(uint32_t key, uint32_t format) {
  return sized_text([&](char* buffer, uint32_t size) { engine().api_bible_verse_as_string(key, format, buffer, size); });
}

std::string TBible_Info::Verse_Range_As_String(uint32_t first_key, uint32_t last_key, uint32_t format) {
  return sized_text([&](char* buffer, uint32_t size) {
    engine().api_bible_verse_range_as_string(first_key, last_key, format, buffer, size);
  });
}

void TBible_Info::Clear_Book_Name_Tables() { engine().api_clear_book_name_tables(); }

void TBible_Info::Clear_Category_Name_Table() { engine().api_clear_category_name_table(); }

uint32_t TBible_Info::Default_Abbreviation_Style() { return engine().api_default_bible_abbreviation_style(); }

uint32_t TBible_Info::First_Book_Number_Of_Range(const std::string& range) {
  return engine().api_first_book_number_of_range(range.c_str());
}

// Gives the first key when the text names a range; Last_Key_In_Range gives the other end, and
// Normalize_Bible_Range uses the two together.
uint32_t TBible_Info::Parse_Reference(const std::string& range) { return engine().api_first_key_in_range(range.c_str()); }

uint32_t TBible_Info::First_Verse_In_Book(const std::string& book) { return engine().api_first_verse_in_book(book.c_str()); }

uint32_t TBible_Info::Last_Key_In_Range(const std::string& range) { return engine().api_last_key_in_range(range.c_str()); }

uint32_t TBible_Info::Last_Verse_In_Book(const std::string& book) { return engine().api_last_verse_in_book(book.c_str()); }

bool TBible_Info::Is_Valid_Verse_Range(const std::string& range) { return engine().api_is_valid_verse_range(range.c_str()); }

bool TBible_Info::Is_Whole_Book(const std::string& range) { return engine().api_is_whole_book(range.c_str()); }

bool TBible_Info::Is_Whole_Chapter(const std::string& range) { return engine().api_is_whole_chapter(range.c_str()); }

bool TBible_Info::Is_Whole_Verse(const std::string& range) { return engine().api_is_whole_verse(range.c_str()); }

bool TBible_Info::Is_Verse_Range(const std::string& range) { return engine().api_is_verse_range(range.c_str()); }

uint32_t TBible_Info::Chapters_In_Book(uint32_t book) { return engine().api_number_of_chapters_in_book(book); }

// Chapters are counted from 1, as First_NT_Reference does when it adds up the verses.
uint32_t TBible_Info::Verses_In_Chapter(uint32_t book, uint32_t chapter) {
  return engine().api_number_of_verses_in_chapter(book, chapter);
}

std::string TBible_Info::Range_In_Single_Book_As_String(uint32_t book, uint32_t first_chapter, uint32_t last_chapter,
                                                        uint32_t first_verse, uint32_t last_verse) {
  return sized_text([&](char* buffer, uint32_t size) {
    // Both chapters come before both verses. All the numbers have the same type, so the compiler
    // will not notice a swapped pair.
    engine().api_range_in_single_book_as_string(book, first_chapter, last_chapter, first_verse, last_verse, buffer, size);
  });
}

void TBible_Info::Set_Categories(const std::string& categories) { engine().api_set_categories(categories.c_str()); }

// Changes later texts wherever a caller passes a negative style, since style_of then looks up this
// default.
void TBible_Info::Set_Default_Abbreviation_Style(uint32_t style) {
  engine().api_set_default_bible_abbreviation_style(style);
}

uint32_t TBible_Info::Verse_Key_From_String(const std::string& text) {
  return engine().api_verse_key_from_string(text.c_str());
}

uint32_t TBible_Info::Book_As_Key(const std::string& text) { return engine().api_book_as_key(text.c_str()); }

uint32_t TBible_Info::Chapter_As_Key(const std::string& text) { return engine().api_chapter_as_key(text.c_str()); }

uint32_t TBible_Info::First_Bible_Book() { return engine().api_first_book(); }

uint32_t TBible_Info::First_Chapter() { return engine().api_first_chapter(); }

uint32_t TBible_Info::First_Verse() { return engine().api_first_verse(); }

// A book number, not a verse key: First_NT_Reference uses it as the end of its loop over books.
uint32_t TBible_Info::First_New_Testament() { return engine().api_first_new_testament(); }

uint32_t TBible_Info::Last_Bible_Book() { return engine().api_last_book(); }

uint32_t TBible_Info::Last_Chapter() { return engine().api_last_chapter(); }

uint32_t TBible_Info::Last_Verse() { return engine().api_last_verse(); }

uint32_t TBible_Info::Verses_In_Range(const std::string& range) {
  return engine().api_number_of_verses_in_range(range.c_str());
}

}  // namespace app_core
