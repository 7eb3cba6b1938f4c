// The help browser on small help files made for the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_browser.h"
#include "platform/test_support.h"
#include "vak_harness.h"

namespace {

// Runs the help browser with scripted answers on fixture files and checks what it writes to the
// console. browse does the work for the tests: it hands the answers to a Script_Console, calls
// Help_Browser::Run and returns the output together with Run's result.
struct Browse {
  std::string output;
  bool go_on = true;
};

Browse browse(const std::string& file, const std::string& topic, std::vector<std::string> answers) {
  vaktest::Script_Console console(std::move(answers));
  vak::Help_Browser browser(console);
  Browse b;
  b.go_on = browser.Run(file, topic);
  b.output = golden::Lf_Text(console.output);
  return b;
}

const std::string kTest = vaktest::Fixture("help/TEST.HLP");

}  // namespace

// In the expected list, names before the last fill eight columns and the last gets one blank. The
// single empty answer leaves the browser.
TEST(HelpBrowser, IntroductionListAndPrompt) {
  Browse b = browse(kTest, "", {""});
  EXPECT_EQ(b.output,
            "The test help file.\n"
            "\n"
            "Further help is available on:\n"
            "\n"
            "\n"
            "ALPHA   LONG    NEST    MISSING \n"
            "\n"
            "Topic? \n\n");
}

// The hidden topic is found but never listed; an unknown topic is named in upper case.
TEST(HelpBrowser, HiddenAndUnknownTopics) {
  EXPECT_EQ(browse(kTest, "secret", {""}).output, "SECRET\n\nThe secret text.\nTopic? \n\n");
  EXPECT_EQ(browse(kTest, "nothing", {""}).output,
            "Sorry, no help for NOTHING found at this level.\nTopic? \n\n");
}

// A topic path goes down through the subtopic file, indenting each level.
TEST(HelpBrowser, TopicPathThroughASubtopicFile) {
  // One empty answer leaves the NEST prompt, the next one the top prompt. In the second case \x03
  // leaves both at once, so no last Topic? follows.
  EXPECT_EQ(browse(kTest, "NEST TWO", {"", ""}).output,
            "NEST\n"
            "\n"
            "  TWO\n"
            "\n"
            "  Two text.\n"
            "\n"
            "Further help is available on:\n"
            "\n"
            "\n"
            "ONE     TWO \n"
            "\n"
            "NEST Topic? \n\n"
            "Topic? \n\n");
  // Answering at the subtopic prompt; "?" shows the subtopic file's introduction again.
  EXPECT_EQ(browse(kTest, "NEST", {"?", "one", "\x03"}).output,
            "NEST\n\nNest introduction.\n\nFurther help is available on:\n\n\nONE     TWO \n\n"
            "NEST Topic? ?\n\n"
            "Nest introduction.\n\nFurther help is available on:\n\n\nONE     TWO \n\n"
            "NEST Topic? one\n\n"
            "NEST\n\n  ONE\n\n  One text.\n"
            "NEST Topic? \x03\n\n");
}

TEST(HelpBrowser, PagesOf23Lines) {
  Browse b = browse(kTest, "LONG", {"", "", ""});
  // The name, the empty line and 21 text lines fill the first page.
  size_t first = b.output.find("Press any key to continue...");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(b.output.substr(0, first).find("Long line 21.\n"), first - 14);
  EXPECT_EQ(b.output.substr(first, 73),
            "Press any key to continue...\n\r" + std::string(28, ' ') + "\rLong line 22.\n");
  EXPECT_NE(b.output.find("Long line 60.\nTopic? "), std::string::npos);
}

TEST(HelpBrowser, StarShowsEveryTopic) {
  Browse b = browse(kTest, "*", {"", "", "", ""});
  for (const char* part : {"ALPHA\n\nAlpha text.\n\n\nLONG\n", "NEST\n\nNest introduction.\n\nFurther help",
                           "MISSING\n\n"})
    EXPECT_NE(b.output.find(part), std::string::npos) << part << "\n" << b.output;
  // A topic left out of the list stays out of * as well.
  EXPECT_EQ(b.output.find("SECRET"), std::string::npos);
}

TEST(HelpBrowser, MissingFilesAndNesting) {
  EXPECT_EQ(browse(vaktest::Fixture("help/NONE.HLP"), "", {}).output, "Help not available\n");
  Browse missing = browse(kTest, "MISSING", {""});
  // The two searches leave out the folder before NOSUCH.HLP, which depends on where the fixtures
  // are.
  EXPECT_NE(missing.output.find("File not found - "), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("NOSUCH.HLP\nText after the missing file.\n"), std::string::npos)
      << missing.output;

  std::string deep;
  // 41 levels, one more than the browser goes down.
  for (int i = 0; i < 41; ++i) deep += "A ";
  Browse nested = browse(vaktest::Fixture("help/DEEP.HLP"), deep, {});
  EXPECT_NE(nested.output.find("%Nesting exceeds 40 levels\n"), std::string::npos);
  // Each level below the first indents by two: (40 - 1) * 2 = 78.
  EXPECT_NE(nested.output.find(std::string(78, ' ') + "A\n"), std::string::npos);  // level 40
  // Too deep a path must not end the program, and a false from Run makes vak's HELP do just that.
  EXPECT_TRUE(nested.go_on);
}
