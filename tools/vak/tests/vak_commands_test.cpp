// vak's commands run in-process against a fresh store, as typed at its prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_text.h"
#include "platform/test_support.h"
#include "vak_harness.h"
#include "vak_program.h"
#include "vakcommon/text_file.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The banner's date and time change from run to run.
std::string without_banner(std::string transcript) {
  EXPECT_EQ(transcript.rfind("VAK V1.0D  ", 0), 0u) << transcript.substr(0, 80);
  size_t end = transcript.find("\r\n");
  return "<banner>" + transcript.substr(end == std::string::npos ? transcript.size() : end);
}

}  // namespace

// Every command at the prompt, with the messages of its errors; the transcript is a golden.
TEST(VakCommands, PromptSessionTranscript) {
  platform::TempRoot root;
  vaktest::Script_Console console(lines_of(golden::Read(vaktest::Fixture("commands.txt"))));
  vak::Vak_Program program(console);
  EXPECT_EQ(program.Run({}), 0);
  EXPECT_TRUE(golden::All_Lines_End_In_Crlf(console.output.substr(0, console.output.find("\n"))));
  golden::Expect_Matches(vaktest::Golden("commands_transcript.txt"), without_banner(console.output));
}

// A command given on the command line runs once; text outside quotes is upper case there too.
TEST(VakCommands, CommandLineRunsOneCommand) {
  platform::TempRoot root;
  {
    vaktest::Script_Console console;
    vak::Vak_Program program(console);
    EXPECT_EQ(program.Run({"CREATE", "KEY", "k"}), 0);
    EXPECT_EQ(console.output, "");
  }
  vaktest::Script_Console console;
  vak::Vak_Program program(console);
  EXPECT_EQ(program.Run({"CREATE VALUE k\\v 'Kept' /OUTPUT=CON"}), 0);
  vaktest::Script_Console show;
  vak::Vak_Program again(show);
  EXPECT_EQ(again.Run({"show", "\\k\\*.*"}), 0);
  // The switch after the value leaves its blank on the value.
  EXPECT_EQ(show.output, "\\K\\V, type: string = \"Kept \"\r\n");
}

TEST(VakCommands, TextRoutines) {
  using namespace vak;
  EXPECT_TRUE(Command_Matches("SHOW", "SH", 2));
  EXPECT_FALSE(Command_Matches("SHOW", "S", 2));
  EXPECT_FALSE(Command_Matches("SHOW", "SHOWS", 2));
  EXPECT_EQ(Find_Switch("a \"/b\" /c"), 8u);
  EXPECT_EQ(Find_Switch("a '/b'"), 0u);
  EXPECT_EQ(Strip_Quotes("X\\'Two Words'\\\"q\""), "X\\Two Words\\q");
  EXPECT_TRUE(vaktools::Has_Extension("SETUP.TXT"));
  EXPECT_FALSE(vaktools::Has_Extension("DIR.X/SETUP"));
  EXPECT_FALSE(vaktools::Has_Extension("C:\\DATA.D\\MY"));
}
