// Note-editor markup into source markup.
#include <gtest/gtest.h>

#include "note_markup.h"

namespace {

TEST(notemill_markup, conversion_table) {
  struct Case {
    const char* note;
    const char* source;
  } cases[] = {
      {"see <Rom. 8:28> and <b>this</b>", "see <BIBLE:Rom 8:28> and {b}this{/b}"},
      {"<REF:Gen 1:1>", "<BIBLE:Gen 1:1>"},             // a three-letter prefix goes
      {"<:Rom 8:28>", "<BIBLE:Rom 8:28>"},
      {"<Rom 8:28#>", "<BIBLE:Rom 8:28>"},
      {"<Gen 1:1-5> <Rom 8> <Jude 3>", "<BIBLE:Gen 1:1-5> <BIBLE:Rom 8> <BIBLE:Jude 3>"},
      {"<i>grace</i>", "{i}grace{/i}"},                  // not Isaiah
      {"<Genesis>", "{Genesis}"},                        // a reference not ending in a number
      {"<Gen 1:99>", "{Gen 1:99}"},                      // not a verse
      {"#1 in <x.y.z>", "1 in {xyz}"},
      {"a\tb", "a    b"},
      {"line 1\r\nline 2\rx", "line 1\nline 2\rx"},
      {"x > 5 and 3> y", "x } 5 and 3> y"},
      {"<>", "{}"},
      {"<Gen 1:1", "{Gen 1:1"},                          // no closing ">"
      {"<Bold", "{Bold"},
      {">", "}"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(notemill::convert_note_text(c.note), c.source) << c.note;
}

}  // namespace
