// script_probe --panes over the shipped works: a document window of panes, each pane's editor on
// its work at its key, saved as a picture; unknown works and unreadable specifications refused.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "platform/test_support.h"
#include "probe_run.h"

namespace {

std::string run_probe(const std::string& arguments, int& status) {
  return probe_run::Shell_Output(platform::build_dir() + "/shipped/tests/script_probe --panes " + arguments, status);
}


TEST(Shipped_Panes, ABiblePaneBesideACommentaryPane) {
  std::filesystem::create_directories(platform::build_dir() + "/tests/pane_output");
  const std::string png = platform::build_dir() + "/tests/pane_output/kjv_scofield.png";
  int status = 0;
  const std::string output = probe_run::Without_Log(run_probe("'KJV=John 3|Scofield=John 3' " + png, status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "pane KJV KJV - John 3:1 0 0 498 600\n"
            "pane Scofield Scofield - John 3:3 500 0 500 600\n"
            "png " + png + "\n");
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(1000, 600));
  // Text was drawn in both panes: each half holds dark pixels below its caption.
  for (int half = 0; half < 2; ++half) {
    int dark = 0;
    for (int y = 40; y < 580; y += 2)
      for (int x = half * 500 + 5; x < half * 500 + 480; x += 2) dark += qGray(picture.pixel(x, y)) < 96;
    EXPECT_GT(dark, 500) << half;
  }
}

// The popup panel below a KJV pane holds the footnote pane: the verse's footnote is drawn there,
// and a verse without footnotes still shows its label with "No footnote".
TEST(Shipped_Panes, ThePopupPanelShowsTheVersesFootnotes) {
  std::filesystem::create_directories(platform::build_dir() + "/tests/pane_output");
  const struct {
    const char* verse;
    const char* file;
  } verses[] = {{"Gen 1:4", "popup_gen_1_4.png"}, {"Gen 1:1", "popup_gen_1_1.png"}};
  for (const auto& [verse, file] : verses) {
    const std::string png = platform::build_dir() + "/tests/pane_output/" + file;
    int status = 0;
    const std::string output = probe_run::Without_Log(run_probe("'popup:KJV=" + std::string(verse) + "' " + png, status));
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("png " + png), std::string::npos) << output;
    const QImage picture(QString::fromStdString(png));
    ASSERT_FALSE(picture.isNull());
    // Below the splitter (the lower tenth and more of the window) text was drawn.
    int dark = 0;
    for (int y = 440; y < 460; ++y)
      for (int x = 0; x < 300; ++x) dark += qGray(picture.pixel(x, y)) < 96;
    EXPECT_GT(dark, 40) << verse;
  }
}

// A KJV pane linked both ways with a Scofield pane: the commentary pane follows the Bible pane to
// the note that covers the verse (the nearest earlier note where none does), a verse commentary
// key goes back as a Bible key of work -2 each time it is reported, changed or not, and a linked
// pane that refuses keeps both panes where they are. The picture of the two at John 3:16 is kept.
TEST(Shipped_Panes, LinkedBibleAndCommentaryPanesFollowEachOther) {
  std::filesystem::create_directories(platform::build_dir() + "/tests/pane_output");
  const std::string png = platform::build_dir() + "/tests/pane_output/kjv_scofield_linked_john_3_16.png";
  int status = 0;
  const std::string output = probe_run::Without_Log(run_probe("'linked:KJV=John 3|Scofield=John 3' " + png +
                                                       " '1=John 3:20' '1=John 3:16' key:2 key:2 refuse:2 '1=John 3:36' "
                                                       "allow:2 refuse:1 '1=Gen 1:1' allow:1 '1=John 3:16'",
                                                   status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            // No note on John 3:20: the one before it, on 3:19.
            "move 1 John 3:20\n"
            "receive Scofield work 1 kind 3 key John 3:20\n"
            "at KJV John 3:20\n"
            "at Scofield John 3:19\n"
            "move 1 John 3:16\n"
            "receive Scofield work 1 kind 3 key John 3:16\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            // The commentary's key, twice the same, goes to the Bible pane both times.
            "key 2\n"
            "receive KJV work -2 kind 3 key John 3:16\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            "key 2\n"
            "receive KJV work -2 kind 3 key John 3:16\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            // The commentary pane refuses: the Bible pane does not move either.
            "refuse 2\n"
            "move 1 John 3:36\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            "allow 2\n"
            // The Bible pane itself refuses: it stays, and nothing is sent.
            "refuse 1\n"
            "move 1 Gen 1:1\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            "allow 1\n"
            "move 1 John 3:16\n"
            "at KJV John 3:16\n"
            "at Scofield John 3:16\n"
            "pane KJV KJV - John 3:16 0 0 498 600\n"
            "pane Scofield Scofield - John 3:16 500 0 500 600\n"
            "png " + png + "\n");
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(1000, 600));
}

TEST(Shipped_Panes, UnknownWorksAndUnreadableSpecificationsAreRefused) {
  const struct {
    const char* spec;
    int status;
    const char* line;
  } cases[] = {
      {"'Nowhere=John 3'", 1, "failed no work Nowhere\n"},
      {"'KJV=Atlantis 9'", 1, "failed \"Atlantis 9\" names no key of KJV\n"},
      {"'KJV'", 2, ""},
      {"'KJV=John 3|'", 2, ""},
      {"'KJV=John 3' '' '1=John 3:16'", 2, ""},
      {"'linked:KJV=John 3' '' '3=John 3:16'", 2, ""},
      {"'linked:KJV=John 3' '' 'sideways:1'", 2, ""},
  };
  for (const auto& k : cases) {
    int status = 0;
    const std::string output = probe_run::Without_Log(run_probe(k.spec, status));
    ASSERT_TRUE(WIFEXITED(status)) << k.spec;
    EXPECT_EQ(WEXITSTATUS(status), k.status) << k.spec;
    EXPECT_EQ(output, k.line) << k.spec;
  }
}

}  // namespace
