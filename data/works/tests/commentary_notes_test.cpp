// The notes of a compiled commentary as engine_probe addresses them: a Bible reference names the
// book, chapter and verse-range notes that begin in it, in the order of the Bible, each keyed by
// the engine's name of its passage. The work is compiled by compile_work from a source written
// here, in a fresh installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/own_programs.h"
#include "platform/test_support.h"

namespace works {
namespace {

TEST(Commentary_notes, AReferenceNamesTheNotesThatBeginInItInTheOrderOfTheBible) {
  platform::TempRoot root;
  ASSERT_EQ(platform::run_program({platform::own_program("bin/vldr_setup")}).exit_code, 0);
  const std::string base = root.path() + "/Notes";
  // Written out of order: the work keeps its notes by passage.
  std::ofstream(base + ".KTX") << "#SET_SHORT_NAME: Notes\n#SET_FULL_NAME: Test notes\n"
                                  "#BEGIN_VERSE_COMMENTARY: Gen 1:2-4\nOn the deep.\n"
                                  "#BEGIN_BOOK_COMMENTARY: Gen\nThe book of beginnings.\n"
                                  "#BEGIN_VERSE_COMMENTARY: Gen 1:1\nIn the beginning.\n"
                                  "#BEGIN_CHAPTER_COMMENTARY: Gen 2\nThe seventh day.\n"
                                  "#BEGIN_VERSE_COMMENTARY: Gen 1:1-2:3\nThe days.\n"
                                  "#BEGIN_VERSE_COMMENTARY: Exod 1:1\nNames.\n";
  const platform::ProgramRun compiled = platform::run_program({platform::own_program("bin/compile_work"), base});
  ASSERT_EQ(compiled.exit_code, 0) << compiled.err;

  struct Tcase {
    const char* range;
    int status;
    const char* out;
  };
  const Tcase cases[] = {
      {"Gen 1:1-2:25", 0,
       "Genesis\tThe book of beginnings.\nGenesis 1:1\tIn the beginning.\nGenesis 1:1-2:3\tThe days.\n"
       "Genesis 1:2-4\tOn the deep.\nGenesis 2\tThe seventh day.\n"},
      // A note that begins before the reference is not named by it.
      {"Gen 1:2-Exod 40:38", 0, "Genesis 1:2-4\tOn the deep.\nGenesis 2\tThe seventh day.\nExodus 1:1\tNames.\n"},
      {"Gen 1:5-31", 2, ""},
  };
  for (const Tcase& c : cases) {
    const platform::ProgramRun r =
        platform::run_program({platform::own_program("tests/engine_probe"), "render", base + ".KDR", c.range, "--plain"});
    EXPECT_EQ(r.exit_code, c.status) << c.range << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.range;
    if (c.status != 0)
      EXPECT_EQ(r.err, "engine_probe: " + base + ".KDR holds no text for \"" + c.range + "\"\n") << c.range;
  }
}

}  // namespace
}  // namespace works
