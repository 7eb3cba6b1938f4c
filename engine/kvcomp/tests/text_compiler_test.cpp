// The text compiler over a work in memory: tag lines and their tokens and codes (every tag, every
// switch, every refusal), words, punctuation and blanks, the tag states across lines, the
// general-data tables, the name tables and the end-of-file checks.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_store/engine_globals.h"
#include "text_compiler_env.h"

namespace text_compiler_test {
namespace {

struct Tcase {
  const char* line;
  const char* tokens;
  uint32_t code;
};

class TextCompiler : public ::testing::Test {
 protected:
  void run(const std::vector<Tcase>& cases, bool fresh_work = true) {
    for (const Tcase& c : cases) {
      if (fresh_work) f.fresh();
      const Tcompiled got = f.compile(c.line);
      EXPECT_EQ(c.tokens, got.tokens) << c.line;
      EXPECT_EQ(c.code, got.code) << c.line;
    }
  }
  std::string logged() {
    std::string out;
    for (const std::string& l : f.env.logger.lines) out += (out.empty() ? "" : "\n") + l;
    return out;
  }
  Tcompiler_fixture f;
};

// Words, punctuation and blanks: a blank after a word is implied, INFIX 0 cancels it, extra
// blanks pair as STANDALONE 32 with a single INFIX 32 left over.
TEST_F(TextCompiler, WordsPunctuationAndBlanks) {
  run({
      {"", "", 0},
      {"the word of", "w:the | PARAMETER 2 | w:word | PARAMETER 2 | lx:of", 0},
      {"word.", "w:word | PARAMETER 2 | INFIX 46", 0},
      {"word. the", "w:word | PARAMETER 2 | SUFFIX 46 | w:the | PARAMETER 2", 0},
      {"word<TAB>", "w:word | PARAMETER 2 | INFIX 0 | CONTROL 14", 0},
      {"the  word", "w:the | PARAMETER 2 | INFIX 32 | w:word | PARAMETER 2", 0},
      {"the   word", "w:the | PARAMETER 2 | STANDALONE 32 | w:word | PARAMETER 2", 0},
      {"the    word", "w:the | PARAMETER 2 | STANDALONE 32 | INFIX 32 | w:word | PARAMETER 2", 0},
      {"the - word", "w:the | PARAMETER 2 | STANDALONE 45 | INFIX 32 | w:word | PARAMETER 2", 0},
      {"(word", "PREFIX 40 | w:word | PARAMETER 2", 0},
      {"( word", "STANDALONE 40 | INFIX 32 | w:word | PARAMETER 2", 0},
      {"word-", "w:word | PARAMETER 2 | INFIX 45", 0},
      {"<<a", "lx:<a", 0},
      {"<<<", "lx:<<", 0},
      {"The", "w:the | PARAMETER 1", 0},
      {"THE", "w:the | PARAMETER 3", 0},
      {"zqxv", "lx:zqxv", 0},
      {"ZqXv", "lx:ZqXv", 0},
      {"1,000 3.14 don't", "lx:1,000 | lx:3.14 | lx:don't", 0},
      {"<REM:a remark>", "", 0},
  });
}

// Every tag of structure and formatting, with its tokens and refusals.
TEST_F(TextCompiler, StructureAndFormattingTags) {
  run({
      {"<ADDITIONAL>", "CONTROL 4", 0},
      {"<GENERAL>", "CONTROL 5", 0},
      {"<MARK>", "CONTROL 7", 0},
      {"<TAB>", "CONTROL 14", 0},
      {"<NEW_LINE>", "CONTROL 15", 0},
      {"<NL>", "CONTROL 15", 0},
      {"<NEW_ROW>", "CONTROL 28", 0},
      {"<HORIZONTAL_LINE>", "CONTROL 31", 0},
      {"<BEGIN_LESSON>", "CONTROL 32", 0},
      {"<CHAR:ab>", "CONTROL 3 | PREFIX 97 | SUFFIX 98", 0},
      {"<CHAR:x>the", "CONTROL 3 | SUFFIX 120 | INFIX 0 | w:the | PARAMETER 2", 0},
      {"<RECTANGLE:1,2 3, 4>", "CONTROL 1 | PARAMETER 1 | PARAMETER 2 | PARAMETER 3 | PARAMETER 4", 0},
      {"<RECTANGLE:1,2,3>", "", 7},
      {"<RECTANGLE:1,2,3,70000>", "", 5},
      {"<SCALE:10, 20>", "CONTROL 2 | PARAMETER 10 | PARAMETER 20", 0},
      {"<SCALE:1,2,3>", "", 7},
      {"<PHRASE:3,2>", "CONTROL 6 | PARAMETER 3 | PARAMETER 2", 0},
      {"<PHRASE:3>", "", 7},
      {"<BEGIN_CELL:2>x<END_CELL>", "CONTROL 24 | PARAMETER 2 | lx:x | INFIX 0 | CONTROL 25", 0},
      {"<BEGIN_CELL>", "", 7},
      {"<BEGIN_CELL:1><BEGIN_CELL:1>", "CONTROL 24 | PARAMETER 1 | CONTROL 24 | PARAMETER 1", 8},
      {"<END_CELL>", "CONTROL 25", 8},
      {"<BEGIN_CELL:4294967295>", "CONTROL 24", 5},
      {"<BEGIN_TABLE><END_TABLE>", "CONTROL 29 | PARAMETER 0 | PARAGRAPH_TYPE 0 | CONTROL 30", 0},
      {"<BEGIN_TABLE:GRID_ON, Indent><END_TABLE>",
       "CONTROL 29 | PARAMETER 1 | PARAGRAPH_TYPE 1 | CONTROL 30", 0},
      {"<BEGIN_TABLE><BEGIN_TABLE>", "CONTROL 29 | PARAMETER 0 | PARAGRAPH_TYPE 0", 13},
      {"<END_TABLE>", "CONTROL 30", 13},
      {"<BEGIN_TABLE>", "", 13},  // the refused END_TABLE left the flag set; this clears it
      {"<BEGIN_POPUP_LIST><END_POPUP_LIST>", "CONTROL 16 | CONTROL 17", 0},
      {"<BEGIN_POPUP_LIST><BEGIN_POPUP_LIST>", "CONTROL 16 | CONTROL 16", 11},
      {"<END_POPUP_LIST>", "CONTROL 17", 11},
      {"<BEGIN_AUTOTAG_DISABLE><END_AUTOTAG_DISABLE>", "CONTROL 26 | CONTROL 27", 0},
      {"<BEGIN_AUTOTAG_DISABLE><BEGIN_AUTOTAG_DISABLE>", "CONTROL 26 | CONTROL 26", 6},
      {"<END_AUTOTAG_DISABLE>", "CONTROL 27", 6},
      {"<BEGIN_HIDDEN><END_HIDDEN>", "CONTROL 18 | CONTROL 19", 0},
      {"<BEGIN_HIDDEN><BEGIN_HIDDEN>", "CONTROL 18 | CONTROL 18", 10},
      {"<END_HIDDEN>", "CONTROL 19", 10},
      {"<BEGIN_TEXT_TYPE:Bold>the<END_TEXT_TYPE>",
       "TEXT_TYPE 0 | PRIORITY 0 | w:the | PARAMETER 2 | INFIX 0 | PRIORITY 0", 0},
      {"<BTT:Bold><TT:Red>", "TEXT_TYPE 0 | PRIORITY 0 | TEXT_TYPE 1 | PRIORITY 1 | PRIORITY 1 | PRIORITY 0", 0},
      {"<BTT:Bold>the<ETT>", "TEXT_TYPE 0 | PRIORITY 0 | w:the | PARAMETER 2 | INFIX 0 | PRIORITY 0", 0},
      {"<END_TEXT_TYPE>", "", 14},
      {"<PARAGRAPH_TYPE:Indent>the", "PARAGRAPH_TYPE 1 | w:the | PARAMETER 2", 0},
      {"<PARAGRAPH:>", "PARAGRAPH_TYPE 0", 0},
      {"<PP:Normal>", "PARAGRAPH_TYPE 0", 0},
      {"the<PP:Indent>", "w:the | PARAMETER 2 | INFIX 0", 0},
      {"<GREEK>", "CONTROL 34 | TEXT_TYPE 0 | PRIORITY 0 | PRIORITY 0", 0},
      {"<GREEK><HEBREW>",
       "CONTROL 34 | TEXT_TYPE 0 | PRIORITY 0 | CONTROL 35 | PRIORITY 0 | TEXT_TYPE 1 | PRIORITY 1 | PRIORITY 1 | PRIORITY 0", 0},
      {"<GREEK><ENGLISH>", "CONTROL 34 | TEXT_TYPE 0 | PRIORITY 0 | CONTROL 33 | PRIORITY 0", 0},
      {"<ENGLISH>", "CONTROL 33", 0},
      {"<TRANSLITERATED_GREEK>", "CONTROL 36 | TEXT_TYPE 0 | PRIORITY 0 | PRIORITY 0", 0},
      {"<TRANSLITERATED_HEBREW>", "CONTROL 37 | TEXT_TYPE 0 | PRIORITY 0 | PRIORITY 0", 0},
      {"<TRANSLITERATED_SEMITIC>", "CONTROL 38 | TEXT_TYPE 0 | PRIORITY 0 | PRIORITY 0", 0},
      {"<TRANSLITERATED>", "CONTROL 39 | TEXT_TYPE 0 | PRIORITY 0 | PRIORITY 0", 0},
      {"<BIBLIOGRAPHY:x>", "", 1},
      {"<NO_SUCH_TAG>", "", 1},
      {"<tab>", "CONTROL 14", 0},
      {"< Tab / x : >", "CONTROL 14", 0},
      {"<TAB", "CONTROL 14", 0},
  });
}

// Tags that point at something: references with each switch, Strong's numbers, topics, pages,
// targets, footnotes, objects.
TEST_F(TextCompiler, ReferenceAndObjectTags) {
  run({
      {"<BIBLE:Gen 1:1>", "EMBEDDING_TYPE 3 | VERSE 0", 0},
      {"<BIBLE/VERSE_ONLY:Gen 1:1>", "EMBEDDING_TYPE 3 | VERSE_FORMAT 31 | VERSE 0", 0},
      {"<BIBLE/CHAPTER_VERSE:Gen 1:1>", "EMBEDDING_TYPE 3 | VERSE_FORMAT 32 | VERSE 0", 0},
      {"<BIBLE/NOT_A_SWITCH:Gen 1:1>", "EMBEDDING_TYPE 3 | VERSE 0", 0},
      {"<BIBLE:Gen 2>", "EMBEDDING_TYPE 3 | CHAPTER 1", 0},
      {"<BIBLE:Gen>", "EMBEDDING_TYPE 3 | BOOK 0", 0},
      {"<BIBLE:Gen 1:2-4>", "EMBEDDING_TYPE 3 | VERSE_RANGE 0", 0},
      {"<BIBLE:not a reference>", "", 2},
      {"<BEGIN_HIDDEN><BIBLE:Gen 1:1-3><END_HIDDEN>",
       "CONTROL 18 | HIDDEN_VERSE 0 | HIDDEN_VERSE 1 | HIDDEN_VERSE 2 | CONTROL 19", 0},
      {"<STRONGS:NT:25>", "EMBEDDING_TYPE 10 | STRONGS 5", 0},
      {"<STRONGS:G25>", "", 17},
      {"<HELP:Index>", "EMBEDDING_TYPE 9 | HELP 0", 0},
      {"<OUTLINE:\\Part\\One>", "EMBEDDING_TYPE 11 | OUTLINE 0", 0},
      {"<QUESTION:Why?>", "EMBEDDING_TYPE 25 | QUESTION_TEXT 0", 0},
      {"<LAUNCH:calc>", "EMBEDDING_TYPE 31 | LAUNCH 0", 0},
      {"<SYMBOL:cross>", "EMBEDDING_TYPE 32 | SYMBOL 0", 0},
      {"<MACRO:m>", "EMBEDDING_TYPE 38 | MACRO 0", 0},
      {"<SCRIPT:s>", "EMBEDDING_TYPE 39 | SCRIPT 0", 0},
      {"<SONG:Amazing>", "EMBEDDING_TYPE 41 | SONG 0", 0},
      {"<MEDIA:clip>", "EMBEDDING_TYPE 45 | MEDIA 0", 0},
      {"<LINK:there>", "EMBEDDING_TYPE 42 | LINK 0", 0},
      {"<ERROR:oops>", "EMBEDDING_TYPE 20 | ERROR_TEXT 0", 0},
      {"<MARKER:m1>", "MARKER 0", 0},
      {"<REFERENCE_WORK:KJV>", "REFERENCE_WORK 0", 0},
      {"<BITMAP:map.bmp>", "EMBEDDING_TYPE 13 | BITMAP 0", 0},
      {"<PHOTO:p.jpg>", "EMBEDDING_TYPE 27 | PHOTO 0", 0},
      {"<LOCATION:Map;Place>", "EMBEDDING_TYPE 29 | LOCATION 0", 0},
      {"<LOCATION:Nowhere>the", "w:the | PARAMETER 2", 0},
      {"<DATE_RANGE:1000 BC-900 BC>", "EMBEDDING_TYPE 30 | DATE_RANGE 0", 0},
      {"<DATE_RANGE:900 BC-1000 BC>", "", 12},
      {"<TARGET:here>", "EMBEDDING_TYPE 43 | TARGET 0", 0},
      {"<TARGET:here><TARGET:here>", "EMBEDDING_TYPE 43 | TARGET 0 | INFIX 0", 20},
      {"<LINK:here><TARGET:here>", "EMBEDDING_TYPE 42 | LINK 0 | INFIX 0 | EMBEDDING_TYPE 43 | TARGET 0", 0},
      {"<PAGE:One>", "EMBEDDING_TYPE 37 | PAGE 0", 0},
      {"<PAGE:One><PAGE:One>", "EMBEDDING_TYPE 37 | PAGE 0 | INFIX 0 | EMBEDDING_TYPE 37 | PAGE 0", 20},
      {"<GOTO_PAGE:One>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 0", 0},
      {"<GOTO_PAGE:One,BOTTOM>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 1", 0},
      {"<GOTO_PAGE:One,b>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 1", 0},
      {"<GOTO_PAGE:One,top>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 0", 0},
      {"<GOTO_PAGE:One,3>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 4", 0},
      {"<GOTO_PAGE:One, TOP>", "EMBEDDING_TYPE 44 | GOTO_PAGE 0 | CONTROL 1", 0},
      {"<FOOTNOTE:0>", "EMBEDDING_TYPE 40 | FOOTNOTE 0", 0},
      {"<FOOTNOTE:12>", "EMBEDDING_TYPE 40 | FOOTNOTE 12", 0},
      {"<FOOTNOTE:abc>", "EMBEDDING_TYPE 40", 18},
      {"<BEGIN_HYPERTEXT>the<END_HYPERTEXT>", "CONTROL 20 | w:the | PARAMETER 2 | INFIX 0 | CONTROL 21", 0},
      {"<BEGIN_HYPERTEXT><BEGIN_HYPERTEXT>", "CONTROL 20 | CONTROL 20", 9},
      {"<END_HYPERTEXT>", "CONTROL 21", 9},
      {"<BEGIN_HELP_HYPERTEXT:Index><END_HYPERTEXT>",
       "CONTROL 20 | EMBEDDING_TYPE 9 | HELP 0 | CONTROL 21", 0},
      {"<BEGIN_OUTLINE_HYPERTEXT:\\A\\B><END_HYPERTEXT>",
       "CONTROL 20 | EMBEDDING_TYPE 11 | OUTLINE 0 | CONTROL 21", 0},
      {"<BEGIN_TOPIC_HYPERTEXT:Grace><END_HYPERTEXT>",
       "CONTROL 20 | EMBEDDING_TYPE 8 | TOPIC 0 | CONTROL 21", 0},
      {"<TOPIC:the word>",
       "CONTROL 20 | EMBEDDING_TYPE 8 | TOPIC 0 | TEXT_TYPE 0 | PRIORITY 0 | w:the | PARAMETER 2 | w:word | PARAMETER 2 | PRIORITY 0 | CONTROL 21", 0},
      {"<BEGIN_HYPERTEXT>the<TOPIC:Grace><END_HYPERTEXT>",
       "CONTROL 20 | w:the | PARAMETER 2 | INFIX 0 | EMBEDDING_TYPE 8 | TOPIC 0 | INFIX 0 | CONTROL 21", 0},
      {"<BEGIN_COMMENTARY:Gen 1:1; Gen 2>",
       "CONTROL 22 | PARAMETER 2 | VERSE 0 | CHAPTER 1", 0},
      {"<END_COMMENTARY:Gen 1:1>", "CONTROL 23 | PARAMETER 1 | VERSE 0", 0},
      {"<BEGIN_COMMENTARY:nothing>", "", 2},
      {"<BEGIN_TOPIC:Grace>", "CONTROL 22 | PARAMETER 1 | TOPIC 0", 0},
      {"<END_TOPIC:Grace>", "CONTROL 23 | PARAMETER 1 | TOPIC 0", 0},
  });
}

}  // namespace
}  // namespace text_compiler_test
