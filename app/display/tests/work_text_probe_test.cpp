// The catalogue's entries render the plain text of a key through the display's renderer of work
// texts (work_text_probe over the shipped installation, build/shipped): the text says what the
// engine's own plain render says. Blanks are taken out before comparing, as the buffer render
// interface and the engine's plain render break lines differently.
#include <gtest/gtest.h>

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

// The text after the reference that leads the line, without blanks.
std::string text_without_blanks(const std::string& line) {
  const size_t tab = line.find('\t');
  std::string out;
  for (size_t i = tab == std::string::npos ? line.size() : tab + 1; i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '\t') out += line[i];
  return out;
}

}  // namespace

TEST(WorkTextProbe, AnEntrysKeyTextIsTheEnginesPlainRender) {
  struct Case {
    std::string work, kind, file, reference;
  } cases[] = {
      {"KJV", "DK_Bible", "KJV.KSR", "John 3:16"},
      {"KJV", "DK_Bible", "KJV.KSR", "Ps 119:1"},
      // A verse inside a paragraph that begins in the verse before it.
      {"KJV", "DK_Bible", "KJV.KSR", "Gen 1:2"},
      {"Scofield", "DK_Commentary_Verse", "Scofield.KSR", "John 3:16"},
  };
  for (const Case& c : cases) {
    const auto ours = run("work_text_probe", {c.work, c.kind, c.reference});
    ASSERT_EQ(ours.exit_code, 0) << c.work << " " << c.reference << ": " << ours.err;
    const std::string file = platform::resolve_path("C:\\Larkmoor\\Works\\" + c.file);
    const auto engine = run("engine_probe", {"render", file, c.reference, "--plain"});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    const std::vector<std::string> mine = platform::lines_of(ours.out), theirs = platform::lines_of(engine.out);
    ASSERT_EQ(mine.size(), 1u) << ours.out;
    ASSERT_EQ(theirs.size(), 1u) << engine.out;
    EXPECT_GT(text_without_blanks(mine[0]).size(), 20u) << mine[0];
    EXPECT_EQ(text_without_blanks(mine[0]), text_without_blanks(theirs[0])) << c.work << " " << c.reference;
  }
  EXPECT_EQ(run("work_text_probe", {"KJV", "DK_Bible", "Nowhere 99"}).exit_code, 2);
}
