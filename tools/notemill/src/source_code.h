#pragma once
// Tsource_code: writes the records of a note database as compiler source text. The file is
// written as a text-mode stream of the original platform wrote it: every LF reaches the file as
// CR LF (so a CR LF kept inside a title page arrives as CR CR LF).
#include <cstdint>
#include <string>
#include <string_view>

#include "bible_keys.h"
#include "platform/files.h"

namespace notemill {

// The header record's fields, each between a pair of its delimiter: ^title page^, ~name~ and
// @copyright notice@, looked for in this order, each after the one before.
struct note_header {
  std::string title_page, name, copyright;
};
note_header parse_header(std::string_view text);

// From verse 1 of chapter 1 of the start's book to the last verse of the end's book.
bool is_book_range(const verse_range& range);
// Start and end in chapters of the same number, from its verse 1 to the end's last verse.
bool is_chapter_range(const verse_range& range);

// The source lines of one record (key 0: the header), each ended by LF.
std::string record_source(uint32_t key, std::string_view text);

class Tsource_code {
 public:
  // Creates the output file, or empties it; false with a Windows error number.
  bool create(std::string_view path, uint32_t* err);
  bool write_record(uint32_t key, std::string_view text, uint32_t* err);
  // Flushes the file to the disk and closes it.
  bool close(uint32_t* err);

 private:
  platform::File file_;
};

}  // namespace notemill
