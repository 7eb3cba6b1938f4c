// display_probe --search and --tagged over the shipped works: the program's search entry points
// give the hits the engine's own query gives (engine_probe search), a Strong's search included;
// a key's tagged source holds its paragraphs, styles and links as the compiler's tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_support.h"

namespace {

platform::ProgramRun run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{platform::build_dir() + "/shipped/tests/" + program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return platform::run_program(argv);
}

// The hits, one a line, with the query line and the count line apart.
std::vector<std::string> hits_of(const std::string& out, const std::string& query_line, const std::string& count_line) {
  std::vector<std::string> lines = platform::lines_of(out);
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return lines;
  EXPECT_EQ(lines.front(), query_line);
  EXPECT_EQ(lines.back(), count_line);
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

TEST(WorkSearchProbe, HitsAreTheEnginesOwn) {
  struct Case {
    std::vector<std::string> search;  // display_probe --search ...
    std::string work, query;          // engine_probe search WORK QUERY
    std::string built;                // the query the hit list keeps
  } cases[] = {
      // Greek 26 (agape) from Matthew: the New Testament's numbers in the Englishman's work.
      {{"KJVSTR", "26", "--strongs", "Matthew 1:1", "Revelation 22:21"}, "KJVSTR", "STRONGS(NT:26)",
       "\x02STRONGS(NT:26)"},
      {{"KJV", "love and joy"}, "KJV", "love and joy", "love and joy"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--search"};
    arguments.insert(arguments.end(), c.search.begin(), c.search.end());
    const auto ours = run("display_probe", arguments);
    ASSERT_EQ(ours.exit_code, 0) << ours.err;
    const auto engine = run("engine_probe", {"search", c.work, c.query});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    const std::vector<std::string> expected = platform::lines_of(engine.out);
    ASSERT_FALSE(expected.empty());
    const std::string count = expected.back().substr(0, expected.back().find(' '));
    EXPECT_EQ(hits_of(ours.out, "query " + c.built, "hits " + count),
              std::vector<std::string>(expected.begin(), expected.end() - 1))
        << c.query;
    EXPECT_GT(std::stoul(count), 1u) << c.query;
  }
}

TEST(WorkSearchProbe, AQueryTheEngineRefusesGivesNoHitList) {
  const auto refused = run("display_probe", {"--search", "KJV", "STRONGS("});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.err.find("message: Expected '('"), std::string::npos) << refused.err;
  const auto empty = run("display_probe", {"--search", "KJV", ""});
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_EQ(empty.err.find("message:"), std::string::npos) << empty.err;
}

TEST(WorkTaggedProbe, KeysAsTaggedSource) {
  struct Case {
    std::string work, key;
    std::vector<std::string> holds;
  } cases[] = {
      // A Bible's words link to their Strong's numbers, named by the number whichever work the
      // link stands in.
      {"KJV", "Psalms 3:1",
       {"<PARAGRAPH:", "<BEGIN_TEXT_TYPE:Heading>A <BEGIN_HYPERTEXT><STRONGS:OT:4210>Psalm<END_HYPERTEXT> of",
        "<BEGIN_TEXT_TYPE:Divine Name><BEGIN_HYPERTEXT><STRONGS:OT:3068>LORD<END_HYPERTEXT>"}},
      // Bible links of a note, labelled by their text.
      {"Scofield", "John 3:16", {"<BIBLE:Matthew 10:6>", "<BIBLE:Luke 15:4,6,32>"}},
      {"StrongsGreek", "G26", {"<GREEK>", "from <BEGIN_HYPERTEXT><STRONGS:NT:25>G25<END_HYPERTEXT>;<NL>love"}},
  };
  for (const Case& c : cases) {
    const auto shown = run("display_probe", {"--tagged", c.work, c.key});
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind("<PARAGRAPH:", 0), 0u) << shown.out;
    for (const std::string& part : c.holds) EXPECT_NE(shown.out.find(part), std::string::npos) << c.key << ": " << part << "\n" << shown.out;
  }
  const auto none = run("display_probe", {"--tagged", "KJV", "Nowhere 99"});
  EXPECT_EQ(none.exit_code, 2);
}

}  // namespace
