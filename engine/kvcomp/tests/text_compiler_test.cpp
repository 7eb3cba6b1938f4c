// The text compiler over a work in memory: tag lines and their tokens and codes (every tag, every
// switch, every refusal), words, punctuation and blanks, the tag states across lines, the
// general-data tables, the name tables and the end-of-file checks.
#include <gtest/gtest.h>

#include <cstring>

#include "ref_helpers.h"
#include "engine_store/engine_globals.h"
#include "text_compiler_env.h"

namespace text_compiler_test {
namespace {

// One row of a table test: a source line, the tokens its codes must read as, and the result code,
// where 0 means accepted. A refused row can still have tokens, because codes appended before the
// refusal stay in the array: a BEGIN_CELL whose number is refused has already left CONTROL 24.
struct Tcase {
  const char* line;
  const char* tokens;
  uint32_t code;
};

// Runs lines through a compiler fixture and compares tokens, result codes and log text. GoogleTest
// builds a new object for each TEST_F, so every test starts with its own work and compiler, while
// the compiler's class-wide states are shared by all of them.
class TextCompiler : public ::testing::Test {
 protected:
  // With fresh_work each row gets an empty work and a new compiler, so table indexes start again
  // at 0 and a row can be read alone. Pass false when rows are meant to build on one another;
  // their order then becomes part of the test.
  void run(const std::vector<Tcase>& cases, bool fresh_work = true) {
    for (const Tcase& c : cases) {
      // This does not clear everything: the BEGIN_TABLE flag survives it, which is why the table
      // rows further down depend on their order.
      if (fresh_work) f.fresh();
      const Tcompiled got = f.compile(c.line);
      // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the
      // streamed line tells which row failed.
      EXPECT_EQ(c.tokens, got.tokens) << c.line;
      EXPECT_EQ(c.code, got.code) << c.line;
    }
  }
  // Joins the recorded log lines with a newline between them and none at the end. No message gives
  // an empty string, and two messages give one string that also fixes their order.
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
  // Four blanks between two words trace as follows: the first is implied by the word before, the
  // next two pair as STANDALONE 32, and the last is INFIX 32. Punctuation is coded by its
  // neighbours: "(word" gives PREFIX 40, "word. the" gives SUFFIX 46, and a mark with blanks on
  // both sides is STANDALONE. The PARAMETER after a shared word holds its case: 2 for "the", 1 for
  // "The", 3 for "THE". Words outside the shared table keep their own spelling and take no
  // PARAMETER. A doubled "<" stands for the character itself.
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
      {"ThE", "lx:ThE", 0},  // mixed case that the shared table holds in another form
      {"1,000 3.14 don't", "lx:1,000 | lx:3.14 | lx:don't", 0},
      {"<REM:a remark>", "", 0},
  });
}

// A work that already has words in its first local-word table keeps filling that table.
TEST_F(TextCompiler, LocalWordsOfAnOlderWork) {
  // Must come before the compile: one word already in the first table is what makes the compiler
  // go on using it, shown by "l:" tokens in place of the "lx:" that a new work gives.
  f.compiler->index_local_word("qqqq");
  EXPECT_EQ("l:zqxv | l:qqqq", f.compile("zqxv qqqq").tokens);
  // The second table stays empty, so new words are not split between the two.
  EXPECT_EQ(0u, f.compiler->local_words_ex()->count());
}

// Every tag of structure and formatting, with its tokens and refusals.
TEST_F(TextCompiler, StructureAndFormattingTags) {
  // A wrong number of parameters is refused before any code is appended, but an END without its
  // BEGIN has already appended its CONTROL. Text types still open at the end of a line are closed
  // there, innermost first: Bold then Red ends in PRIORITY 1, PRIORITY 0. A paragraph type after a
  // word adds no code of its own and the line is still accepted. The BEGIN_TABLE and END_TABLE
  // rows must keep their order, since each leaves the flag as the next one expects it. Tag names
  // match in either case, and the closing ">" may be missing at the end of a line.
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
  // The index of a Strong's number is its place in this list as given, unsorted: NT:25 is fourth,
  // hence STRONGS 3 below. The list stays in force when each row makes a new work.
  refs_test::set_strongs_names({"OT:1", "OT:9999", "NT:1", "NT:25"});
  // Verses, chapters and books count from 0, so "Gen 2" is CHAPTER 1. Between hidden tags a range
  // is spelled out, so "Gen 1:1-3" becomes three HIDDEN_VERSE codes. FOOTNOTE carries its own
  // number, not a table index. In GOTO_PAGE, 0 is the top and 1 the bottom, so paragraph 3 is
  // stored as 4. A commentary's PARAMETER counts the references after it. TOPIC makes its own
  // hypertext pair around its name, but inside an open hypertext it adds just the topic. A
  // repeated TARGET is refused before its codes are appended, a repeated PAGE after them.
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
      {"<STRONGS:NT:25>", "EMBEDDING_TYPE 10 | STRONGS 3", 0},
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

// The message of each refusal and of each tag that only logs, with the code it leaves.
TEST_F(TextCompiler, RefusalMessages) {
  // The message is the whole log for the line, so a case with two messages also checks that the
  // inner failure is reported before the tag that called it. The last three cases end with code 0:
  // the compiler logs the problem and accepts the line.
  const struct {
    const char* line;
    uint32_t code;
    const char* message;
  } cases[] = {
      {"<NO_SUCH_TAG:x>", 1, "2|Unknown embedded object: NO_SUCH_TAG"},
      {"<BIBLIOGRAPHY>", 1, "2|Unknown embedded object: BIBLIOGRAPHY"},
      {"<BIBLE:nothing here>", 2, "2|Invalid bible reference: <BIBLE:nothing here>"},
      {"<BEGIN_COMMENTARY:none>", 2,
       "2|Invalid bible reference: <BEGIN_COMMENTARY:none>\n2| process_BEGIN_COMMENTARY"},
      {"<END_COMMENTARY:none>", 2,
       "2|Invalid bible reference: <END_COMMENTARY:none>\n2| Called from END_COMMENTARY"},
      {"<SCALE:1>", 7, "2|SCALE: Expected 2 parameters: <SCALE:1>"},
      {"<RECTANGLE:1>", 7, "2|RECTANGLE: Expected 4 parameters: <RECTANGLE:1>"},
      {"<PHRASE:1>", 7, "2|PHRASE: Expected 2 parameters: <PHRASE:1>"},
      {"<BEGIN_CELL:1,2>", 7, "2|BEGIN_CELL: Expected 1 parameter: <BEGIN_CELL:1,2>"},
      {"<END_CELL>", 8, "2|END_CELL encountered without a BEGIN_CELL"},
      {"<END_HYPERTEXT>", 9, "2|END_HYPERTEXT without a BEGIN_HYPERTEXT"},
      {"<END_HIDDEN>", 10, "2|END_HIDDEN without a BEGIN_HIDDEN"},
      {"<END_POPUP_LIST>", 11, "2|END_POPUP without a BEGIN_POPUP"},
      {"<END_AUTOTAG_DISABLE>", 6,
       "2|END_AUTOTAG_DISABLE encountered without a BEGIN_AUTOTAG_DISABLE"},
      {"<DATE_RANGE:900 BC-1000 BC>", 12, "2|Invalid date range: 900 BC-1000 BC"},
      {"<ETT>", 14, "2|END_TEXT_TYPE without a BEGIN_TEXT_TYPE"},
      {"<STRONGS: XT:1 >", 17, "2|Invalid Strongs number: XT:1"},
      {"<FOOTNOTE:x1>", 18, "2|Invalid footnote key: <FOOTNOTE:x1>"},
      {"<PAGE:P><PAGE:P>", 20, "2|Page is defined more than once: <PAGE:P>"},
      {"<TARGET:T><TARGET:T>", 20, "2|Target is defined more than once: <TARGET:T>"},
      {"<BEGIN_CELL:99999>", 5, "2|Invalid value encountered in append\n2|process BEGIN_CELL failed in append of parameter"},
      {"the<PP>", 0, "2|Paragraph type not at start of paragraph: <PP>"},
      {"<LOCATION:Jerusalem>", 0, "2|Location is missing: Jerusalem"},
      {"<GOTO_PAGE:P, TOP>", 0, "2|Invalid paragraph specified in GOTO_PAGE"},
  };
  for (const auto& c : cases) {
    // Also starts an empty log; without it each case would see the messages of the cases before
    // it.
    f.fresh();
    EXPECT_EQ(c.code, f.compile(c.line).code) << c.line;
    EXPECT_EQ(c.message, logged()) << c.line;
  }
  // Without a logger the codes are the same.
  f.fresh();
  // The five null arguments leave out the three location lists, the logger and the content
  // collector. It shares the work with the fixture's compiler and, being local, is destroyed
  // before the fixture releases that work.
  Ttext_compiler quiet(f.handle.get(), UintConverter, nullptr, nullptr, nullptr, nullptr,
                       SharedWords, nullptr);
  // The caller owns the code array and must end it with DestroySelf, as the tests that create one
  // do.
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  EXPECT_EQ(1u, quiet.compile_text("<NO_SUCH_TAG>", *codes).Code);
  codes->DestroySelf();
}

// State that runs from line to line: the word-character set of a language, the page marker,
// the paragraph count, the tag counts of the last line, the class-wide tag states.
TEST_F(TextCompiler, StateAcrossLines) {
  // The rows share one compiler and must stay in this order. The Greek text type is closed at the
  // end of its line, but the language carries on, so ":" remains a letter until ENGLISH, after
  // which "a:b" splits into two words around INFIX 58. Once a page has been named, later lines
  // open with its marker, even an empty line; that last row expects PAGE 1, the index
  // GOTO_PAGE:Two has just taken.
  run({{"<GREEK>abg", "CONTROL 34 | TEXT_TYPE 0 | PRIORITY 0 | lx:abg | PRIORITY 0", 0},
       {"a:b", "lx:a:b", 0},  // ":" is a Greek letter
       {"<ENGLISH>a:b", "CONTROL 33 | lx:a | INFIX 58 | lx:b", 0},
       {"<PAGE:One>the", "EMBEDDING_TYPE 37 | PAGE 0 | INFIX 0 | w:the | PARAMETER 2", 0},
       {"the", "EMBEDDING_TYPE 37 | PAGE 0 | w:the | PARAMETER 2", 0},
       {"<GOTO_PAGE:Two>", "EMBEDDING_TYPE 37 | PAGE 0 | EMBEDDING_TYPE 44 | GOTO_PAGE 1 | CONTROL 0", 0},
       {"", "EMBEDDING_TYPE 37 | PAGE 1", 0}},
      false);

  // The counts below need a compiler without the language and page marker left by the rows above.
  f.fresh();
  // Passes just when the code is 1, from the unknown tag at the end. The tags before it were
  // already counted, so the totals below hold although the line was refused.
  EXPECT_EQ(0u, f.compile("<TAB><TAB><NL><REM:x><NO_SUCH>").code == 1 ? 0u : 1u);
  EXPECT_EQ(2u, f.compiler->embedding_type_total(ET_TAB));
  EXPECT_EQ(1u, f.compiler->embedding_type_total(ET_NL));
  // REM is counted although it adds no codes.
  EXPECT_EQ(1u, f.compiler->embedding_type_total(ET_REM));
  // NL and NEW_LINE both give CONTROL 15 but are counted under the name that was written, so this
  // total stays 0.
  EXPECT_EQ(0u, f.compiler->embedding_type_total(ET_NEW_LINE));
  f.compile("<END_CELL>");  // refused: not counted
  EXPECT_EQ(0u, f.compiler->embedding_type_total(ET_END_CELL));
  EXPECT_EQ(0u, f.compiler->embedding_type_total(ET_TAB));  // counts are per line
  // A negative type answers 0, so a caller need not test for it first.
  EXPECT_EQ(0u, f.compiler->embedding_type_total(-1));
  EXPECT_EQ(0u, f.compiler->embedding_type_total(73));

  // Class-wide states are seen by every compiler and stay until reset.
  f.fresh();
  // None of these four is closed, so their states remain set after the line ends.
  f.compile("<BEGIN_POPUP_LIST><BEGIN_AUTOTAG_DISABLE><BEGIN_CELL:1><BEGIN_HYPERTEXT>");
  // This compiler has read no line itself, so any state it reports as set must come from the one
  // above.
  Ttext_compiler other(f.handle.get(), UintConverter, nullptr, nullptr, nullptr, nullptr,
                       SharedWords, nullptr);
  EXPECT_TRUE(other.get_popuplist_state());
  EXPECT_TRUE(other.get_autotag_state());
  EXPECT_TRUE(other.get_cell_state());
  EXPECT_TRUE(other.get_hypertext_state());
  // The resets go through the second compiler and are then read through the first, which checks
  // sharing in the other direction.
  other.reset_popuplist_state();
  other.reset_autotag_state();
  other.reset_cell_state();
  other.reset_hypertext_state();
  // One check for all four: it fails if a single state is still set.
  EXPECT_FALSE(f.compiler->get_popuplist_state() || f.compiler->get_autotag_state() ||
               f.compiler->get_cell_state() || f.compiler->get_hypertext_state());
}

// The whole tag stays the one last read, also after a tag inside a topic's name.
TEST_F(TextCompiler, FullEmbeddingIsTheWholeTag) {
  // The views point into the caller's line, which lives as long as it is asked about.
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  // A named string passed straight to compile_text. A literal given to the fixture's compile would
  // become a temporary string, gone before full_embedding is asked for its view.
  const std::string topic = "<TOPIC:x<TAB>";
  ASSERT_EQ(0u, f.compiler->compile_text(topic, *codes).Code);
  // The topic's name is itself compiled as text: "x" and then the inner TAB's CONTROL 14 sit
  // between the opening and closing PRIORITY 0. The single ">" ends both tags.
  EXPECT_EQ("CONTROL 20 | EMBEDDING_TYPE 8 | TOPIC 0 | TEXT_TYPE 0 | PRIORITY 0 | lx:x | INFIX 0 | CONTROL 14 | PRIORITY 0 | CONTROL 21",
            f.tokens(*codes));
  // Each call hands back an object that the caller must end with DestroySelf. The pointer is
  // asserted first because the next line dereferences it.
  Tpchar_base* tag = f.compiler->full_embedding();
  ASSERT_NE(tag, nullptr);
  EXPECT_STREQ("<TOPIC:x<TAB>", tag->to_string());
  tag->DestroySelf();
  // The tag does not start the line here, so the view must begin at "<" and not at "the", and must
  // keep the blanks as typed.
  const std::string scale = "the <SCALE: 1, 2 >";
  f.compiler->compile_text(scale, *codes);
  tag = f.compiler->full_embedding();
  EXPECT_STREQ("<SCALE: 1, 2 >", tag->to_string());
  tag->DestroySelf();
  codes->DestroySelf();
}

TEST_F(TextCompiler, ParagraphsAndTheirLocations) {
  // Each line that begins with a paragraph type counts a paragraph; a PAGE records the
  // paragraph count at its line.
  f.compile("<PP>the");
  f.compile("<PP>the");
  f.compile("the<REM:not a paragraph>");
  f.compile("<PAGE:Second><TARGET:Mark>");
  // The tables are held in memory while a key lasts, so reading the items before this change of
  // key would find nothing.
  f.compiler->set_key(SECTION_DICTIONARY_TEXT, 8, nullptr);  // the key ends: tables written
  // The last number is 2: the two PP lines count, the REM line does not. This item holds pages and
  // 51 holds targets; both tags stand on one line, so their entries are equal.
  EXPECT_EQ(std::string("\x07\0\0\0\x07\0\0\0\x02\0\0\0", 12), f.work->get(SECTION_GENERAL_DATA, 52));
  EXPECT_EQ(std::string("\x07\0\0\0\x07\0\0\0\x02\0\0\0", 12), f.work->get(SECTION_GENERAL_DATA, 51));
}

// Footnote 3 and page 1 in a work without their items: unset entries before the new one, and
// one write of each item for the whole key however many tags it holds.
TEST_F(TextCompiler, GeneralDataTablesWrittenOncePerKey) {
  // Sets the section and key that the entries below record.
  f.compiler->set_key(SECTION_BIBLE_TEXT, 5, nullptr);
  // Gives "Zero" page index 0 without defining it, so "One" gets index 1 and the page table has a
  // gap to fill.
  f.compiler->index_page("Zero");
  EXPECT_EQ(0u, f.compile("<FOOTNOTE:3><PAGE:One>").code);
  // Taken after the first compile, so that any change made while handling those tags is not
  // counted below.
  const uint32_t writes = f.work->changes();
  // Alternates between footnotes 3 and 4, so the loop rewrites entries held in memory and extends
  // the table by one.
  for (int i = 0; i < 50; ++i) f.compile("<FOOTNOTE:" + std::to_string(3 + i % 2) + ">");
  EXPECT_EQ(writes, f.work->changes());  // nothing written while the key lasts
  EXPECT_EQ("", f.work->get(SECTION_GENERAL_DATA, 44));
  f.compiler->set_key(SECTION_BIBLE_TEXT, 6, nullptr);
  // Two writes for more than fifty tags: one for the footnote item and one for the page item.
  EXPECT_EQ(writes + 2, f.work->changes());
  // Five entries of eight bytes are expected: unset ones for footnotes 0, 1 and 2, then 3 and 4,
  // which both record key 5.
  std::string footnotes;
  for (int i = 0; i < 3; ++i) footnotes += std::string("\x5A\0\0\0\xFF\xFF\xFF\xFF", 8);
  footnotes += std::string("\x01\0\0\0\x05\0\0\0\x01\0\0\0\x05\0\0\0", 16);
  EXPECT_EQ(footnotes, f.work->get(SECTION_GENERAL_DATA, 44));
  // A page entry is twelve bytes, as it also holds a paragraph count: an unset one for "Zero",
  // then "One" with count 0, because no line began with a paragraph type.
  EXPECT_EQ(std::string(12, '\xFF') + std::string("\x01\0\0\0\x05\0\0\0\0\0\0\0", 12),
            f.work->get(SECTION_GENERAL_DATA, 52));
  // A page defined in an earlier key is still refused.
  EXPECT_EQ(20u, f.compile("<PAGE:One>").code);
}

// A key used twice: the error pair and the section's message; the compiler keeps its previous
// key, which the tables then record.
TEST_F(TextCompiler, RepeatedKey) {
  // Content stored under a key is what makes that key count as used.
  f.work->put(SECTION_TOPIC_TEXT, 4, "x");
  f.work->put(SECTION_INTERLINEAR, 9, "x");
  // The cast is needed because set_key takes a non-const pointer. The name given here appears in
  // the message.
  f.compiler->set_key(SECTION_TOPIC_TEXT, 4, const_cast<char*>("GRACE"));
  // The refusal is read from last_result.
  EXPECT_EQ(17u, f.compiler->last_result().Code);
  // This key is still free, so it is accepted, logs nothing and becomes the current key. Only
  // after the next line stores content under it does the same call fail.
  f.compiler->set_key(SECTION_FOOTNOTE_TEXT, 1, nullptr);
  f.work->put(SECTION_FOOTNOTE_TEXT, 1, "x");
  f.compiler->set_key(SECTION_FOOTNOTE_TEXT, 1, nullptr);
  // With an empty name the message for this section shows the key number instead.
  f.compiler->set_key(SECTION_INTERLINEAR, 9, const_cast<char*>(""));
  EXPECT_EQ("2|Topic text has been used previously: GRACE\n"
            "2|Footnote Texthas been used previously\n"
            "2|INTERLINEAR 9 used repeatedly",
            logged());
  // Compiled after three refusals, so it is filed under the last key that was accepted, footnote
  // text 1.
  f.compile("<TARGET:t>");
  f.compiler->set_key(SECTION_DICTIONARY_TEXT, 100, nullptr);
  // The entry names key 1; a compiler that had moved on despite the refusal would record 9.
  EXPECT_EQ(std::string("\x3D\0\0\0\x01\0\0\0\0\0\0\0", 12), f.work->get(SECTION_GENERAL_DATA, 51));
}

// The items the compiler writes when it is destroyed: song and media file names, each after a
// byte 01, and the tables of the last key.
TEST_F(TextCompiler, ItemsWrittenAtDestruction) {
  f.destroy_compiler();  // it would write its own empty list over the one put here
  f.work->put(SECTION_GENERAL_DATA, 54, std::string("\x01old.mid", 8));
  // Must follow the put, so that the new compiler works over a list that already holds a name.
  f.fresh_compiler_only();
  // The index 7 leaves no trace in the stored item: the name is simply added after the old one.
  EXPECT_EQ(0u, f.compiler->add_song_file_name(7, "new.mid").Code);
  EXPECT_EQ(0u, f.compiler->add_media_file_name(0, "a.mp4").Code);
  // No change of key follows, so this entry reaches the work only if destruction writes the
  // pending tables too.
  f.compile("<FOOTNOTE:0>");
  f.destroy_compiler();
  EXPECT_EQ(std::string("\x01old.mid\x01new.mid"), f.work->get(SECTION_GENERAL_DATA, 54));
  // The literal is split because "a" is a hexadecimal digit: written together, the escape would
  // swallow it and the string would begin with a different byte.
  EXPECT_EQ(std::string("\x01") + "a.mp4", f.work->get(SECTION_GENERAL_DATA, 53));
  EXPECT_EQ(std::string("\x07\0\0\0\x07\0\0\0", 8), f.work->get(SECTION_GENERAL_DATA, 44));
}

// finish hands the items of embedded content to the collector under their place in the key and
// keeps only CONTROL and PARAMETER in the line.
TEST_F(TextCompiler, FinishMovesEmbeddedContent) {
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  ASSERT_EQ(0u, f.compiler->compile_text("the<BEGIN_COMMENTARY:Gen 1:1; Gen 2>word<END_COMMENTARY:Gen 1:1; Gen 2>", *codes).Code);
  // The array is passed by the address of its pointer, so go on with codes as it stands after the
  // call. The 10 is the place of this line's first code within the key.
  f.compiler->finish(10, &codes, SECTION_DICTIONARY_TEXT, 7);
  EXPECT_EQ("w:the | PARAMETER 2 | INFIX 0 | CONTROL 22 | PARAMETER 2 | w:word | PARAMETER 2 | INFIX 0 | CONTROL 23 | PARAMETER 2",
            f.tokens(*codes));
  // Offsets count in the shortened line: CONTROL 22 is at index 3 and CONTROL 23 at index 8,
  // giving 10 + 3 = 13 and 10 + 8 = 18. Counted before the first VERSE and CHAPTER were moved out,
  // the second would have been 20.
  const std::vector<std::string> expected = {"start 7 7", "add 13 [VERSE 0 CHAPTER 1] begin",
                                             "add 18 [VERSE 0 CHAPTER 1] end"};
  EXPECT_EQ(expected, f.content);
  // Not a text section, and the general text: nothing moves.
  codes->reset();
  // The recorder keeps adding to this list, so the lines of the first finish must go before the
  // list is checked for emptiness.
  f.content.clear();
  f.compiler->compile_text("<BEGIN_TOPIC:Grace>", *codes);
  f.compiler->finish(0, &codes, SECTION_GENERAL_TEXT, 7);
  f.compiler->finish(0, &codes, SECTION_GENERAL_DATA, 7);
  // Not even a "start" is recorded, so the collector is not called at all for these two sections.
  EXPECT_TRUE(f.content.empty());
  EXPECT_EQ("CONTROL 22 | PARAMETER 1 | TOPIC 0", f.tokens(*codes));
  codes->DestroySelf();
}

TEST_F(TextCompiler, NameTablesAndFileNames) {
  Ttext_compiler& c = *f.compiler;
  // Asking twice gives the same index, and the count below shows that the second call found the
  // name and did not add it.
  EXPECT_EQ(c.index_bitmap("a.bmp"), c.index_bitmap("a.bmp"));
  EXPECT_EQ(1u, f.work->string_table(SECTION_BITMAP_NAMES)->count());
  // Unlike the other index operations tested here, this one just looks up: an unknown name gives
  // -1 and the table stays empty.
  EXPECT_EQ(-1, c.index_footnote_set("none"));
  EXPECT_EQ(0u, f.work->string_table(SECTION_FOOTNOTE_SET_NAMES)->count());
  EXPECT_EQ(0u, c.index_object("anything"));
  // The rows run in order on one table. Repeating index 0 with the same name is accepted, but
  // another name there gives 3. Index 2 gives 4, because with one name stored the next place is 1.
  const struct {
    uint32_t index;
    const char* name;
    uint32_t code;
  } files[] = {{0, "a.bmp", 0}, {0, "a.bmp", 0}, {0, "b.bmp", 3}, {2, "c.bmp", 4}};
  for (const auto& file : files)
    EXPECT_EQ(file.code, c.add_bitmap_file_name(file.index, file.name).Code) << file.name;
  // The name refused with code 4 is stored all the same, at the next free place.
  EXPECT_STREQ("c.bmp", (*f.work->string_table(SECTION_BITMAP_FILE_NAMES))[1]);
  EXPECT_EQ("2|Bitmap b.bmp has already been defined\n"
            "2|Error in adding bitmap file name c.bmp.  Out of sync between bitmap file names & bitmap names",
            logged());
  // Every index operation adds to its own table of the work.
  const struct {
    // A pointer to the member function, so one loop can check every operation against the table it
    // fills.
    uint32_t (Ttext_compiler::*op)(const char*);
    Tsection_id section;
  } ops[] = {{&Ttext_compiler::index_additional_text_names, SECTION_ADDITIONAL_NAMES},
             {&Ttext_compiler::index_genealogy, SECTION_GENEALOGY_NAMES},
             {&Ttext_compiler::index_html, SECTION_HTML_NAMES},
             {&Ttext_compiler::index_map, SECTION_MAP_NAMES},
             {&Ttext_compiler::index_timeline, SECTION_TIMELINE_NAMES},
             {&Ttext_compiler::index_song, SECTION_SONG_NAMES},
             {&Ttext_compiler::index_media, SECTION_MEDIA_NAMES},
             {&Ttext_compiler::index_local_word, SECTION_LOCAL_WORDS}};
  for (const auto& op : ops) {
    EXPECT_EQ(0u, (c.*op.op)("first"));
    EXPECT_EQ(1u, (c.*op.op)("second"));
    // Adding "second" must not move "first": indexes already written into codes have to stay
    // valid.
    EXPECT_EQ(0u, (c.*op.op)("first"));
    EXPECT_EQ(2u, f.work->string_table(op.section)->count()) << op.section;
  }
  Iunsorted_string_table* out = _create_unsrttbl(false, true);
  f.compile("<TARGET:x><PAGE:p1><PAGE:p2>");
  c.get_targets(out);
  EXPECT_EQ(1u, out->count());
  // The same output table is reused. A count of 2, not 3, shows that get_pages replaces what
  // get_targets left there.
  c.get_pages(out);
  EXPECT_EQ(2u, out->count());
  out->DestroySelf();
}

// The class-wide lists: BEGIN/END pairing of embedded commentary and topics, and the names filed
// for the end-of-file checks with the qualification of a REFERENCE_WORK tag.
TEST_F(TextCompiler, EndOfFileLists) {
  Ttext_compiler& c = *f.compiler;
  char* message = nullptr;
  // The lists are class-wide, so the test first makes sure that nothing is pending; a leftover tag
  // would turn up in the messages compared below.
  ASSERT_TRUE(c.verify_embedded_commentaries(&message));
  ASSERT_TRUE(c.verify_embedded_topics(&message));
  // The two references differ in case and still pair.
  f.compile("<BEGIN_COMMENTARY:Gen 1:1><END_COMMENTARY:gen 1:1>");
  EXPECT_TRUE(c.verify_embedded_commentaries(&message));
  // A repeated BEGIN is not filed a second time, so one END is enough to empty the list.
  f.compile("<BEGIN_COMMENTARY:Gen 1:1><BEGIN_COMMENTARY:Gen 1:1><END_COMMENTARY:Gen 1:1>");
  EXPECT_EQ(0u, c.commentary_match()->count());
  // An END with no BEGIN before it is filed as well, and reported under its own tag name.
  f.compile("<END_COMMENTARY:Gen 2>");
  EXPECT_FALSE(c.verify_embedded_commentaries(&message));
  EXPECT_STREQ("The following commentary tags are unmatched:\n<END_COMMENTARY: Gen 2>", message);
  f.compile("<BEGIN_TOPIC:A><END_TOPIC:B>");
  EXPECT_FALSE(c.verify_embedded_topics(&message));
  EXPECT_STREQ("The following topic tags are unmatched:\n<BEGIN_TOPIC: A>\n<END_TOPIC: B>", message);
  // Reporting the tags also empties the list, so a second call succeeds and sets the message to an
  // empty string.
  EXPECT_TRUE(c.verify_embedded_topics(&message));
  EXPECT_STREQ("", message);

  // A REFERENCE_WORK tag qualifies just the next tag: "two" is left out of the list of unqualified
  // bitmaps, while "three" is back in it.
  f.compile("<BITMAP:one><REFERENCE_WORK:Other><BITMAP:two><BITMAP:three>");
  // "Test Work" does not take p1 off the unqualified list as "Other" did with "two". The location
  // has no map before its name and is not filed.
  f.compile("<REFERENCE_WORK:Test Work><PHOTO:p1><PHOTO:p2><LOCATION:Here>");
  // The three topics part ways: T1 has no qualification, T2 is qualified by "Test Work", and T3 by
  // another work, so it appears in neither list below.
  f.compile("<LOCATION:M;Here><TOPIC:T1><REFERENCE_WORK:Test Work><TOPIC:T2><REFERENCE_WORK:X><TOPIC:T3>");
  // Reads one of the lists through a pointer to its getter and returns the names as text,
  // releasing the table before it returns.
  auto take = [](void (Ttext_compiler::*get)(Iunsorted_string_table*), Ttext_compiler& tc) {
    Iunsorted_string_table* out = _create_unsrttbl(false, true);
    (tc.*get)(out);
    // An empty table is not asked for its text. The separator comes before each name, hence the
    // leading commas in the expected strings.
    std::string names = out->count() ? out->as_string(',') : "";
    out->DestroySelf();
    return names;
  };
  EXPECT_EQ(",one,three", take(&Ttext_compiler::get_unqualified_bitmaps, c));
  // The first call took the names away, so the second finds none.
  EXPECT_EQ("", take(&Ttext_compiler::get_unqualified_bitmaps, c));
  EXPECT_EQ(",p1,p2", take(&Ttext_compiler::get_unqualified_photos, c));
  EXPECT_EQ(",M;Here", take(&Ttext_compiler::get_unqualified_locations, c));
  Iunsorted_string_table* topics = _create_unsrttbl(false, true);
  // True selects the topics qualified by "Test Work" and false the unqualified ones. The second
  // call replaces the table's content, or its text would hold T2 as well.
  c.get_topics(topics, true);
  EXPECT_STREQ(",T2", topics->as_string(','));
  c.get_topics(topics, false);
  EXPECT_STREQ(",T1", topics->as_string(','));
  topics->DestroySelf();
  // Every topic goes to the last item of each location list.
  EXPECT_TRUE(f.map->is_empty());
  // Topics attach to an item, so the lists need one first; the earlier topics found none and left
  // the map list empty.
  f.map->add_item("Map A");
  f.timeline->add_item("Line");
  f.compile("<TOPIC:Abraham>");
  // The lookups use other capitals than the tag did, so topic names match without regard to case.
  EXPECT_TRUE(f.map->topic_exists("Map A", "ABRAHAM"));
  EXPECT_TRUE(f.timeline->topic_exists("Line", "abraham"));
  f.map->reset();
  f.timeline->reset();
}

}  // namespace
}  // namespace text_compiler_test
