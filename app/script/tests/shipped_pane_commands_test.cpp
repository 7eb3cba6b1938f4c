// script_probe --pane-commands over the shipped works: a KJV pane's article and selection printed
// to PDF under their heading with the work's source line, the article and paragraph copies, and
// the commands on the tag at the caret (a Strong's number carried out, opened in a new window and
// searched, the next and prior tag of a type).
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "probe_run.h"

namespace {

std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Shell_Output(platform::build_dir() + "/shipped/tests/script_probe --pane-commands " + arguments, status);
}


std::string pdf_text(const std::string& file) {
  QProcess process;
  process.start("pdftotext", {QString::fromStdString(file), "-"});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

std::string output_dir() {
  const std::string dir = platform::build_dir() + "/tests/pane_output";
  std::filesystem::create_directories(dir);
  return dir;
}

// John 3:16 in the KJV pane: the article and the selection print under the verse's heading with
// the work's rights line; the default print follows the preference; the page the pane shows
// prints from its top verse.
TEST(Shipped_Pane_Commands, TheKjvVersePrintsUnderItsHeading) {
  const std::string dir = output_dir();
  const struct {
    const char* steps;
    const char* file;
  } cases[] = {
      {"87", "article_john_3_16.pdf"},
      {"select-all 88", "selection_john_3_16.pdf"},
      {"default-printing 2 152", "default_john_3_16.pdf"},
      // The page the pane shows, from its top verse on (no heading of its own).
      {"77", "page_john_3_16.pdf"},
  };
  for (const auto& k : cases) {
    const std::string file = dir + "/" + k.file;
    std::filesystem::remove(file);
    int status = 0;
    const std::string output =
        probe_run::Without_Log(run_probe("'KJV=John 3:16' printer " + file + " " + k.steps, status));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("box "), std::string::npos) << output;
    const std::string text = pdf_text(file);
    EXPECT_NE(text.find("For God so loved the world"), std::string::npos) << k.steps << "\n" << text;
    if (std::string(k.steps) == "77") continue;
    EXPECT_EQ(text.rfind("John 3:16", 0), 0u) << k.steps << "\n" << text;
    EXPECT_NE(text.find("PUBLIC DOMAIN"), std::string::npos) << k.steps << "\n" << text;
  }
}

// The article and paragraph copies read back from the clipboard with the verse's reference, its
// text and the work's rights line.
TEST(Shipped_Pane_Commands, TheArticleAndParagraphCopiesNameTheVerseAndTheWork) {
  for (const char* command : {"109", "108"}) {
    int status = 0;
    const std::string output =
        probe_run::Without_Log(run_probe("'KJV=John 3:16' " + std::string(command) + " clipboard", status));
    EXPECT_EQ(status, 0) << output;
    const size_t at = output.find("clipboard text ");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string copied = output.substr(at);
    EXPECT_NE(copied.find("John 3:16"), std::string::npos) << command << " " << copied;
    EXPECT_NE(copied.find("For God so loved the world"), std::string::npos) << command << " " << copied;
    EXPECT_NE(copied.find("PUBLIC DOMAIN"), std::string::npos) << command << " " << copied;
  }
}

// The commands on the tag at the caret of the Scofield pane at John 3:16: the Bible reference
// there opens in a new Bible window and, without a selection, is copied as the default Bible's
// verses; the Strong's number there becomes the Englishman's search's context text; the next and
// prior Bible reference step the caret between the verse tags.
TEST(Shipped_Pane_Commands, TheTagAtTheCaretIsOpenedCopiedAndSearched) {
  int status = 0;
  const std::string output = probe_run::Without_Log(run_probe(
      "'Scofield=John 3:16' caret-tag 11 149 select-none 107 clipboard 49 107 clipboard 50 107 clipboard "
      "caret-tag 9 150",
      status));
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("error "), std::string::npos) << output;
  EXPECT_EQ(output.find("box "), std::string::npos) << output;
  // The first Bible reference of the note's text, opened in the default Bible's window.
  EXPECT_NE(output.find("caret tag 11\ncommand 149\nopen 507 KJV 3 Mark 2:22\n"), std::string::npos) << output;
  EXPECT_NE(output.find("clipboard text Mark 2:22\\r\\n22 And no man putteth new wine into old bottles"),
            std::string::npos)
      << output;
  // The next verse tag names another verse; the prior one names Mark 2:22 again.
  std::vector<std::string> copies;
  for (size_t at = output.find("clipboard text "); at != std::string::npos; at = output.find("clipboard text ", at + 1))
    copies.push_back(output.substr(at + 15, output.find("\\r\\n", at) - at - 15));
  ASSERT_EQ(copies.size(), 3u) << output;
  EXPECT_EQ(copies[0], "Mark 2:22");
  EXPECT_NE(copies[1], copies[0]);
  EXPECT_EQ(copies[2], copies[0]);
  // The Strong's number of the tag, in its full form.
  EXPECT_NE(output.find("command 150\nglobal 231 context2 NT:"), std::string::npos) << output;
}

// The copy limit on the KJV's own text: the pane, loaded forward from Gen 1:1 past the limit, copies
// a selection of exactly 23890 blanks (the selected text, from "In the beginning", on the clipboard)
// and refuses one of 23891 with message 261 (help context 4112), the clipboard keeping the copy
// before.
TEST(Shipped_Pane_Commands, TheCopyLimitOnTheKjvsOwnText) {
  int status = 0;
  const std::string output = probe_run::Without_Log(run_probe(
      "'KJV=Gen 1:1' load-blanks 23891 select-blanks 23890 107 clipboard select-blanks 23891 107 clipboard", status));
  EXPECT_EQ(status, 0) << output.substr(0, 2000);
  const std::string refused =
      "box Selection spans more than 23890 words. This is the maximum words copyright allows. #4112\n";
  const std::string longer = "selected 23891 blanks\ncommand 107\n";
  const size_t first = output.find("selected 23890 blanks\ncommand 107\nclipboard text ");
  const size_t second = output.find(longer + refused + "clipboard text ");
  ASSERT_NE(first, std::string::npos) << output.substr(0, 2000);
  ASSERT_NE(second, std::string::npos) << output.substr(0, 2000);
  EXPECT_NE(output.find("loaded more than 23891 blanks\n"), std::string::npos) << output.substr(0, 2000);
  EXPECT_EQ(output.find("box "), second + longer.size()) << "one box, for the longer selection";
  // The copy: the reference of the range, the text from its first verse on.
  const size_t copy = output.find("clipboard text ", first);
  const std::string copied = output.substr(copy, output.find('\n', copy) - copy);
  EXPECT_EQ(copied.find("clipboard text Genesis 1"), 0u) << copied.substr(0, 300);
  EXPECT_NE(copied.find("In the beginning God created the heaven and the earth."), std::string::npos) << copied.substr(0, 300);
  // The refused copy left the clipboard as it was.
  const size_t kept = output.find("clipboard text ", second);
  EXPECT_EQ(output.substr(kept, output.find('\n', kept) - kept), copied);
}

}  // namespace
