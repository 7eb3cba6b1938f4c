// The text rules behind the note editing and printing commands on plain strings: a text type
// applied to a marked region of source, the word count, the spelling walk with a judge that
// answers from a script, and a line wrapped to a printed width.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_script/note_edit_texts.h"

namespace {

using namespace app_script;

TEST(Text_Types, TheRegionTakesTheChosenTypeAndTheOpenOnesComeBack) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      // Nothing open: the region is opened and closed.
      {"a<BIBLE:~>b<BIBLE:~>c", "a<TT:Red>b<ETT>c"},
      // An open type is closed on entering and opened again on leaving.
      {"<TT:Blue>a<BIBLE:~>b<BIBLE:~>c<ETT>", "<TT:Blue>a<ETT><TT:Red>b<ETT><TT:Blue>c<ETT>"},
      // Opening tags inside the region are dropped (still counted as open); their closing tags stay.
      {"a<BIBLE:~><BTT:Green>b<ETT><BIBLE:~>c", "a<TT:Red>b<ETT><ETT>c"},
      // A selection over a paragraph start: open types closed before the CR LF and the paragraph
      // tag, the chosen one opened behind it; the list is empty after it.
      {"<TT:Blue>a<BIBLE:~>b\r\n<PARAGRAPH:Normal>c<BIBLE:~>d",
       "<TT:Blue>a<ETT><TT:Red>b<ETT>\r\n<PARAGRAPH:Normal><TT:Red>c<ETT>d"},
      // A named close takes that name out of the list; an unknown name changes nothing.
      {"<TT:Blue><TT:Gold>x<END_TEXT_TYPE:Blue><ETT:None><BIBLE:~>y<BIBLE:~>",
       "<TT:Blue><TT:Gold>x<END_TEXT_TYPE:Blue><ETT:None><ETT><TT:Red>y<ETT><TT:Gold>"},
      // A close with an empty list, escaped "<<", and a tag cut by the end of the text.
      {"<ETT><<TT:X><BIBLE:~>z<BIBLE:~><NOTE", "<ETT><<TT:X><TT:Red>z<ETT><NOTE"},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply_Text_Type(c.source, "Red"), c.expected) << c.source;
}

// Markup goes in at places counted in the shown text: tags count nothing, "<<" one character; a
// place stands behind the tags already there; places past the end go at the end. This is how
// the Bible-reference and text-type commands mark the selection in a paragraph's source.
TEST(Source_Marks, MarkupGoesInAtShownTextPlaces) {
  const struct {
    const char* source;
    std::vector<TSource_Insert> inserts;
    const char* expected;
  } cases[] = {
      {"<PARAGRAPH:Normal>see John 3:16 today",
       {{4, "<BEGIN_HYPERTEXT><BIBLE:John 3:16>"}, {13, "<END_HYPERTEXT>"}},
       "<PARAGRAPH:Normal>see <BEGIN_HYPERTEXT><BIBLE:John 3:16>John 3:16<END_HYPERTEXT> today"},
      {"a<<b<TT:Red>cd", {{2, "[x]"}, {3, "[y]"}}, "a<<[x]b<TT:Red>[y]cd"},
      // Over a paragraph break (CR LF counts two) and to the very end.
      {"<PARAGRAPH:Normal>ab\r\n<PARAGRAPH:Normal>cd", {{1, REGION_MARKER}, {6, REGION_MARKER}},
       "<PARAGRAPH:Normal>a<BIBLE:~>b\r\n<PARAGRAPH:Normal>cd<BIBLE:~>"},
      {"", {{0, "<X>"}, {5, "<Y>"}}, "<X><Y>"},
      // A link written alone counts its label (10 here); one behind "<BEGIN_HYPERTEXT>" counts
      // nothing, its text does. Places at, inside and after the lone link; the region marker
      // counts nothing.
      {"see <BIBLE:Romans 5:8> today", {{15, "[a]"}, {20, "[b]"}}, "see <BIBLE:Romans 5:8> [a]today[b]"},
      {"see <BIBLE:Romans 5:8> today", {{4, "[a]"}, {8, "[b]"}, {14, "[c]"}}, "see [a]<BIBLE:Romans 5:8>[b][c] today"},
      {"a <BEGIN_HYPERTEXT><TOPIC:FAITH>faith<END_HYPERTEXT> b", {{8, "[x]"}},
       "a <BEGIN_HYPERTEXT><TOPIC:FAITH>faith<END_HYPERTEXT> [x]b"},
      {"a<BIBLE:~>b", {{1, "[x]"}}, "a<BIBLE:~>[x]b"},
      // A launch link shows its entry up to the first ";" (4 here), the whole entry without one.
      {"a <LAUNCH:site;http://x.org/a> b", {{6, "[x]"}, {7, "[y]"}}, "a <LAUNCH:site;http://x.org/a>[x] [y]b"},
      {"a <LAUNCH:calc.exe> b", {{10, "[x]"}}, "a <LAUNCH:calc.exe>[x] b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Insert_At_Text_Offsets(c.source, c.inserts), c.expected) << c.source;
}

// A link's target tag straight after "<BEGIN_HYPERTEXT>" gets the blank the compiler takes as its
// own when the link's text follows it at once; a tag that has its blank, a link without text, an
// escaped "<<" and a tag cut by the end are left as they are.
TEST(Source_Marks, ALinkTargetGetsTheBlankItOwns) {
  const struct {
    const char* source;
    const char* expected;
  } cases[] = {
      {"and <BEGIN_HYPERTEXT><TOPIC:FAITH>faith<END_HYPERTEXT> today",
       "and <BEGIN_HYPERTEXT><TOPIC:FAITH> faith<END_HYPERTEXT> today"},
      {"<BEGIN_HYPERTEXT><BIBLE:Romans 5:8>Rom<<5<END_HYPERTEXT>", "<BEGIN_HYPERTEXT><BIBLE:Romans 5:8> Rom<<5<END_HYPERTEXT>"},
      {"<BEGIN_HYPERTEXT><TOPIC:A><<b<END_HYPERTEXT>", "<BEGIN_HYPERTEXT><TOPIC:A> <<b<END_HYPERTEXT>"},
      {"<BEGIN_HYPERTEXT><TOPIC:A> a<END_HYPERTEXT>", "<BEGIN_HYPERTEXT><TOPIC:A> a<END_HYPERTEXT>"},
      {"<BEGIN_HYPERTEXT><TOPIC:A><END_HYPERTEXT>", "<BEGIN_HYPERTEXT><TOPIC:A><END_HYPERTEXT>"},
      {"<TOPIC:FAITH>x <<BEGIN_HYPERTEXT><TOPIC:A>b", "<TOPIC:FAITH>x <<BEGIN_HYPERTEXT><TOPIC:A>b"},
      {"a<BEGIN_HYPERTEXT><TOPIC:A", "a<BEGIN_HYPERTEXT><TOPIC:A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Link_Targets_Own_Their_Blank(c.source), c.expected) << c.source;
}

// Places kept across a rewritten text: before the change they stay, behind it they move with the
// change of length, inside it they go to its start (or its end); blanks that end either text are
// left out.
TEST(Source_Marks, APlaceMovesWithTheChangeOfTheText) {
  const struct {
    const char* before;
    const char* after;
    int32_t offset;
    bool toward_end;
    int32_t expected;
  } cases[] = {
      {"see Rom 5:8 today", "see Romans 5:8 today ", 12, false, 15},
      {"see Rom 5:8 today", "see Romans 5:8 today ", 17, true, 20},
      {"see Rom 5:8 today", "see Romans 5:8 today ", 2, false, 2},
      {"a bc d", "a XYZ d", 3, false, 2},
      {"a bc d", "a XYZ d", 3, true, 5},
      {"ab \r\ncd", "ab\r\ncd ", 5, true, 4},
      {"", "x", 0, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Moved_Text_Offset(c.before, c.after, c.offset, c.toward_end), c.expected) << c.before << " @" << c.offset;
}

TEST(Word_Count, WordsParagraphsAndCharacters) {
  const struct {
    const char* text;
    int32_t words, with_spaces, characters, paragraphs;
  } cases[] = {
      {"a b\r\nc", 3, 6, 5, 1},
      {"", 0, 0, 0, 0},
      // Leading separators start no word; tabs and line breaks count in both figures.
      {" \t\r\nword\tand more\r\n", 3, 19, 17, 2},
      // A lone CR or LF ends a word but is no paragraph.
      {"x\ry\nz", 3, 5, 5, 0},
  };
  for (const auto& c : cases) {
    const TWord_Count count = Count_Words(c.text);
    EXPECT_EQ(count.Words, c.words) << c.text;
    EXPECT_EQ(count.Characters_With_Spaces, c.with_spaces) << c.text;
    EXPECT_EQ(count.Characters, c.characters) << c.text;
    EXPECT_EQ(count.Paragraphs, c.paragraphs) << c.text;
  }
}

// Paragraphs in memory, the selections and replacements recorded.
class Tparagraphs final : public TSpell_Text {
 public:
  explicit Tparagraphs(std::vector<std::string> lines) : lines(std::move(lines)) {}
  int32_t Paragraph_Count() override { return int32_t(lines.size()); }
  std::string Paragraph_Text(int32_t paragraph) override { return lines[size_t(paragraph)]; }
  void Select_Word(int32_t paragraph, int32_t offset, int32_t length) override {
    selected.push_back(lines[size_t(paragraph)].substr(size_t(offset), size_t(length)));
  }
  void Replace_Word(int32_t paragraph, int32_t offset, int32_t length, const std::string& text) override {
    lines[size_t(paragraph)].replace(size_t(offset), size_t(length), text);
  }
  std::vector<std::string> lines;
  std::vector<std::string> selected;
};

// Answers from a script of (answer, replacement); "accept" once the script runs out.
class Tscripted_judge final : public TSpell_Judge {
 public:
  explicit Tscripted_judge(std::vector<std::pair<int32_t, std::string>> script) : script_(std::move(script)) {}
  int32_t Judge(const std::string& words, std::string& replacement) override {
    asked.push_back(words);
    if (next_ >= script_.size()) return 0;
    const auto& step = script_[next_++];
    replacement = step.second;
    return step.first;
  }
  std::vector<std::string> asked;

 private:
  std::vector<std::pair<int32_t, std::string>> script_;
  size_t next_ = 0;
};

TEST(Spelling_Walk, WordsGoTwoAtATimeAndTheAnswersActOnThem) {
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, std::string>> script;
    std::vector<std::string> asked;
    std::vector<std::string> lines;
  } cases[] = {
      {"accept all", {}, {"Teh word", "word of", "of God", "God"}, {"Teh \"word\", of", "(God)."}},
      // 2: replaced, the next word is judged next (the place moves with the longer word).
      {"replace and go on", {{2, "Thee"}}, {"Teh word", "word of", "of God", "God"}, {"Thee \"word\", of", "(God)."}},
      // 1: replaced and both words dropped; 3: both dropped unchanged.
      {"replace and drop", {{1, "T"}}, {"Teh word", "of God", "God"}, {"T \"word\", of", "(God)."}},
      {"drop both", {{3, ""}}, {"Teh word", "of God", "God"}, {"Teh \"word\", of", "(God)."}},
      // -1: the form was closed, the walk ends.
      {"closed", {{0, ""}, {-1, ""}}, {"Teh word", "word of"}, {"Teh \"word\", of", "(God)."}},
  };
  for (const auto& c : cases) {
    Tparagraphs text({"Teh \"word\", of", "(God)."});
    Tscripted_judge judge(c.script);
    Spell_Check_Walk(text, judge, nullptr);
    EXPECT_EQ(judge.asked, c.asked) << c.name;
    EXPECT_EQ(text.lines, c.lines) << c.name;
  }
}

TEST(Spelling_Walk, BookAbbreviationsArePassedOverOnlyWithTheOption) {
  const std::set<std::string> books = {"Gen", "Jn"};
  const auto is_book = [&](const std::string& word) { return books.count(word) != 0; };
  Tparagraphs text({"Read Gen 1:1 today"});
  Tscripted_judge with_option({});
  Spell_Check_Walk(text, with_option, is_book);
  EXPECT_EQ(with_option.asked, (std::vector<std::string>{"Read Gen", "1 1", "1 today", "today"}));
  Tscripted_judge without_option({});
  Spell_Check_Walk(text, without_option, nullptr);
  EXPECT_EQ(without_option.asked, (std::vector<std::string>{"Read Gen", "Gen 1", "1 1", "1 today", "today"}));
  // The word asked about is selected each time.
  EXPECT_EQ(text.selected.size(), with_option.asked.size() + without_option.asked.size());
}

TEST(Wrapping, EachLineIsTheLongestPrefixThatFits) {
  const auto width_of = [](const std::string& text) { return int32_t(text.size()) * 10; };
  const struct {
    const char* text;
    int32_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Copyright 1611", 1000, {"Copyright 1611"}},
      {"Copyright 1611", 40, {"Copy", "righ", "t 16", "11"}},
      // Narrower than one character: one character a line all the same.
      {"abc", 5, {"a", "b", "c"}},
      {"", 40, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrap_To_Width(c.text, c.width, width_of), c.lines) << c.text << " " << c.width;
}

}  // namespace
