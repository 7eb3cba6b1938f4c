// The source lines written for each record.
#include <gtest/gtest.h>

#include "source_code.h"

namespace {

using notemill::record_source;

// Checks the text record_source writes for notemill records, as two tables of exact expected
// strings. A record is chosen by its 32-bit key: key 0 takes the header path, and the other keys
// pack two verse numbers, built here with the first in the high 16 bits, so Key(1, 31) is
// 0x0001001F. Note keys must yield the directive that fits their range, a section title line with
// the reference, and the converted note text.
uint32_t Key(uint16_t a, uint16_t b) { return uint32_t(a) << 16 | b; }

TEST(notemill_source, header_record_table) {
  struct Case {
    const char* header;
    const char* source;
  } cases[] = {
      {"^Notes on Romans^~Study Group~@All rights kept@",
       "#TITLE_PAGE:\nNotes on Romans\n#FULL_NAME: Study Group's Commentary\n"
       "#SHORT_NAME: Study Group\n#AUTHOR: Study Group\n#SET_COPYRIGHT_NOTICE:All rights kept\n"},
      {"^T^~~@C@", "#TITLE_PAGE:\nT\n\n\n\n#SET_COPYRIGHT_NOTICE:C\n"},  // adjacent delimiters
      {"^T^~N~", "#TITLE_PAGE:\nT\n#FULL_NAME: N's Commentary\n#SHORT_NAME: N\n#AUTHOR: N\n\n"},
      {"~N~@Line 1\r\nLine 2@",                                          // no title page
       "#FULL_NAME: N's Commentary\n#SHORT_NAME: N\n#AUTHOR: N\n#SET_COPYRIGHT_NOTICE:Line 1 Line 2\n"},
      {"^Two\r\nlines^", "#TITLE_PAGE:\nTwo\r\nlines\n\n\n\n\n"},        // CR LF kept as it is
      {"^Open title ~N~", "#TITLE_PAGE:\nOpen title ~N~\n#FULL_NAME: N's Commentary\n"
                          "#SHORT_NAME: N\n#AUTHOR: N\n\n"},             // unclosed: to the end
      {"", "\n\n\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_source(0, c.header), c.source) << c.header;
}

// The order of the two halves does not matter: Key(1, 31) and Key(31, 1) both give the chapter
// directive for Genesis 1.
TEST(notemill_source, note_record_table) {
  struct Case {
    uint32_t key;
    const char* directive;
  } cases[] = {
      {Key(1, 1), "#VERSE_COMMENTARY: Genesis 1:1"},
      {Key(1, 31), "#CHAPTER_COMMENTARY: Genesis 1"},
      {Key(31, 1), "#CHAPTER_COMMENTARY: Genesis 1"},
      {Key(1, 1533), "#BOOK_COMMENTARY: Genesis"},
      {Key(1, 2746), "#BOOK_COMMENTARY: Genesis 1:1 - Exodus 40:38"},
      {Key(28146, 28148), "#VERSE_COMMENTARY: Romans 8:28-30"},
      {Key(23140, 23146), "#CHAPTER_COMMENTARY: Malachi 4"},
      {Key(29941, 29965), "#BOOK_COMMENTARY: Philemon"},
  };
  for (const Case& c : cases) {
    const std::string source = record_source(c.key, "Note <b>x</b>");
    // The first ": " ends the directive name, and the colon of a verse has no space after it, so
    // "#VERSE_COMMENTARY: Genesis 1:1" gives "Genesis 1:1".
    const std::string reference = std::string(c.directive).substr(std::string(c.directive).find(": ") + 2);
    EXPECT_EQ(source, std::string(c.directive) + "\n<PARAGRAPH:Section Title 1><BIBLE:" + reference +
                          ">\nNote {b}x{/b}\n");
  }
}

}  // namespace
