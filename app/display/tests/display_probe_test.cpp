// display_probe over the shipped KJV as the set-up step installs it (the CTest fixture
// shipped_works copies the probe into build/shipped with the other programs): the display holds
// what the engine renders, pages to the end of the chapter, answers the position under points and
// finds text; its picture is kept in build/tests/display_output.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/test_support.h"

namespace {

std::string installation() { return platform::build_dir() + "/shipped"; }

platform::ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{installation() + "/tests/" + program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return platform::run_program(argv);
}

// Where a probe saves a picture; the folder is made here, so that a test run alone finds it.
std::string picture(const std::string& name) {
  const std::string folder = platform::build_dir() + "/tests/display_output";
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

}  // namespace

TEST(DisplayProbe, John3HoldsWhatTheEngineRenders) {
  const auto shown = run("display_probe", {"KJV", "John 3", "--size", "600x400", "--png", picture("kjv_john3.png")});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(platform::lines_starting(shown.out, "paragraphs"), std::vector<std::string>{"36"});
  std::vector<std::string> paragraphs;
  for (const std::string& line : platform::lines_of(shown.out))
    if (line.rfind("John 3:", 0) == 0) paragraphs.push_back(line);
  const auto engine = run("engine_probe", {"render", platform::resolve_path("C:\\Larkmoor\\Works\\KJV.KSR"), "John 3", "--plain"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  EXPECT_EQ(paragraphs, platform::lines_of(engine.out));
  EXPECT_EQ(platform::lines_starting(shown.out, "png"), std::vector<std::string>{picture("kjv_john3.png")});
}

TEST(DisplayProbe, PageDownReachesTheLastVerseThenAnswersFalse) {
  const auto shown = run("display_probe", {"KJV", "John 3", "--size", "600x400", "--pages"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::vector<std::string> pages = platform::lines_starting(shown.out, "page");
  ASSERT_GE(pages.size(), 3u);
  for (size_t i = 0; i + 1 < pages.size(); ++i) EXPECT_NE(pages[i].find(" true top "), std::string::npos) << pages[i];
  EXPECT_NE(pages[pages.size() - 2].find("top John 3:36"), std::string::npos);
  EXPECT_NE(pages.back().find(" false top John 3:36"), std::string::npos) << pages.back();
}

TEST(DisplayProbe, PositionsUnderPoints) {
  // Where words stand, as their carets say: a verse's first word follows the codes that open
  // its paragraph.
  const auto found = run("display_probe", {"KJV", "John 3", "--size", "600x400", "--find", "There|2", "--find",
                                           "The same|2", "--find", "Jews:|6", "--find", "Nicodemus"});
  ASSERT_EQ(found.exit_code, 0) << found.err;
  const std::vector<std::string> finds = platform::lines_starting(found.out, "find");
  ASSERT_EQ(finds.size(), 4u);
  int there = 0, same = 0, jews = 0, nicodemus = 0, x = 0, y = 0;
  ASSERT_EQ(std::sscanf(finds[0].c_str(), "There 2 John 3:1 %d", &there), 1);
  ASSERT_EQ(std::sscanf(finds[1].c_str(), "The same 2 John 3:2 %d", &same), 1);
  ASSERT_EQ(std::sscanf(finds[2].c_str(), "Jews: 6 John 3:1 %d", &jews), 1);
  ASSERT_EQ(std::sscanf(finds[3].c_str(), "Nicodemus 0 John 3:1 %d %d %d", &nicodemus, &x, &y), 3);
  struct Case {
    std::string point, answer;
    const char* what;
  } cases[] = {
      {"10,-5", "John 3:1 " + std::to_string(there), "above the top: the top line's start, past its codes"},
      {"-20,25", "John 3:2 " + std::to_string(same), "left of the text: the line's start, past its codes"},
      {std::to_string(x + 1) + "," + std::to_string(y + 3), "John 3:1 " + std::to_string(nicodemus), "on a word's first letter"},
      {"5000,5", "", "past the line's end: after the last word"},
      {"300,100000", "", "below the last line: in the last line"},
  };
  std::vector<std::string> arguments{"KJV", "John 3", "--size", "600x400"};
  for (const Case& c : cases) arguments.insert(arguments.end(), {"--at", c.point});
  const auto shown = run("display_probe", arguments);
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::vector<std::string> answers = platform::lines_starting(shown.out, "at");
  ASSERT_EQ(answers.size(), std::size(cases));
  for (size_t i = 0; i < 3; ++i) {
    std::string point = cases[i].point;
    point[point.find(',')] = ' ';
    EXPECT_EQ(answers[i], point + " " + cases[i].answer) << cases[i].what;
  }
  int end = 0;
  ASSERT_EQ(std::sscanf(answers[3].c_str(), "5000 5 John 3:1 %d", &end), 1) << answers[3];
  EXPECT_GE(end, jews + 5) << cases[3].what;
  EXPECT_EQ(answers[4].rfind("300 100000 John 3:36 ", 0), 0u) << cases[4].what << ": " << answers[4];
}

TEST(DisplayProbe, FindingText) {
  struct Case {
    std::string query, answer;
    const char* what;
  } cases[] = {
      // The offsets count the codes of the verse before the hit: the tags of the words' links
      // to their Strong's numbers among them.
      {"god", "god 0 John 3:2 141", "a whole word in any case"},
      {"lie", "lie 0 none", "not inside a longer word"},
      {"lie|4", "lie 4 John 3:12 64", "inside a word with flag 4 (believe)"},
      {"Jesus|3", "Jesus 3 John 3:22 42", "backwards and case-sensitive: the last Jesus"},
      {"jesus|3", "jesus 3 none", "case-sensitive"},
      {" verily, I say unto thee, Except|4", " verily, I say unto thee, Except 4 John 3:3 69",
       "a match that begins inside a failed partial match (after \", Verily,\")"},
      {"loved|8", "loved 8 John 3:16 30", "selected, and scrolled into sight"},
  };
  std::vector<std::string> arguments{"KJV", "John 3", "--size", "600x400", "--png", picture("kjv_john3_found.png")};
  for (const Case& c : cases) arguments.insert(arguments.end(), {"--find", c.query});
  const auto shown = run("display_probe", arguments);
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::vector<std::string> answers = platform::lines_starting(shown.out, "find");
  ASSERT_EQ(answers.size(), std::size(cases));
  for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].rfind(cases[i].answer, 0), 0u) << cases[i].what << ": " << answers[i];
  // The selected hit is painted inverted: its background turned from white to black.
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(answers.back().c_str(), "loved 8 John 3:16 30 %d %d", &x, &y), 2);
  ASSERT_GE(y, 0);
  const QImage image(QString::fromStdString(picture("kjv_john3_found.png")));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixelColor(x + 1, y), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(x - 3, y), QColor(Qt::white));
}

TEST(DisplayProbe, ARenderInterfaceThatOverridesNothingTakesTheChapter) {
  const auto shown = run("display_probe", {"KJV", "John 3", "--interface", "base"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(platform::lines_starting(shown.out, "version"), std::vector<std::string>{"2"});
  EXPECT_EQ(platform::lines_starting(shown.out, "rendered"), std::vector<std::string>{"36"});
}

// The program's plain text of a key (the buffer render interface) says what the engine's own plain
// render says. Blanks are taken out before comparing: the buffer render interface starts a new
// line where the direction is set (around every Greek word of a note), which the engine's plain
// render does not.
TEST(DisplayProbe, PlainTextThroughTheBufferRenderInterfaceIsTheEnginesPlainRender) {
  struct Case {
    std::string file, keys;
    size_t lines;
  } cases[] = {
      {"KJV.KSR", "John 3", 36},
      {"KJV.KSR", "Ps 119:1-8", 8},
      {"Scofield.KSR", "John 3:16", 1},
      {"StrongsGreek.KSR", "G25", 1},
  };
  auto without_blanks = [](std::string line) {
    const size_t tab = line.find('\t');
    std::string out = line.substr(0, tab == std::string::npos ? 0 : tab + 1);
    for (size_t i = out.size(); i < line.size(); ++i)
      if (line[i] != ' ' && line[i] != '\t') out += line[i];
    return out;
  };
  for (const Case& c : cases) {
    const std::string file = platform::resolve_path("C:\\Larkmoor\\Works\\" + c.file);
    const auto plain = run("display_probe", {file, c.keys, "--plain"});
    ASSERT_EQ(plain.exit_code, 0) << c.keys << ": " << plain.err;
    const auto engine = run("engine_probe", {"render", file, c.keys, "--plain"});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    std::vector<std::string> ours = platform::lines_of(plain.out), theirs = platform::lines_of(engine.out);
    ASSERT_EQ(ours.size(), c.lines) << c.keys;
    ASSERT_EQ(theirs.size(), c.lines) << c.keys;
    for (size_t i = 0; i < ours.size(); ++i) {
      EXPECT_GT(ours[i].size(), ours[i].find('\t') + 20) << "text for " << ours[i];
      EXPECT_EQ(without_blanks(ours[i]), without_blanks(theirs[i])) << c.file << " " << c.keys;
    }
  }
  const auto nothing = run("display_probe", {platform::resolve_path("C:\\Larkmoor\\Works\\KJV.KSR"), "Nowhere 99", "--plain"});
  EXPECT_EQ(nothing.exit_code, 2);
  EXPECT_NE(nothing.err.find("names no key"), std::string::npos) << nothing.err;
}

// A paragraph's listing as the probe prints it: the 24 fields, and under "Rows" one "Row N" per
// row of the laid-out verse.
TEST(DisplayProbe, AParagraphsListingAfterLayout) {
  const auto shown = run("display_probe", {"KJV", "John 3:16", "--size", "300x400", "--list", "paragraph", "0"});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::vector<std::string> lines = platform::lines_of(shown.out);
  const auto at = std::find(lines.begin(), lines.end(), "list paragraph 0");
  ASSERT_NE(at, lines.end());
  std::vector<std::string> fields, rows;
  bool in_rows = false;
  for (auto line = at + 1; line != lines.end(); ++line) {
    if (line->rfind("  ", 0) != 0) break;
    const std::string item = line->substr(2);
    if (item[0] != ' ') {
      fields.push_back(item);
      in_rows = item == "Rows";
    } else if (in_rows && item.rfind("  Row ", 0) == 0) {
      rows.push_back(item.substr(2));
    }
  }
  EXPECT_EQ(fields.size(), 24u);
  const std::vector<std::string> total = platform::lines_starting(shown.out, "lines");
  ASSERT_EQ(total.size(), 1u);
  ASSERT_GT(std::stoi(total[0]), 2) << "John 3:16 wraps at 300 pixels";
  ASSERT_EQ(rows.size(), size_t(std::stoi(total[0])));
  for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], "Row " + std::to_string(r + 1));
  // A row's start text runs from its first byte to the first code. Each word of John 3:16 is a
  // link to its Strong's number, whose tag stands before the word: a row starts at a code (its
  // start text empty) or inside a link of several words (its start text those words' rest), at
  // offsets that grow from row to row.
  const std::string verse =
      "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
      "should not perish, but have everlasting life.";
  std::vector<int> offsets;
  for (auto line = at + 1; line != lines.end() && line->rfind("  ", 0) == 0; ++line) {
    if (line->rfind("      Start = ", 0) == 0) EXPECT_NE(verse.find(line->substr(14)), std::string::npos) << *line;
    if (line->rfind("      Start_Offset = ", 0) == 0) offsets.push_back(std::stoi(line->substr(21)));
  }
  ASSERT_EQ(offsets.size(), rows.size());
  for (size_t r = 1; r < offsets.size(); ++r) EXPECT_GT(offsets[r], offsets[r - 1]) << "row " << r + 1;

  const auto refused = run("display_probe", {"KJV", "John 3:16", "--list", "paragraph", "1"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("no paragraph 1"), std::string::npos) << refused.err;
}

// John 3 rendered into an editor through the editor's own render interface reads back, paragraph
// by paragraph, as the engine's plain text of each verse.
TEST(DisplayProbe, John3RenderedIntoAnEditorReadsBackAsThePlainText) {
  const std::string file = platform::resolve_path("C:\\Larkmoor\\Works\\KJV.KSR");
  const auto edited = run("display_probe", {file, "John 3", "--editor"});
  ASSERT_EQ(edited.exit_code, 0) << edited.err;
  const auto engine = run("engine_probe", {"render", file, "John 3", "--plain"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  const std::vector<std::string> ours = platform::lines_of(edited.out), theirs = platform::lines_of(engine.out);
  ASSERT_EQ(ours.size(), 36u);
  EXPECT_EQ(ours, theirs);
}

// A text file in an editor window, keys played into it, the file written back.
TEST(DisplayProbe, EditsATextFile) {
  const std::string folder = platform::build_dir() + "/tests/display_output/edit_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/notes.txt";
  std::ofstream(file, std::ios::binary) << "first line\r\nsecond line\nthird line\r";
  // Typed text, then Ctrl+K,B and Ctrl+K,K around three steps right select "fir".
  const std::string select = "New {Ctrl+K}b{Right}{Right}{Right}{Ctrl+K}k";
  const auto selected = run("display_probe", {"--edit", file, "--keys", select, "--size", "400x200", "--png",
                                              picture("edit_notes.png")});
  ASSERT_EQ(selected.exit_code, 0) << selected.err;
  EXPECT_EQ(platform::lines_starting(selected.out, "paragraphs"), std::vector<std::string>{"3"});
  EXPECT_EQ(platform::lines_starting(selected.out, "caret"), std::vector<std::string>{"0 7"});
  EXPECT_EQ(platform::lines_starting(selected.out, "selection"), std::vector<std::string>{"fir"});
  // A character typed over the selection replaces it; End and a full stop finish the next line.
  const auto edited = run("display_probe", {"--edit", file, "--keys", select + "!{Down}{End}.", "--save"});
  ASSERT_EQ(edited.exit_code, 0) << edited.err;
  EXPECT_EQ(platform::lines_starting(edited.out, "selection"), std::vector<std::string>{});
  EXPECT_EQ(platform::lines_starting(edited.out, "saved"), std::vector<std::string>{"0"});
  std::ifstream in(file, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(saved, "New !st line\rsecond line.\rthird line\r");
  const auto missing = run("display_probe", {"--edit", folder + "/missing.txt"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  const auto bad_key = run("display_probe", {"--edit", file, "--keys", "{Nothing}"});
  EXPECT_EQ(bad_key.exit_code, 2);
  EXPECT_NE(bad_key.err.find("unknown key {Nothing}"), std::string::npos) << bad_key.err;
  std::filesystem::remove_all(folder);
}

// An iterator of the program's catalogue stepped over a range: each position's name and text,
// forward then back, grouped by key with the texts of a key's paragraphs joined by a blank.
struct Tstepped {
  std::vector<std::string> forward, back;
  std::vector<std::string> indexes;
};

Tstepped stepped(const std::string& output) {
  Tstepped s;
  auto group = [](const std::vector<std::string>& lines, std::vector<std::string>& keys, std::vector<std::string>* indexes) {
    std::string name, text;
    for (const std::string& line : lines) {
      const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
      const std::string this_name = line.substr(tab + 1, second - tab - 1);
      if (indexes) indexes->push_back(line.substr(0, tab));
      if (this_name != name && !name.empty()) keys.push_back(name + "\t" + text);
      if (this_name != name) text.clear();
      name = this_name;
      text += (text.empty() ? "" : " ") + line.substr(second + 1);
    }
    if (!name.empty()) keys.push_back(name + "\t" + text);
  };
  group(platform::lines_starting(output, "next"), s.forward, &s.indexes);
  std::vector<std::string> back = platform::lines_starting(output, "prior");
  group(std::vector<std::string>(back.rbegin(), back.rend()), s.back, nullptr);
  return s;
}

TEST(DisplayProbe, IteratesARangeForwardAndBack) {
  struct Case {
    std::string work, range, file;
    size_t keys;
  } cases[] = {
      {"KJV", "John 3", "KJV.KSR", 36},
      // The Scofield notes that begin in John 3, several paragraphs each.
      {"Scofield", "John 3", "Scofield.KSR", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    const auto shown = run("display_probe", {"--iterate", c.work, c.range});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    const auto engine = run("engine_probe", {"render", platform::resolve_path("C:\\Larkmoor\\Works\\" + c.file), c.range, "--plain"});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    const Tstepped s = stepped(shown.out);
    const std::vector<std::string> expected = platform::lines_of(engine.out);
    ASSERT_EQ(expected.size(), c.keys);
    // Compared without blanks: a paragraph rendered alone ends its Greek run with a blank that the
    // engine's probe, rendering the whole key, does not write.
    auto unblanked = [](const std::vector<std::string>& lines) {
      std::vector<std::string> out;
      for (std::string line : lines) {
        std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
        out.push_back(line);
      }
      return out;
    };
    const std::vector<std::string> forward = unblanked(s.forward), back = unblanked(s.back), wanted = unblanked(expected);
    EXPECT_EQ(forward, wanted);
    EXPECT_EQ(back, wanted);
    EXPECT_EQ(platform::lines_starting(shown.out, "positions"), std::vector<std::string>{std::to_string(c.keys)});
    EXPECT_EQ(s.indexes.front(), "0");
    EXPECT_EQ(s.indexes.back(), std::to_string(c.keys - 1));
  }
  const auto unknown = run("display_probe", {"--iterate", "NoSuchWork", "John 3"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_NE(unknown.err.find("no work NoSuchWork"), std::string::npos) << unknown.err;
}

// A virtual editor over the KJV's text at John 3:16: a selection of two verses keeps its keys and
// text while its verses are trimmed and loaded again (ends -1 above the window, 2147483647 below),
// and the last page ends at the bar's maximum.
TEST(DisplayProbe, AVirtualEditorScrollsAndKeepsASelection) {
  const auto shown = run("display_probe", {"--virtual", "KJV", "John 3:16", "--size", "600x400", "--keys",
                                           "select John 3:16-17; page-down*3; page-up*3; key Gen 1:1; key John 3:16; last",
                                           "--png", picture("virtual_john_3_16.png")});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  const std::vector<std::string> opened = platform::lines_starting(shown.out, "open");
  ASSERT_EQ(opened.size(), 2u);
  const std::string key = opened[0];
  EXPECT_EQ(opened[1].rfind("top " + key + " 0 1 0 window " + key + " ", 0), 0u) << opened[1];
  const std::vector<std::string> selections = platform::lines_starting(shown.out, "selection");
  const std::vector<std::string> texts = platform::lines_starting(shown.out, "selection-text");
  const std::string next = std::to_string(std::stoul(key) + 1);
  // After each step from the selection on: the offsets of its ends in the window or outside it.
  struct Case {
    const char* step;
    std::string ends;
  };
  const Case cases[] = {{"select", "0 65648"},         {"page-down*3", "-1 -1"}, {"page-up*3", "65536 131184"},
                        {"key Gen 1:1", "2147483647 2147483647"}, {"key John 3:16", "0 65648"}, {"last", "-1 -1"}};
  ASSERT_EQ(selections.size(), std::size(cases));
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string& ends = c.ends;
    EXPECT_EQ(selections[i].substr(0, selections[i].find(' ', selections[i].find(' ') + 1)), key + " " + next) << c.step;
    // Offsets depend on the paragraphs' sizes only where the verses are loaded; where they are not,
    // the ends lie outside the window.
    if (ends.find("-1") == 0 || ends.find("2147483647") == 0)
      EXPECT_EQ(selections[i].substr(selections[i].rfind(' ', selections[i].rfind(' ') - 1) + 1), ends) << c.step;
  }
  EXPECT_NE(texts[0].find("For God so loved the world"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("For God sent not his Son into the world"), std::string::npos) << texts[0];
  for (size_t i : {1u, 2u, 4u, 5u}) EXPECT_EQ(texts[i], texts[0]) << cases[i].step;
  // The last page: its window ends at the last position, which is the bar's maximum (the KJV's
  // positions are its verses, numbered from 0 as its keys), and the bar stands at the top verse.
  const std::vector<std::string> last = platform::lines_starting(shown.out, "last");
  ASSERT_EQ(last.size(), 1u);
  std::istringstream fields(last[0]);
  std::string word, top_key, first_key, last_key, position, maximum;
  int paragraph = 0, line = 0, pixel = 0, paragraphs = 0;
  fields >> word >> top_key >> paragraph >> line >> pixel >> word >> first_key >> last_key >> word >> paragraphs >> word >>
      position >> maximum;
  EXPECT_EQ(last_key, maximum);
  EXPECT_EQ(position, top_key);
  EXPECT_LE(paragraph, 3);
  EXPECT_EQ(platform::lines_starting(shown.out, "png"), std::vector<std::string>{picture("virtual_john_3_16.png")});

  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } errors[] = {
      {{"--virtual", "NoSuchWork", "John 3:16"}, "no work NoSuchWork"},
      {{"--virtual", "KJV", "John 3:16", "--keys", "jump"}, "unknown step \"jump\""},
      {{"--virtual", "KJV", "John 3:16", "--keys", "line-down*0"}, "a step is done 1 to 100000 times"},
  };
  for (const auto& e : errors) {
    const auto failed = run("display_probe", e.arguments);
    EXPECT_EQ(failed.exit_code, 2) << e.error;
    EXPECT_NE(failed.err.find(e.error), std::string::npos) << failed.err;
  }
}

// The program's editor control at John 3:16: the view and the caret on the verse; its picture is
// kept.
TEST(DisplayProbe, TheEditorControlAtAKey) {
  const auto shown = run("display_probe", {"--control", "KJV", "John 3:16", "--size", "600x400", "--png",
                                           picture("kjv_control_john_3_16.png")});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(platform::lines_starting(shown.out, "positions"), std::vector<std::string>{"31102"});
  EXPECT_EQ(platform::lines_starting(shown.out, "top"), std::vector<std::string>{"John 3:16"});
  EXPECT_EQ(platform::lines_starting(shown.out, "caret"), std::vector<std::string>{"John 3:16"});
  EXPECT_TRUE(std::filesystem::exists(picture("kjv_control_john_3_16.png")));
}

namespace {

bool Has_Poppler() { return std::filesystem::exists("/usr/bin/pdfinfo") && std::filesystem::exists("/usr/bin/pdftotext"); }

// The words of a text, blanks and page breaks aside.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The text of pages first to last of a PDF file.
std::string Pdf_Text(const std::string& file, int first, int last) {
  const auto text = platform::run_program(
      {"/usr/bin/pdftotext", "-f", std::to_string(first), "-l", std::to_string(last), file, "-"});
  EXPECT_EQ(text.exit_code, 0) << text.err;
  return text.out;
}

}  // namespace

// John 3 printed to PDF: as many pages as the control reported, the first beginning with verse 1,
// the last ending with verse 36, and together every word of the chapter once, in order. A part of
// the pages prints the same pages; pages 3 to 2 write nothing.
TEST(DisplayProbe, TheEditorControlPrintsPagesToPdf) {
  if (!Has_Poppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  // A folder of the test's own (a TempRoot would move the probe's installation root).
  std::string folder = (std::filesystem::temp_directory_path() / "veldaro-pdf-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  struct Tremove {
    std::string path;
    ~Tremove() { std::filesystem::remove_all(path); }
  } remove{folder};
  const std::string whole = folder + "/john3.pdf", part = folder + "/part.pdf", none = folder + "/none.pdf";
  const auto printed = run("display_probe", {"--control", "KJV", "John 3", "--print", "1-99", whole});
  ASSERT_EQ(printed.exit_code, 0) << printed.err;
  const std::vector<std::string> pages = platform::lines_starting(printed.out, "pages");
  ASSERT_EQ(pages.size(), 1u);
  const int count = std::stoi(pages[0]);
  ASSERT_GE(count, 2);
  const auto info = platform::run_program({"/usr/bin/pdfinfo", whole});
  ASSERT_EQ(info.exit_code, 0) << info.err;
  const std::vector<std::string> info_pages = platform::lines_starting(info.out, "Pages:");
  ASSERT_EQ(info_pages.size(), 1u);
  EXPECT_EQ(std::stoi(info_pages[0]), count);

  const std::vector<std::string> first_page = Words(Pdf_Text(whole, 1, 1)), last_page = Words(Pdf_Text(whole, count, count));
  const std::vector<std::string> opening = Words("There was a man of the Pharisees, named Nicodemus,");
  const std::vector<std::string> closing = Words("but the wrath of God abideth on him.");
  ASSERT_GE(first_page.size(), opening.size());
  EXPECT_EQ(std::vector<std::string>(first_page.begin(), first_page.begin() + long(opening.size())), opening);
  ASSERT_GE(last_page.size(), closing.size());
  EXPECT_EQ(std::vector<std::string>(last_page.end() - long(closing.size()), last_page.end()), closing);

  const auto plain = run("display_probe", {"KJV", "John 3", "--plain"});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  std::string chapter;
  for (const std::string& line : platform::lines_of(plain.out)) chapter += line.substr(line.find('\t') + 1) + " ";
  EXPECT_EQ(Words(Pdf_Text(whole, 1, count)), Words(chapter));

  const auto some = run("display_probe", {"--control", "KJV", "John 3", "--print", "2-3", part});
  ASSERT_EQ(some.exit_code, 0) << some.err;
  EXPECT_EQ(platform::lines_starting(some.out, "pages"), std::vector<std::string>{"2"});
  EXPECT_EQ(Pdf_Text(part, 1, 2), Pdf_Text(whole, 2, 3));

  const auto nothing = run("display_probe", {"--control", "KJV", "John 3", "--print", "3-2", none});
  ASSERT_EQ(nothing.exit_code, 0) << nothing.err;
  EXPECT_EQ(platform::lines_starting(nothing.out, "pages"), std::vector<std::string>{"0"});
  EXPECT_FALSE(std::filesystem::exists(none));
}
